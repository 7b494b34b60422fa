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
#include "game/World/UnitType.h"

namespace tarsune::client::scene::unit {

using Model = tarsune::world::UnitType::Model;

namespace {

template <typename Source, typename SceneType>
Unit* make(const Source& source, const tarsune::world::UnitType* type, SceneType& scene) {
    if (type == nullptr) {
        return nullptr;
    }
    switch (type->getModel().getType()) {
    case Model::AIRCRAFT:
        return new Aircraft(source, scene);
    case Model::ATV:
        return new ATV(source, scene);
    case Model::COLONIZER:
        return new Colonizer(source, scene);
    case Model::FORMER:
        return new Former(source, scene);
    case Model::MECH:
        return new Mech(source, scene);
    case Model::TANK:
        return new Tank(source, scene);
    case Model::WATERCRAFT:
        return new Watercraft(source, scene);
    case Model::BIOLOGICAL_UNIT:
        return new BiologicalUnit(source, scene);
    default:
        return nullptr;
    }
}

} // namespace

Unit* UnitFactory::create(const tarsune::world::Unit& unit, WorldScene& scene) {
    return make(unit, unit.getType(), scene);
}

Unit* UnitFactory::create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) {
    return make(spec, spec.getUnitType(), scene);
}

} // namespace tarsune::client::scene::unit
