/*
 * Chooses the view class for a unit from the model type of its UnitType and builds it with new, so
 * the caller receives a plain pointer. The create() for a world unit and the one for a workshop
 * design both go through one template switch.
 */
#include "game/Client/Scene/Unit/UnitFactory.h"

#include "game/Client/Scene/Unit/ATV.h"
#include "game/Client/Scene/Unit/Aircraft.h"
#include "game/Client/Scene/Unit/BiologicalUnit.h"
#include "game/Client/Scene/Unit/Colonizer.h"
#include "game/Client/Scene/Unit/Former.h"
#include "game/Client/Scene/Unit/Mech.h"
#include "game/Client/Scene/Unit/Tank.h"
#include "game/Client/Scene/Unit/Watercraft.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene::unit {

using Model = tarsune::world::UnitType::Model;

template <typename Object, typename SceneType>
Unit* UnitFactory::create(unsigned int kind, const Object& object, SceneType& scene) {
    // Each class named here needs both constructors, since the switch is compiled once for each
    // kind of scene.
    switch (kind) {
    case Model::AIRCRAFT:
        return new Aircraft(object, scene);
    case Model::ATV:
        return new ATV(object, scene);
    case Model::COLONIZER:
        return new Colonizer(object, scene);
    case Model::FORMER:
        return new Former(object, scene);
    case Model::MECH:
        return new Mech(object, scene);
    case Model::TANK:
        return new Tank(object, scene);
    case Model::WATERCRAFT:
        return new Watercraft(object, scene);
    case Model::BIOLOGICAL_UNIT:
        return new BiologicalUnit(object, scene);
    // A model type without a case gives null, as does a missing unit type below, so callers must
    // test the result.
    default:
        return nullptr;
    }
}

// The template's body is visible only in this file, so the two forms in use are instantiated here
// for other translation units.
template Unit* UnitFactory::create(unsigned int, const tarsune::world::Unit&, WorldScene&);
template Unit* UnitFactory::create(unsigned int, const tarsune::world::UnitSpec&, WorkshopScene&);

Unit* UnitFactory::create(const tarsune::world::Unit& unit, WorldScene& scene) {
    return unit.getType() != nullptr ? create(unit.getType()->getModel().getType(), unit, scene) : nullptr;
}

Unit* UnitFactory::create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) {
    return spec.getUnitType() != nullptr ? create(spec.getUnitType()->getModel().getType(), spec, scene) : nullptr;
}

} // namespace tarsune::client::scene::unit
