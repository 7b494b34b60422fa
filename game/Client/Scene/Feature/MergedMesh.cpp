/*
 * Manages one dynamic mesh per feature view, from a unique name in the mesh registry to its
 * removal. The constructor registers an empty mesh; a view then fills it with pieces, placed by
 * getPieceTransformation, and can call drape once the vertices are in. Draping reads the
 * territory's ground mesh from the same registry, so that mesh has to be registered by then.
 */
#include "game/Client/Scene/Feature/MergedMesh.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Topography.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Matrix;
using orvek::core::Vector;

MergedMesh::MergedMesh(orvek::video::Video& video, const tarsune::world::Territory& territory,
                       const std::string& kind)
    : video(video), territory(territory) {
    orvek::video::MeshManager& meshes = *video.getMeshManager();
    const std::string base = "Dynamic/" + kind + territory.getCoordinatesStringAlt();
    name = base;
    // Numbering starts at 2 because the plain name counts as the first: base, then base/2, then
    // base/3. The first free name is taken, so a number can be used again after its mesh is gone.
    for (unsigned int n = 2; meshes.contains(name) != nullptr; ++n) {
        name = base + "/" + std::to_string(n);
    }
    mesh = new orvek::video::Mesh(video, name, "");
    orvek::video::VertexLayout& layout = mesh->getVertexLayout();
    // Adds up to 12 floats per vertex, the stride that drape walks with.
    layout.add(orvek::video::VertexAttribute::POSITION, 3);
    layout.add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    layout.add(orvek::video::VertexAttribute::NORMAL, 3);
    layout.add(orvek::video::VertexAttribute::TANGENT, 4);
    meshes.set(mesh);
}

MergedMesh::~MergedMesh() {
    orvek::video::MeshManager& meshes = *video.getMeshManager();
    // Comparing the pointer, not just the name, keeps this from deleting a different mesh now
    // registered under the same name.
    if (meshes.contains(name) == mesh) {
        meshes.remove(name, true);
    }
}

orvek::video::Mesh& MergedMesh::getPiece(const std::string& pieceName) const {
    return video.getMeshManager()->get(pieceName);
}

// The rotation stands rightmost, so a piece turns while it is still square and is squashed
// afterwards. A 256 by 256 piece turned by 90 degrees therefore still ends up 256 by 222;
// squashing first would leave the short side along x.
Matrix MergedMesh::getPieceTransformation(const Vector& position, float degrees) {
    return orvek::core::Math::getTranslation(position) *
           orvek::core::Math::getScale(Vector(1.0f, TILE_PROPORTION, 1.0f, 1.0f)) *
           orvek::core::Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f), degrees);
}

// Const because just the mesh behind the pointer changes. Texture coordinates are left alone, so
// the pieces keep their own mapping.
void MergedMesh::drape() const {
    const orvek::video::Mesh& ground = getPiece("Ground" + territory.getCoordinatesStringAlt());
    const orvek::video::VertexLayout& layout = mesh->getVertexLayout();
    const orvek::video::VertexLayout& groundLayout = ground.getVertexLayout();
    using orvek::video::VertexAttribute;
    // Offsets and strides are looked up separately for both meshes, since the ground's layout may
    // differ from this one.
    const std::uint32_t position = layout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t normal = layout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t tangent = layout.getOffset(VertexAttribute::TANGENT);
    const std::uint32_t groundPosition = groundLayout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t groundNormal = groundLayout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t groundTangent = groundLayout.getOffset(VertexAttribute::TANGENT);
    const std::uint32_t size = layout.getSize();
    const std::uint32_t groundSize = groundLayout.getSize();
    const std::uint32_t groundCount = ground.getVertexCount();
    std::vector<float>& vertices = mesh->getVertices();
    const std::vector<float>& groundVertices = ground.getVertices();
    // The bound tests for a whole vertex, so an empty mesh does nothing and a cut-off tail is not
    // read.
    for (std::size_t v = 0; v + size <= vertices.size(); v += size) {
        float* vertex = &vertices[v];
        // With cells 32 wide, x = 70 gives 2.19 and so column 2. Vertices that round to the same
        // cell end up on the same point, because x and y are replaced too, not only the height.
        const Vector cell(std::round(vertex[position] / Topography::CELL_WIDTH),
                          std::round(vertex[position + 1] / Topography::CELL_HEIGHT));
        const unsigned int index = GroundView::getIndex(cell);
        // A vertex whose cell has no ground vertex keeps its position, normal and tangent.
        if (index >= groundCount) {
            continue;
        }
        const float* under = &groundVertices[std::size_t(index) * groundSize];
        vertex[position] = under[groundPosition];
        vertex[position + 1] = under[groundPosition + 1];
        // The lift keeps the mesh from lying exactly in the ground's surface, where the two would
        // flicker in the depth test.
        vertex[position + 2] = under[groundPosition + 2] + 1.0f;
        for (int i = 0; i < 3; ++i) {
            vertex[normal + i] = under[groundNormal + i];
        }
        for (int i = 0; i < 4; ++i) {
            vertex[tangent + i] = under[groundTangent + i];
        }
    }
}

} // namespace tarsune::client::scene::feature
