/*
 * Chooses the ring's colour whenever the ring is bound for drawing. Nothing is stored: the
 * selected unit comes from the view and the relation from the controller's diplomacy, so a change
 * in either shows the next time the ring is drawn.
 */
#include "game/Client/Scene/Overlay/Selection.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::client::scene::overlay {

Selection::Selection(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), view(view) {}

orvek::core::Color Selection::getRelationColor() const {
    const tarsune::world::World& world = view.getWorldScene().getWorld();
    const tarsune::world::Unit* unit = view.getSelectedUnit();
    // These cases end in white before getController is called, so the controller is only asked for
    // when the world has one.
    if (unit == nullptr || unit->getPlayer() == nullptr || !world.hasController()) {
        return orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const tarsune::world::Player& controller = world.getController();
    const tarsune::world::Player& player = *unit->getPlayer();
    // Players are compared by address, and the controller's own units are settled before diplomacy
    // is consulted. An ally is tested before an enemy, so the alliance would win if both held.
    if (&player == &controller) {
        return orvek::core::Color(0.0f, 1.0f, 0.0f, 1.0f);
    }
    if (controller.getDiplomacy().hasAlly(player)) {
        return orvek::core::Color(0.0f, 1.0f, 1.0f, 1.0f);
    }
    if (controller.getDiplomacy().hasEnemy(player)) {
        return orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
    return orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void Selection::bind(orvek::video::Material* material) {
    orvek::scene::SimpleModel::bind(material);
    // Runs after the base class's bind, so the colour goes to the shader that is current by then;
    // with none current, it is skipped.
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        shader->setUniform(orvek::video::Uniform::COLOR, getRelationColor(), 1);
    }
}

} // namespace tarsune::client::scene::overlay
