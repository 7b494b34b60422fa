/*
 * Both constructors attach a disabled cluster explosion through setUp(), and the state hooks
 * enable it on entering DIE and disable it on leaving.
 */
#include "game/Client/Scene/Unit/Aircraft.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Aircraft::Aircraft(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    // Zero weight takes the ground's normal out of the member's tilt. The world constructor alone
    // sets it; the workshop one keeps the weight from Unit.
    setNormalWeight(0.0f);
    setUp();
}

Aircraft::Aircraft(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Aircraft::setUp() {
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Aircraft::~Aircraft() = default;

void Aircraft::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void Aircraft::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
