/*
 * Gives a unit member a cluster explosion that setUp() attaches switched off and the state hooks
 * run for the length of the DIE state.
 */
#include "game/Client/Scene/Unit/ATV.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

ATV::ATV(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

ATV::ATV(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void ATV::setUp() {
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

ATV::~ATV() = default;

void ATV::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void ATV::onStateExit() {
    // Relies on getState() still naming the state being left; had it moved on already, the
    // explosion would stay on.
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
