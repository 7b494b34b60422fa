/*
 * Fills a mesh with one coloured quad for each territory in the unit's movement area, as found by
 * the controller's pathfinder. The mesh is rebuilt in full on each refresh that has something to
 * show.
 */
#include "game/Client/Scene/Overlay/MovementArea.h"

#include <GL/glew.h>

#include "engine/Video/Mesh.h"
#include "game/Client/Scene/Overlay/OverlayQuads.h"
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
    OverlayQuads::createMesh(getVideo(), MESH, GL_TRIANGLES, true);
    setMesh(MESH);
    setVisible(false);
}

void MovementArea::refresh(const tarsune::world::Unit* value) {
    unit = value;
    tarsune::world::World& world = view.getWorldScene().getWorld();
    // The unit is dropped as well as hidden, so getUnit returns null whenever there is no area to
    // show.
    if (unit == nullptr || unit->getTerritory() == nullptr || !world.hasController()) {
        unit = nullptr;
        setVisible(false);
        return;
    }
    setVisible(true);
    // The quads are a quarter larger than the territory's half extents, computed once on the first
    // call that gets this far.
    static const float hw = static_cast<float>(1.25 * tarsune::world::Territory::HALF_WIDTH);
    static const float hh = static_cast<float>(1.25 * tarsune::world::Territory::HALF_HEIGHT);
    const tarsune::world::Territory& home = *unit->getTerritory();
    const tarsune::world::Pathfinder::Area area = world.getController().getPathfinder().getMovementArea(*unit);
    orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return;
    }
    OverlayQuads::clear(*mesh);
    for (const tarsune::world::Pathfinder::Node* node : area) {
        // The unit's own territory gets no quad.
        if (node->territory == nullptr || node->territory == &home) {
            continue;
        }
        // A node reached with 0 movement left is yellow, one reached with 0.5 is green.
        const Vector color = node->movementLeft <= 0.0f ? Vector(1.0f, 1.0f, 0.0f, 1.0f) : Vector(0.0f, 1.0f, 0.0f, 1.0f);
        OverlayQuads::add(*mesh, node->territory->getPositionWrapped(home) - home.getPosition(), hw, hh, &color);
    }
    // Built even when no quad was added, so that the quads of an earlier unit disappear.
    mesh->build();
}

} // namespace tarsune::client::scene::overlay
