/*
 * Ties a blood spray to the death of a member: setUp() attaches it switched off, onStateUpdate()
 * starts it once the delay in the DIE state has run out and keeps it at the bone, and
 * onStateExit() stops it.
 */
#include "game/Client/Scene/Unit/BiologicalUnit.h"

#include "game/Client/Scene/Effect/Blood.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene::unit {

BiologicalUnit::BiologicalUnit(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

BiologicalUnit::BiologicalUnit(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void BiologicalUnit::setUp() {
    if (const tarsune::world::UnitType* type = getUnitType()) {
        bloodBone = type->getModel().bloodBone;
        setNormalWeight(type->getModel().normalWeight);
    }
    blood = new effect::Blood(getScene());
    addChild(blood);
    blood->setEnabled(false);
}

BiologicalUnit::~BiologicalUnit() = default;

void BiologicalUnit::onStateEnter() {
    Unit::onStateEnter();
}

void BiologicalUnit::onStateUpdate(unsigned int elapsed) {
    // Read before the base update, which can end the delay. Armed before and not after marks the
    // one update in which the spray starts; later ones just move it.
    const bool counting = isDelayArmed();
    Unit::onStateUpdate(elapsed);
    if (blood == nullptr || getState() != tarsune::world::Unit::DIE || isDelayArmed()) {
        return;
    }
    if (counting) {
        blood->setEnabled(true);
    }
    orvek::core::Vector position = getModel().getBoneTransformation(bloodBone).getTranslation();
    // A w of 1 makes this a point rather than a direction.
    position.setW(1.0f);
    blood->setPosition(position);
}

void BiologicalUnit::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE && blood != nullptr) {
        blood->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
