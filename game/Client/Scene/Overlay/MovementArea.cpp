#include "game/Client/Scene/Overlay/MovementArea.h"

#include <GL/glew.h>

#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::client::scene::overlay {

using orvek::core::Vector;

MovementArea::MovementArea(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f)), view(view) {
    addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Overlay/MovementArea", 0);
    orvek::video::Video& video = getVideo();
    auto* mesh = new orvek::video::Mesh(video, MESH, "");
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 3);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::COLOR, 4);
    mesh->setElements(GL_TRIANGLES);
    mesh->build();
    video.getMeshManager()->set(mesh);
    setMesh(MESH);
    setVisible(false);
}

void MovementArea::refresh(const tarsune::world::Unit* value) {
    unit = value;
    tarsune::world::World& world = view.getWorldScene().getWorld();
    if (unit == nullptr || unit->getTerritory() == nullptr || !world.hasController()) {
        unit = nullptr;
        setVisible(false);
        return;
    }
    setVisible(true);
    static const float hw = static_cast<float>(1.25 * tarsune::world::Territory::HALF_WIDTH);
    static const float hh = static_cast<float>(1.25 * tarsune::world::Territory::HALF_HEIGHT);
    const tarsune::world::Territory& home = *unit->getTerritory();
    const tarsune::world::Pathfinder::Area area = world.getController().getPathfinder().getMovementArea(*unit);
    orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return;
    }
    std::vector<float>& vertices = mesh->getVertices();
    std::vector<std::uint32_t>& indices = mesh->getIndices();
    vertices.clear();
    indices.clear();
    for (const tarsune::world::Pathfinder::Node* node : area) {
        if (node->territory == nullptr || node->territory == &home) {
            continue;
        }
        const Vector color = node->movementLeft <= 0.0f ? Vector(1.0f, 1.0f, 0.0f, 1.0f) : Vector(0.0f, 1.0f, 0.0f, 1.0f);
        const auto base = static_cast<std::uint32_t>(mesh->getVertexCount());
        const Vector c = node->territory->getPositionWrapped(home) - home.getPosition();
        const float corners[4][4] = {{-hw, -hh, 0.0f, 0.0f}, {hw, -hh, 1.0f, 0.0f}, {hw, hh, 1.0f, 1.0f},
                                     {-hw, hh, 0.0f, 1.0f}};
        for (const auto& corner : corners) {
            vertices.insert(vertices.end(), {c.getX() + corner[0], c.getY() + corner[1], 0.0f, corner[2], corner[3],
                                             color.getX(), color.getY(), color.getZ(), color.getW()});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    mesh->build();
}

} // namespace tarsune::client::scene::overlay
