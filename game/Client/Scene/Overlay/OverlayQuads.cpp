/*
 * Builds and fills the meshes that hold flat quads. A mesh made by createMesh starts empty, and
 * its owner then calls clear and add to rewrite its vertex and index arrays. Whether a colour is
 * passed to add must match the layout chosen in createMesh, since both describe the same
 * interleaved float array.
 */
#include "game/Client/Scene/Overlay/OverlayQuads.h"

#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace tarsune::client::scene::overlay {

using orvek::core::Vector;

orvek::video::Mesh& OverlayQuads::createMesh(orvek::video::Video& video, const char* name, std::uint32_t elements,
                                             bool colored) {
    auto* mesh = new orvek::video::Mesh(video, name, "");
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 3);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    if (colored) {
        mesh->getVertexLayout().add(orvek::video::VertexAttribute::COLOR, 4);
    }
    mesh->setElements(elements);
    mesh->build();
    video.getMeshManager()->set(mesh);
    return *mesh;
}

void OverlayQuads::clear(orvek::video::Mesh& mesh) {
    mesh.getVertices().clear();
    mesh.getIndices().clear();
}

void OverlayQuads::add(orvek::video::Mesh& mesh, const Vector& centre, float halfWidth, float halfHeight,
                       const Vector* color) {
    // Taken before the corners go in, so the indices point at this quad. On a mesh that already
    // holds two quads, base is 8 and the indices become 8, 9, 10, 10, 11, 8.
    const auto base = static_cast<std::uint32_t>(mesh.getVertexCount());
    const float corners[4][4] = {{-halfWidth, -halfHeight, 0.0f, 0.0f},
                                 {halfWidth, -halfHeight, 1.0f, 0.0f},
                                 {halfWidth, halfHeight, 1.0f, 1.0f},
                                 {-halfWidth, halfHeight, 0.0f, 1.0f}};
    std::vector<float>& vertices = mesh.getVertices();
    for (const auto& corner : corners) {
        // A vertex takes five floats here and four more with a colour. Mixing the two in one mesh
        // would shift the attributes of the vertices that follow.
        vertices.insert(vertices.end(),
                        {centre.getX() + corner[0], centre.getY() + corner[1], 0.0f, corner[2], corner[3]});
        if (color != nullptr) {
            vertices.insert(vertices.end(), {color->getX(), color->getY(), color->getZ(), color->getW()});
        }
    }
    mesh.getIndices().insert(mesh.getIndices().end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

} // namespace tarsune::client::scene::overlay
