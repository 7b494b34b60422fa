/*
 * Adds ripples and a water explosion to a unit, both built switched off by the setUp() that the
 * two constructors share. The state hooks then switch the ripples on and off with the MOVE state.
 */
#include "game/Client/Scene/Unit/Watercraft.h"

#include "game/Client/Scene/Effect/Ripples.h"
#include "game/Client/Scene/Effect/WaterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Watercraft::Watercraft(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

Watercraft::Watercraft(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Watercraft::setUp() {
    ripples = new effect::Ripples(getScene());
    addChild(ripples);
    ripples->setEnabled(false);
    waterExplosion = new effect::WaterExplosion(getScene());
    addChild(waterExplosion);
    waterExplosion->setEnabled(false);
    setNormalWeight(0.0f);
}

Watercraft::~Watercraft() = default;

void Watercraft::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::MOVE) {
        ripples->setEnabled(true);
    }
}

// Relies on getState() still giving the state being left; otherwise the ripples would stay on
// after a move.
void Watercraft::onStateExit() {
    if (getState() == tarsune::world::Unit::MOVE) {
        ripples->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
