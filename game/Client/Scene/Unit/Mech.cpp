/*
 * Adds a cluster explosion to the shared unit behaviour: both constructors build it switched off
 * after Unit has finished its own set-up, and the state hooks keep it on only during DIE.
 */
#include "game/Client/Scene/Unit/Mech.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Mech::Mech(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

Mech::Mech(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Mech::setUp() {
    setNormalWeight(0.25f);
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Mech::~Mech() = default;

void Mech::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void Mech::onStateExit() {
    // Relies on getState() still giving the state being left.
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
