#pragma once

// A small map whose unit type "Ranger" carries orders, with a gun of range
// 1 to 2, and units placed on it with an order and a target through the
// unit record.

#include <string>

#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/MapTesting.h"

namespace tarsune::testing {

class OrderMapTest : public MapTest {
protected:
    // The orders of "Ranger", inside its "orders" element.
    virtual std::string rangerOrders() const {
        return "<order name=\"Move\"><actions><move/></actions></order>"
               "<order name=\"Attack\"><actions><attack/></actions></order>"
               "<order name=\"Drop\"><actions><drop/></actions></order>"
               "<order name=\"BuildRoad\" duration=\"2\" durationState=\"Work\">"
               "<actions><checkForMovement/><addFeature feature=\"Crater\"/></actions></order>";
    }

    void SetUp() override {
        MapTest::SetUp();
        writeGame("Weapons/Gun.xml", "<weapon category=\"Artillery\" rangeMin=\"1\" rangeMax=\"2\"><branches>"
                                     "<branch unitCategory=\"Trooper\" icon=\"Weapons/Gun\"/></branches></weapon>");
        writeGame("Units/Ranger.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                      "sight=\"1\" upkeep=\"1\"><orders>" +
                                          rangerOrders() + "</orders></unit>");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        owner = new tarsune::world::Player(*world, "Ada", "");
        world->getPlayerManager().add(owner);
    }

    // A ranger with the gun of the owner on (x, y), given the order of that
    // name (none when empty) and the target.
    tarsune::world::Unit& ranger(int x, int y, const std::string& orderName, tarsune::world::Territory& target) {
        auto* unit = new tarsune::world::Unit(*world);
        world->getUnitManager().add(unit);
        tarsune::world::Unit::Record record;
        record.values = true;
        record.unitType = &world->getUnitTypeManager().get("Ranger");
        record.weaponType = &world->getWeaponTypeManager().get("Gun");
        record.deviceType = &world->getDeviceTypeManager().get("None");
        record.armorType = &world->getArmorTypeManager().get("None");
        record.orderName = orderName;
        record.movement = 1.0;
        record.references = true;
        record.player = owner->getID();
        record.territory = tile(*world, x, y).getID();
        record.previousTerritory = record.territory;
        record.target = target.getID();
        unit->apply(record);
        return *unit;
    }

    tarsune::world::Player* owner = nullptr;
};

} // namespace tarsune::testing
