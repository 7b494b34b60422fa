#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Box.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Resource.h"
#include "engine/Core/Sphere.h"
#include "engine/Video/VertexLayout.h"

namespace orvek::video {

class Video;

// Geometry: interleaved float vertices laid out by a vertex layout, optional
// 32-bit indices, the primitive mode, a skeleton of named bones, and bounding
// volumes. build copies the vertices into one GL vertex buffer.
//
// Mesh files (XML) come in the current version 1.0 and the older 0.9; a 0.9
// file is converted when it is first read: the new text is written beside it
// and renamed over it, so a failed write leaves the old file whole. Bone and
// attribute names are single words of the element texts, written with XML's
// own entities for "&", "<" and ">"; a name that is empty or holds white space
// cannot be written and leaves the file as it was. Bad counts and ids (an
// attribute of more than four components, a version 0.9 bone id that is
// negative or larger than the file could describe) are refused with an error
// naming the file, before anything is allocated for them.
class Mesh : public orvek::core::Resource {
public:
    // getBoneID of a name that is no bone.
    static constexpr std::uint32_t NO_BONE = 0xFFFFFFFFu;

    // Reads the file at once when the path is not empty; reading errors throw
    // orvek::core::Exception.
    Mesh(Video& video, const std::string& name, const std::string& path);
    ~Mesh() override;

    void build() override;
    void load() override;
    void release() override;
    // Writes the mesh in version 1.0; does nothing without a file path.
    void save() override;
    void unload() override;

    void bind();
    // Lists of points, lines, triangles and quads go to the driver in batches
    // of at most MAX_BATCH vertices (or indices), in their order: the same
    // primitives, drawn the same way. A software renderer (Mesa's llvmpipe)
    // allocates the transformed vertices of a draw on each call; batches this
    // size keep that block small enough for an allocator to reuse, where the
    // sanitizer builds' allocator maps and unmaps larger ones on every draw.
    // Strips, loops and fans are drawn whole.
    void render() const;
    void unbind();
    static constexpr std::uint32_t MAX_BATCH = 768;
    // The vertices (indices) of one batch for the elements: MAX_BATCH, a
    // whole number of primitives; 0 for elements that cannot be split.
    static std::uint32_t getBatchSize(std::uint32_t elements);

    const std::vector<std::string>& getBoneNames() const { return boneNames; }
    const std::vector<orvek::core::Matrix>& getBones() const { return bones; }
    std::uint32_t getBoneID(const std::string& name) const;
    const orvek::core::Box& getBoundingBox() const { return boundingBox; }
    const orvek::core::Sphere& getBoundingSphere() const { return boundingSphere; }
    std::uint32_t getElements() const { return elements; }
    void setElements(std::uint32_t value) {
        elements = value;
        ++revision;
    }
    std::uint32_t getID() const { return bufferID; }
    // The writable index list and vertex layout count as a change of the mesh.
    std::vector<std::uint32_t>& getIndices() {
        ++revision;
        return indices;
    }
    const std::vector<std::uint32_t>& getIndices() const { return indices; }
    void setIndices(const std::vector<std::uint32_t>& value) {
        indices = value;
        ++revision;
    }
    std::vector<float>& getVertices() { return vertices; }
    const std::vector<float>& getVertices() const { return vertices; }
    VertexLayout& getVertexLayout() {
        ++revision;
        return vertexLayout;
    }
    // Counts the changes of what the mesh draws: each build (the vertex
    // buffer), new elements, indices or layout. Drawings kept from an earlier
    // frame compare it to know they are still true.
    std::uint64_t getRevision() const { return revision; }
    const VertexLayout& getVertexLayout() const { return vertexLayout; }
    std::uint32_t getVertexCount() const;
    // Null when i is not below the vertex count.
    float* getVertex(std::uint32_t i);
    void setVertexCount(std::uint32_t count);

    void calculateBoundingBox();
    void calculateBoundingSphere();
    void calculateBoundingVolumes();
    // Per-vertex tangents with handedness for an unindexed triangle list with
    // texture coordinates, normals and tangents; triangles whose texture
    // coordinates span no area add nothing.
    void calculateTangents();
    void transform(std::uint32_t first, std::uint32_t count, const orvek::core::Matrix& matrix);
    // Appends the other mesh's vertices placed by the matrix; meshes of
    // different primitive modes are refused with a warning.
    void add(const Mesh& other, const orvek::core::Matrix& matrix);

    void loadVersion_1_0(const boost::property_tree::ptree& root);
    void loadVersion_0_9(const boost::property_tree::ptree& root);

    // The version 1.0 text of the mesh; false (with a warning) when a name
    // cannot be written: names are single words, so an empty name or one with
    // white space or control characters has no version 1.0 form.
    bool toText(std::string& text) const;
    // A name as version 1.0 text: '&', '<' and '>' become XML's entities,
    // which the XML reader turns back into the characters; nothing else changes.
    static std::string escapeName(const std::string& name);
    // Whether the name can stand as one word of version 1.0 text.
    static bool isWritableName(const std::string& name);

    // Components of one vertex attribute, as the graphics library takes them.
    static constexpr std::uint32_t MAX_ATTRIBUTE_COMPONENTS = 4;
    // Bytes of a version 0.9 file per bone it may hold: the shortest bone
    // element takes more, so bone ids up to the file's size / 16 leave room for
    // any gaps a real file has, and a few bytes never claim millions of bones.
    static constexpr std::uint32_t BYTES_PER_BONE = 16;

private:
    struct Definitions;
    void loadFace(const boost::property_tree::ptree& face, const Definitions& definitions);
    static void loadBoneWeights(const boost::property_tree::ptree& element, Definitions& definitions);
    // A version 0.9 bone's id, refused unless it is an unsigned integer below
    // the file's size / BYTES_PER_BONE.
    std::uint32_t readBoneID(const boost::property_tree::ptree& bone, std::uintmax_t fileSize) const;
    void convertFile();

    std::vector<std::string> boneNames;
    std::vector<orvek::core::Matrix> bones;
    std::map<std::string, std::uint32_t> boneIDs;
    orvek::core::Box boundingBox;
    orvek::core::Sphere boundingSphere;
    std::uint32_t elements;
    std::uint32_t bufferID;
    std::vector<std::uint32_t> indices;
    std::uint64_t revision = 0;
    std::vector<float> vertices;
    VertexLayout vertexLayout;
    Video& video;
};

} // namespace orvek::video
