/*
 * Switches a cluster explosion on when the unit enters DIE and off when it leaves; otherwise the
 * member behaves as Unit does, with the normal weight set there.
 */
#include "game/Client/Scene/Unit/Tank.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Tank::Tank(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

Tank::Tank(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Tank::setUp() {
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Tank::~Tank() = default;

void Tank::onStateEnter() {
    // The Unit part runs first, so the death delay and sound are set up before the explosion is
    // enabled.
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void Tank::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
