/*
 * Loads a mesh from XML, keeps its vertices as one interleaved array of floats, uploads them to a
 * GL buffer and draws them. The vertex layout gives the size of a vertex and the offsets inside
 * it, so it has to be settled before vertices are counted, addressed or added. Version 1.0 files
 * are read straight into the arrays; version 0.9 files are joined from separate lists, given
 * tangents and then rewritten as 1.0. Drawing takes build once, then bind, render and unbind.
 */
#include <GL/glew.h>

#include "engine/Video/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Quaternion.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/AttributeValue.h"
#include "engine/Video/DataFileWriter.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::video {

using boost::property_tree::ptree;
using orvek::core::Matrix;
using orvek::core::Vector;

// The separate lists of a version 0.9 file, before faces join them.
struct Mesh::Definitions {
    // Three numbers per vertex definition in file order, so id n begins at number 3n.
    std::vector<float> positions;
    std::vector<float> textureCoordinates;
    std::vector<float> normals;
    // Four weights per definition, addressed by the position ids: the n-th boneWeights element
    // belongs to the n-th vertex.
    std::vector<float> boneWeights;
    std::vector<float> boneIndices;
};

namespace {

std::string formatFloat(float value) {
    char text[32];
    // Keeps six significant digits and drops trailing zeros: 1.0 becomes 1 and 0.1234567 becomes
    // 0.123457. A saved mesh can therefore differ slightly from the one in memory.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

Vector readVector(const float* data) {
    return Vector(data[0], data[1], data[2], 1.0f);
}

void writeVector(float* data, const Vector& vector) {
    data[0] = vector.getX();
    data[1] = vector.getY();
    data[2] = vector.getZ();
}

} // namespace

// With an empty path the mesh starts as an empty triangle list with a point-sized box and a sphere
// of radius 1 at the origin.
Mesh::Mesh(Video& video, const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path),
      boundingBox(Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      boundingSphere(Vector(0.0f, 0.0f, 0.0f, 1.0f), 1.0f),
      elements(Elements::TRIANGLES),
      bufferID(0),
      video(video) {
    if (!path.empty()) {
        load();
    }
}

Mesh::~Mesh() {
    // Deletes the GL buffer if there is one, so a built mesh has to be destroyed while its GL
    // context is current.
    release();
}

void Mesh::build() {
    // Counts up here and in unload, so a remembered number tells whether the mesh was rebuilt or
    // emptied since.
    ++revision;
    release();
    // The buffer id stays 0 in this case, which bind and unbind take as nothing to do.
    if (vertices.empty()) {
        return;
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    bufferID = name;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Mesh::release() {
    if (bufferID != 0) {
        GLuint name = bufferID;
        glDeleteBuffers(1, &name);
        bufferID = 0;
    }
}

// Empties the data in memory only. The GL buffer waits for release or the next build, so no GL
// call is made here.
void Mesh::unload() {
    ++revision;
    vertexLayout.clear();
    vertices.clear();
    indices.clear();
    boneNames.clear();
    bones.clear();
    boneIDs.clear();
}

void Mesh::bind() {
    if (bufferID == 0) {
        return;
    }
    // The buffer comes before the layout, because OpenGL ties an attribute pointer to the buffer
    // bound when the pointer is set.
    glBindBuffer(GL_ARRAY_BUFFER, bufferID);
    vertexLayout.bind(*video.getRenderer());
}

// Gives the largest number of vertices or indices for one draw call, or 0 for elements that have
// to go out in one piece.
std::uint32_t Mesh::getBatchSize(std::uint32_t elements) {
    switch (elements) {
    case GL_POINTS:
    case GL_LINES:
    case GL_TRIANGLES:
    case GL_QUADS:
        // 768 is a whole number of points, lines (2), triangles (3) and quads (4).
        return MAX_BATCH;
    // Strips, fans and loops share vertices between neighbouring primitives, so a cut would lose
    // those that span it.
    default:
        return 0;
    }
}

// Expects bind to have been called. Long lists are split into batches that end on a whole
// primitive: 1800 triangle indices go out as 768, 768 and 264. Indices are passed from memory as a
// pointer, while the vertices come from the GL buffer.
void Mesh::render() const {
    Renderer& renderer = *video.getRenderer();
    const std::uint32_t batch = getBatchSize(elements);
    if (indices.empty()) {
        const std::uint32_t count = getVertexCount();
        if (batch == 0 || count <= batch) {
            renderer.renderElements(elements, count);
            return;
        }
        for (std::uint32_t first = 0; first < count; first += batch) {
            renderer.renderElements(elements, first, std::min(batch, count - first));
        }
        return;
    }
    const auto count = static_cast<std::uint32_t>(indices.size());
    if (batch == 0 || count <= batch) {
        renderer.renderIndexedElements(elements, indices.data(), count);
        return;
    }
    for (std::uint32_t first = 0; first < count; first += batch) {
        renderer.renderIndexedElements(elements, indices.data() + first, std::min(batch, count - first));
    }
}

void Mesh::unbind() {
    if (bufferID == 0) {
        return;
    }
    vertexLayout.unbind(*video.getRenderer());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Returns NO_BONE for an unknown name; among bones that share a name, the one loaded last is
// found.
std::uint32_t Mesh::getBoneID(const std::string& name) const {
    const auto found = boneIDs.find(name);
    return found == boneIDs.end() ? NO_BONE : found->second;
}

std::uint32_t Mesh::getVertexCount() const {
    const std::uint32_t size = vertexLayout.getSize();
    // An empty layout yields no vertices instead of a division by zero. Numbers after the last
    // whole vertex are not counted: 20 numbers at 8 per vertex make 2 vertices.
    return size == 0 ? 0 : static_cast<std::uint32_t>(vertices.size() / size);
}

// The pointer leads to the first number of the vertex, to which attribute offsets are added. It
// holds only until the vertex array is resized, and is null past the last vertex.
float* Mesh::getVertex(std::uint32_t i) {
    if (i >= getVertexCount()) {
        return nullptr;
    }
    return vertices.data() + static_cast<std::size_t>(i) * vertexLayout.getSize();
}

// Measures by the current layout, which has to be complete by now. New vertices are filled with
// zeros and surplus ones are cut off.
void Mesh::setVertexCount(std::uint32_t count) {
    vertices.resize(static_cast<std::size_t>(count) * vertexLayout.getSize(), 0.0f);
}

void Mesh::calculateBoundingBox() {
    const float M = std::numeric_limits<float>::max();
    // The corners start inside out, so the first vertex replaces both. Without positions they stay
    // that way, and their midpoint is the origin.
    Vector minimum(M, M, M, 1.0f);
    Vector maximum(-M, -M, -M, 1.0f);
    if (vertexLayout.has(VertexAttribute::POSITION)) {
        const std::uint32_t offset = vertexLayout.getOffset(VertexAttribute::POSITION);
        for (std::uint32_t i = 0; i < getVertexCount(); ++i) {
            const Vector p = readVector(getVertex(i) + offset);
            minimum.minComponents(p);
            maximum.maxComponents(p);
        }
    }
    boundingBox = orvek::core::Box(minimum, maximum);
}

// Needs an up-to-date bounding box. The centre is that of the box, but the radius reaches to the
// farthest vertex rather than to a corner: with vertices at 1 and -1 on the x and y axes the
// corners are 1.41 away, yet the radius is 1.
void Mesh::calculateBoundingSphere() {
    Vector center = (boundingBox.getMinCorner() + boundingBox.getMaxCorner()) / 2.0f;
    center.setW(1.0f);
    float radius = 0.0f;
    if (vertexLayout.has(VertexAttribute::POSITION)) {
        const std::uint32_t offset = vertexLayout.getOffset(VertexAttribute::POSITION);
        for (std::uint32_t i = 0; i < getVertexCount(); ++i) {
            radius = std::max(radius, (readVector(getVertex(i) + offset) - center).getLength());
        }
    }
    if (getVertexCount() == 0) {
        center = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    boundingSphere = orvek::core::Sphere(center, radius);
}

void Mesh::calculateBoundingVolumes() {
    // The box comes first, as the sphere takes its centre from it.
    calculateBoundingBox();
    calculateBoundingSphere();
}

// Derives tangents from positions, texture coordinates and normals. It handles only triangle lists
// without indices, the form that version 0.9 faces produce; otherwise, or when an attribute is
// absent, it changes nothing. No vertex is shared in such a list, so a tangent comes from a single
// triangle.
void Mesh::calculateTangents() {
    const std::string& coordinate = VertexAttribute::TEXTURE_COORDINATE[0];
    if (elements != Elements::TRIANGLES || !indices.empty() || !vertexLayout.has(coordinate) ||
        !vertexLayout.has(VertexAttribute::NORMAL) || !vertexLayout.has(VertexAttribute::TANGENT) ||
        !vertexLayout.has(VertexAttribute::POSITION)) {
        return;
    }
    const std::uint32_t positionOffset = vertexLayout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t coordinateOffset = vertexLayout.getOffset(coordinate);
    const std::uint32_t normalOffset = vertexLayout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t tangentOffset = vertexLayout.getOffset(VertexAttribute::TANGENT);
    const std::uint32_t count = getVertexCount();
    std::vector<Vector> s(count, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    std::vector<Vector> t(count, Vector(0.0f, 0.0f, 0.0f, 1.0f));

    for (std::uint32_t k = 0; k < count / 3; ++k) {
        const std::uint32_t corners[3] = {3 * k, 3 * k + 1, 3 * k + 2};
        const float* a = getVertex(corners[0]);
        const float* b = getVertex(corners[1]);
        const float* c = getVertex(corners[2]);
        const Vector pa = readVector(a + positionOffset);
        const Vector pb = readVector(b + positionOffset);
        const Vector pc = readVector(c + positionOffset);
        const float x1 = pb.getX() - pa.getX(), x2 = pc.getX() - pa.getX();
        const float y1 = pb.getY() - pa.getY(), y2 = pc.getY() - pa.getY();
        const float z1 = pb.getZ() - pa.getZ(), z2 = pc.getZ() - pa.getZ();
        const float s1 = b[coordinateOffset] - a[coordinateOffset];
        const float s2 = c[coordinateOffset] - a[coordinateOffset];
        const float t1 = b[coordinateOffset + 1] - a[coordinateOffset + 1];
        const float t2 = c[coordinateOffset + 1] - a[coordinateOffset + 1];
        // Solves the two triangle edges for the directions in which the texture coordinates grow.
        // Edges (2,0,0) and (0,2,0) with coordinate steps (1,0) and (0,1) give determinant 1, sdir
        // (2,0,0) and tdir (0,2,0).
        const float determinant = s1 * t2 - s2 * t1;
        if (determinant == 0.0f || !std::isfinite(determinant)) {
            // The texture spans no area here: no direction to follow.
            continue;
        }
        const float r = 1.0f / determinant;
        const Vector sdir(r * (t2 * x1 - t1 * x2), r * (t2 * y1 - t1 * y2), r * (t2 * z1 - t1 * z2), 1.0f);
        const Vector tdir(r * (s1 * x2 - s2 * x1), r * (s1 * y2 - s2 * y1), r * (s1 * z2 - s2 * z1), 1.0f);
        // The inverse of a tiny determinant can overflow, and an infinite direction would spoil
        // the tangents computed below.
        if (!std::isfinite(sdir.getLength()) || !std::isfinite(tdir.getLength())) {
            continue;
        }
        for (std::uint32_t corner : corners) {
            s[corner] += sdir;
            t[corner] += tdir;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        float* vertex = getVertex(i);
        const Vector n = readVector(vertex + normalOffset);
        // Removes the part along the normal, which has to be of unit length for this: normal
        // (0,0,1) and direction (2,0,1) leave (2,0,0), normalized to (1,0,0).
        Vector tangent = s[i] - n * n.getScalarProduct(s[i]);
        tangent.normalize();
        // Records on which side the second texture direction lies. Normal (0,0,1) and s (1,0,0)
        // have the cross product (0,1,0), so t (0,1,0) gives -1 and t (0,-1,0) gives 1.
        const float handedness = n.getCrossProduct(s[i]).getScalarProduct(t[i]) < 0.0f ? 1.0f : -1.0f;
        writeVector(vertex + tangentOffset, tangent);
        vertex[tangentOffset + 3] = handedness;
    }
}

// Positions go through the whole matrix, normals and tangents through its rotation alone, since a
// direction must not be shifted. The fourth number of a tangent, its handedness, is left as it is.
// A range that runs past the end stops at the first null vertex.
void Mesh::transform(std::uint32_t first, std::uint32_t count, const Matrix& matrix) {
    const std::uint32_t size = vertexLayout.getSize();
    const std::uint32_t position = vertexLayout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t normal = vertexLayout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t tangent = vertexLayout.getOffset(VertexAttribute::TANGENT);
    const Matrix rotation = matrix.getRotation();
    for (std::uint32_t i = first; i < first + count; ++i) {
        float* vertex = getVertex(i);
        if (vertex == nullptr) {
            break;
        }
        if (position + 3 <= size) {
            writeVector(vertex + position, matrix * readVector(vertex + position));
        }
        if (normal + 3 <= size) {
            Vector rotated = rotation * readVector(vertex + normal);
            writeVector(vertex + normal, rotated.normalize());
        }
        if (tangent + 3 <= size) {
            Vector rotated = rotation * readVector(vertex + tangent);
            writeVector(vertex + tangent, rotated.normalize());
        }
    }
}

void Mesh::add(const Mesh& other, const Matrix& matrix) {
    if (other.elements != elements) {
        ORVEK_WARNING("Meshes \"" + getName() + "\" and \"" + other.getName() +
                      "\" use different elements. Doing nothing.");
        return;
    }
    // Marks where the copy begins, so that the vertices already here are not transformed again.
    // Bounding volumes and GL buffer keep their state until they are recalculated and built.
    const std::uint32_t before = getVertexCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    transform(before, getVertexCount() - before, matrix);
}

void Mesh::load() {
    if (getPath().empty()) {
        return;
    }
    // The version readers append to the arrays, so the old data has to go first.
    unload();
    std::string version;
    try {
        ptree tree;
        orvek::core::XMLReader::readFile(getPath(), tree, boost::property_tree::xml_parser::trim_whitespace);
        const ptree& root = tree.get_child("mesh");
        // A file without a version attribute counts as 0.9.
        version = root.get("<xmlattr>.version", std::string("0.9"));
        if (version == "0.9") {
            loadVersion_0_9(root);
            // The 0.9 reader only reserves room for tangents; in a 1.0 file they are ordinary
            // vertex numbers.
            calculateTangents();
        } else if (version == "1.0") {
            loadVersion_1_0(root);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
    calculateBoundingVolumes();
    // Comes last, so that a file is rewritten only after it was read without error, and with its
    // tangents included. The next load then takes the 1.0 branch.
    if (version == "0.9") {
        convertFile();
    }
}

// Reads the child elements in whatever order they come and skips names it does not know. The count
// attributes that toText writes are not consulted; a list ends where its numbers end.
void Mesh::loadVersion_1_0(const ptree& root) {
    for (const auto& [name, child] : root) {
        if (name == "bones") {
            std::istringstream stream(child.data());
            std::uint32_t counter = 0;
            std::string boneName;
            bool complete = true;
            // A bone is a name followed by 16 numbers, and its id is its place in the list. A bone
            // cut short keeps the numbers read so far and ends the list.
            while (complete && stream >> boneName) {
                Matrix matrix;
                for (int i = 0; i < 16; ++i) {
                    float value = 0.0f;
                    if (!(stream >> value)) {
                        complete = false;
                        break;
                    }
                    matrix[i] = value;
                }
                bones.push_back(matrix);
                boneNames.push_back(boneName);
                boneIDs[boneName] = counter++;
            }
        } else if (name == "vertexLayout") {
            std::istringstream stream(child.data());
            std::string attribute;
            std::uint32_t count = 0;
            while (stream >> attribute >> count) {
                // Also a negative count, which the stream reads wrapped around.
                if (count == 0 || count > MAX_ATTRIBUTE_COMPONENTS) {
                    ORVEK_THROW("Mesh file \"" + getPath() + "\" gives the vertex attribute \"" + attribute + "\" " +
                                std::to_string(count) + " components; an attribute has 1 to " +
                                std::to_string(MAX_ATTRIBUTE_COMPONENTS) + ".");
                }
                // What reads an attribute reads as many numbers as it has.
                const std::uint32_t expected = VertexAttribute::getFileComponents(attribute);
                if (expected == 0) {
                    ORVEK_THROW("Mesh file \"" + getPath() + "\" names the unknown vertex attribute \"" + attribute +
                                "\".");
                }
                if (count != expected) {
                    ORVEK_THROW("Mesh file \"" + getPath() + "\" gives the vertex attribute \"" + attribute + "\" " +
                                std::to_string(count) + " components; it has " + std::to_string(expected) + ".");
                }
                vertexLayout.add(attribute, count);
            }
        } else if (name == "vertices") {
            std::istringstream stream(child.data());
            float value = 0.0f;
            while (stream >> value) {
                vertices.push_back(value);
            }
        } else if (name == "indices") {
            std::istringstream stream(child.data());
            std::uint32_t value = 0;
            // An index of -1 wraps around to 4294967295, which the range check below refuses.
            while (stream >> value) {
                indices.push_back(value);
            }
        }
    }
    // What is drawn must lie in the vertex buffer.
    const std::uint32_t size = vertexLayout.getSize();
    // Checked after the loop, because the layout may follow the vertices in the file. At 8 numbers
    // per vertex, 24 numbers pass and 20 are refused, as are numbers without a layout.
    if (!vertices.empty() && (size == 0 || vertices.size() % size != 0)) {
        ORVEK_THROW("The vertices (" + std::to_string(vertices.size()) +
                    " numbers) do not fill whole vertices of the vertex layout (" + std::to_string(size) + " numbers).");
    }
    const std::uint32_t count = getVertexCount();
    for (const std::uint32_t index : indices) {
        if (index >= count) {
            ORVEK_THROW("Index " + std::to_string(index) + " is past the last of " + std::to_string(count) +
                        " vertices.");
        }
    }
}

// Adds exactly four weights and four indices per call, so that the position ids of faces can
// address them. Bones after the fourth are dropped and free places are filled with zeros: weights
// 0.7 and 0.3 become 0.7, 0.3, 0, 0.
void Mesh::loadBoneWeights(const ptree& element, Definitions& definitions) {
    unsigned int taken = 0;
    for (const auto& [name, bone] : element) {
        if (name != "bone" || taken == 4) {
            continue;
        }
        definitions.boneWeights.push_back(bone.get<float>("<xmlattr>.weight"));
        definitions.boneIndices.push_back(bone.get<float>("<xmlattr>.id"));
        ++taken;
    }
    for (; taken < 4; ++taken) {
        definitions.boneWeights.push_back(0.0f);
        definitions.boneIndices.push_back(0.0f);
    }
}

std::uint32_t Mesh::readBoneID(const ptree& bone, std::uintmax_t fileSize) const {
    const std::string text = bone.get<std::string>("<xmlattr>.id");
    const std::optional<unsigned int> id = AttributeValue::readUnsigned(text);
    if (!id) {
        ORVEK_THROW("Mesh file \"" + getPath() + "\" gives a bone the id \"" + text +
                    "\", which is not an unsigned integer.");
    }
    // The bone lists grow up to the id, so a large id in a small file would claim memory for bones
    // the file cannot contain. A size of 0, set when the file size cannot be read, refuses any id.
    if (*id >= fileSize / BYTES_PER_BONE) {
        ORVEK_THROW("Mesh file \"" + getPath() + "\" gives a bone the id " + text + ", more bones than its " +
                    std::to_string(fileSize) + " bytes can hold.");
    }
    return *id;
}

// Works in three steps: gather the definitions up to the first face, fix the layout from the kinds
// found, then turn faces into vertices. The layout cannot wait, because loadFace sizes and fills
// vertices by it. Definitions that follow the first face are passed over.
void Mesh::loadVersion_0_9(const ptree& root) {
    std::error_code error;
    std::uintmax_t fileSize = std::filesystem::file_size(getPath(), error);
    if (error) {
        fileSize = 0;
    }
    Definitions definitions;
    // Room for 4096 definitions of each kind: 3 * 4096 = 12288, 2 * 4096 = 8192 and 4 * 4096 =
    // 16384.
    definitions.positions.reserve(12288);
    definitions.normals.reserve(12288);
    definitions.textureCoordinates.reserve(8192);
    definitions.boneWeights.reserve(16384);
    definitions.boneIndices.reserve(16384);

    auto child = root.begin();
    for (; child != root.end() && child->first != "face"; ++child) {
        const std::string& name = child->first;
        const ptree& element = child->second;
        if (name == "vertex") {
            definitions.positions.push_back(element.get<float>("<xmlattr>.x"));
            definitions.positions.push_back(element.get<float>("<xmlattr>.y"));
            definitions.positions.push_back(element.get<float>("<xmlattr>.z"));
        } else if (name == "textureCoordinate") {
            definitions.textureCoordinates.push_back(element.get<float>("<xmlattr>.x"));
            // Mirrors the vertical coordinate: 0.25 becomes 0.75. The converted file holds the
            // mirrored value, and loadVersion_1_0 takes it as it is.
            definitions.textureCoordinates.push_back(1.0f - element.get<float>("<xmlattr>.y"));
        } else if (name == "normal") {
            definitions.normals.push_back(element.get<float>("<xmlattr>.x"));
            definitions.normals.push_back(element.get<float>("<xmlattr>.y"));
            definitions.normals.push_back(element.get<float>("<xmlattr>.z"));
        } else if (name == "boneWeights") {
            loadBoneWeights(element, definitions);
        } else if (name == "bone") {
            const std::uint32_t id = readBoneID(element, fileSize);
            const std::string boneName = element.get<std::string>("<xmlattr>.name");
            Vector position(0.0f, 0.0f, 0.0f, 1.0f);
            orvek::core::Quaternion rotation;
            Vector scale(1.0f, 1.0f, 1.0f, 1.0f);
            if (const auto p = element.get_child_optional("position")) {
                position = Vector(p->get("<xmlattr>.x", 0.0f), p->get("<xmlattr>.y", 0.0f),
                                  p->get("<xmlattr>.z", 0.0f), 1.0f);
            }
            if (const auto q = element.get_child_optional("rotation")) {
                rotation = orvek::core::Quaternion(*q);
            }
            if (const auto s = element.get_child_optional("scale")) {
                scale = Vector(s->get("<xmlattr>.x", 1.0f), s->get("<xmlattr>.y", 1.0f),
                               s->get("<xmlattr>.z", 1.0f), 1.0f);
            }
            // Scaling applies first, then rotation; the position is then written into elements 12
            // to 14.
            Matrix matrix = Matrix(rotation) * orvek::core::Math::getScale(scale);
            matrix[12] = position.getX();
            matrix[13] = position.getY();
            matrix[14] = position.getZ();
            if (bones.size() <= id) {
                // Ids may come in any order and leave gaps. With ids 0 and 2 alone, bone 1 gets a
                // default matrix and an empty name, which toText refuses, so the file stays in
                // version 0.9.
                bones.resize(static_cast<std::size_t>(id) + 1, Matrix());
                boneNames.resize(static_cast<std::size_t>(id) + 1);
            }
            bones[id] = matrix;
            boneNames[id] = boneName;
            boneIDs[boneName] = id;
        }
    }

    // Only kinds with definitions get a place. Positions, texture coordinates and normals, with
    // the tangents they allow, make 3 + 2 + 3 + 4 = 12 numbers per vertex.
    if (!definitions.positions.empty()) {
        vertexLayout.add(VertexAttribute::POSITION, 3);
    }
    if (!definitions.boneWeights.empty()) {
        vertexLayout.add(VertexAttribute::BONE_WEIGHTS, 4);
        vertexLayout.add(VertexAttribute::BONE_INDICES, 4);
    }
    if (!definitions.textureCoordinates.empty()) {
        vertexLayout.add(VertexAttribute::TEXTURE_COORDINATE[0], 2);
    }
    if (!definitions.normals.empty()) {
        vertexLayout.add(VertexAttribute::NORMAL, 3);
    }
    if (!definitions.positions.empty() && !definitions.textureCoordinates.empty() && !definitions.normals.empty()) {
        vertexLayout.add(VertexAttribute::TANGENT, 4);
    }

    for (; child != root.end(); ++child) {
        if (child->first == "face") {
            loadFace(child->second, definitions);
        }
    }
}

// Appends three new vertices per face, even where faces share definitions. Ids are collected by
// kind, and the k-th id of a kind belongs to corner k; ids after the third go unused. Tangents
// stay zero until calculateTangents runs.
void Mesh::loadFace(const ptree& face, const Definitions& definitions) {
    std::vector<std::uint32_t> positionIDs;
    std::vector<std::uint32_t> coordinateIDs;
    std::vector<std::uint32_t> normalIDs;
    for (const auto& [name, element] : face) {
        if (name == "vertex") {
            positionIDs.push_back(AttributeValue::requireUnsigned(element.get<std::string>("<xmlattr>.id")));
        } else if (name == "textureCoordinate") {
            coordinateIDs.push_back(AttributeValue::requireUnsigned(element.get<std::string>("<xmlattr>.id")));
        } else if (name == "normal") {
            normalIDs.push_back(AttributeValue::requireUnsigned(element.get<std::string>("<xmlattr>.id")));
        }
    }
    const std::uint32_t first = getVertexCount();
    // Growing can move the storage, so the vertex pointers are fetched afterwards.
    setVertexCount(first + 3);
    // Copies one definition into the vertex, refusing ids beyond the definitions.
    const auto copy = [this](float* target, const std::vector<float>& list, const std::vector<std::uint32_t>& ids,
                             unsigned int corner, unsigned int width, const char* kind) {
        if (list.empty()) {
            return;
        }
        // Id 4 at width 3 needs (4 + 1) * 3 = 15 numbers and copies numbers 12 to 14. The id is
        // widened first, because adding 1 to the largest 32-bit value would wrap to 0.
        if (corner >= ids.size() || (static_cast<std::size_t>(ids[corner]) + 1) * width > list.size()) {
            ORVEK_THROW("A face of mesh \"" + getName() + "\" refers to a " + kind + " that is not defined.");
        }
        std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(ids[corner]) * width, width, target);
    };
    for (unsigned int k = 0; k < 3; ++k) {
        float* vertex = getVertex(first + k);
        copy(vertex + vertexLayout.getOffset(VertexAttribute::POSITION), definitions.positions, positionIDs, k, 3,
             "vertex");
        copy(vertex + vertexLayout.getOffset(VertexAttribute::BONE_WEIGHTS), definitions.boneWeights, positionIDs, k,
             4, "vertex with bone weights");
        copy(vertex + vertexLayout.getOffset(VertexAttribute::BONE_INDICES), definitions.boneIndices, positionIDs, k,
             4, "vertex with bone weights");
        copy(vertex + vertexLayout.getOffset(VertexAttribute::TEXTURE_COORDINATE[0]), definitions.textureCoordinates,
             coordinateIDs, k, 2, "texture coordinate");
        copy(vertex + vertexLayout.getOffset(VertexAttribute::NORMAL), definitions.normals, normalIDs, k, 3,
             "normal");
    }
}

// Names are written as element text and not as attribute values, so quotes can pass unchanged.
std::string Mesh::escapeName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        default:
            text += c;
        }
    }
    return text;
}

// Bone and attribute names are read back as words separated by whitespace, so a space or an empty
// name would shift what follows. The cast keeps UTF-8 bytes from counting as control characters:
// 0xC3 is -61 as a signed char, which is below 0x20.
bool Mesh::isWritableName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    });
}

// Writes the 1.0 format. Bones go out in id order without their ids; the reader numbers them by
// position, so they keep them. The result is assigned at the very end, so a refused name leaves
// the caller's string as it was.
bool Mesh::toText(std::string& text) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mesh version=\"1.0\">\n";
    if (!bones.empty()) {
        out << "\t<bones count=\"" << bones.size() << "\">\n";
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (!isWritableName(boneNames[i])) {
                ORVEK_WARNING("Mesh \"" + getName() + "\" has a bone named \"" + boneNames[i] + "\" (" +
                              std::to_string(i) + "), which its file cannot hold: a name is one word.");
                return false;
            }
            out << escapeName(boneNames[i]);
            for (int component = 0; component < 16; ++component) {
                out << ' ' << formatFloat(bones[i][component]);
            }
            out << '\n';
        }
        out << "\t</bones>\n";
    }
    out << "\t<vertexLayout>\n";
    for (const auto& [name, count] : vertexLayout.getAttributes()) {
        if (!isWritableName(name)) {
            ORVEK_WARNING("Mesh \"" + getName() + "\" has a vertex attribute named \"" + name +
                          "\", which its file cannot hold: a name is one word.");
            return false;
        }
        out << escapeName(name) << ' ' << count << '\n';
    }
    out << "\t</vertexLayout>\n";
    if (!vertices.empty()) {
        out << "\t<vertices count=\"" << getVertexCount() << "\">\n";
        const std::size_t size = vertexLayout.getSize();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Breaks the line after each whole vertex, at i = 7, 15 and so on for 8 numbers.
            // Testing the size first avoids a remainder by zero.
            out << formatFloat(vertices[i]) << (size != 0 && i % size == size - 1 ? '\n' : ' ');
        }
        out << "\t</vertices>\n";
    }
    if (!indices.empty()) {
        out << "\t<indices count=\"" << indices.size() << "\">\n";
        for (std::size_t i = 0; i < indices.size(); ++i) {
            out << indices[i] << (i % 20 == 19 ? '\n' : ' ');
        }
        out << "\t</indices>\n";
    }
    out << "</mesh>\n";
    text = out.str();
    return true;
}

// A mesh without a path has nowhere to go and is skipped. When toText refuses a name, the file is
// not touched.
void Mesh::save() {
    if (getPath().empty()) {
        return;
    }
    std::string text;
    if (toText(text)) {
        DataFileWriter::replace(*this, text);
    }
}

// The old file stays whole when the new text cannot be written.
void Mesh::convertFile() {
    std::string text;
    // Either failure costs only the conversion: the mesh stays loaded, and the next load of the
    // old file tries again.
    if (!toText(text) || !DataFileWriter::replace(*this, text)) {
        ORVEK_WARNING("Mesh file \"" + getPath() + "\" stays in version 0.9.");
    }
}

} // namespace orvek::video
