/*
 * Shows cluster explosions on a member for as long as it is in the DIE state, on top of what Unit
 * does on entering a state.
 */
#include "game/Client/Scene/Unit/Colonizer.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Colonizer::Colonizer(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

Colonizer::Colonizer(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Colonizer::setUp() {
    // Created once and from then on switched on and off, so the state hooks can use the pointer
    // without a null check.
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Colonizer::~Colonizer() = default;

void Colonizer::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void Colonizer::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
