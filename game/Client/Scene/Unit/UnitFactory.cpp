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
#include "game/World/UnitType.h"

namespace tarsune::client::scene::unit {

using Model = tarsune::world::UnitType::Model;

Unit* UnitFactory::create(const tarsune::world::Unit& unit, WorldScene& scene) {
    if (unit.getType() == nullptr) {
        return nullptr;
    }
    switch (unit.getType()->getModel().getType()) {
    case Model::AIRCRAFT:
        return new Aircraft(unit, scene);
    case Model::ATV:
        return new ATV(unit, scene);
    case Model::COLONIZER:
        return new Colonizer(unit, scene);
    case Model::FORMER:
        return new Former(unit, scene);
    case Model::MECH:
        return new Mech(unit, scene);
    case Model::TANK:
        return new Tank(unit, scene);
    case Model::WATERCRAFT:
        return new Watercraft(unit, scene);
    case Model::BIOLOGICAL_UNIT:
        return new BiologicalUnit(unit, scene);
    default:
        return nullptr;
    }
}

} // namespace tarsune::client::scene::unit
