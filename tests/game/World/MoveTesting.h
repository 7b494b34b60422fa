#pragma once

// The route-search world with unit types that carry orders, a gun, an
// armour that only counts while defending, drop pods and a third player, for
// the moves, fights and transports of units.

#include <memory>
#include <string>

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/PathTesting.h"

namespace tarsune::testing {

class MoveTest : public PathTest {
protected:
    // Marine: land, 3 movement, the orders Move, Attack and Drop. Sniper: the
    // same that strikes without retaliation. Former: land, 1 movement, the
    // three-turn order BuildRoad and the instant order Clear. Transport:
    // water, 4 movement, the order Move. Gun: range 1. Plate: doubles base
    // power. Pod: a drop pod operation with the order Deploy. Mindworm: a
    // native creature on a leash of 2. Aliens: the natives' faction. Fungus:
    // vegetation.
    void writeMoreContent() override {
        std::string weaponBranches;
        for (const char* category :
             {"Aircraft", "ATV", "Colonizer", "Creature", "Former", "Tank", "Transport", "Trooper", "Watercraft"}) {
            weaponBranches += std::string("<branch unitCategory=\"") + category + "\" icon=\"Weapons/None\"/>";
        }
        // The user's copy, as the defaults replace the game's.
        writeUser("Weapons/None.xml", "<weapon category=\"None\"><branches>" + weaponBranches + "</branches></weapon>");
        writeGame("Weapons/Gun.xml", "<weapon category=\"Cannon\" rangeMax=\"1\"><branches><branch "
                                     "unitCategory=\"Tank\" icon=\"Weapons/Gun\"/></branches></weapon>");
        writeGame("Armors/Plate.xml", "<armor><modifiers><modifier><effects><basePowerMultiplier add=\"1\"/>"
                                      "</effects></modifier></modifiers></armor>");
        const std::string orders = "<orders><order name=\"Move\"/><order name=\"Attack\"/><order name=\"Drop\"/>"
                                   "</orders>";
        writeGame("Units/Transport.xml", "<unit category=\"Transport\" field=\"Water\" movement=\"4\" power=\"1\" "
                                         "sight=\"1\" upkeep=\"1\"><orders><order name=\"Move\"/></orders></unit>");
        writeGame("Units/Marine.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"2\" "
                                      "upkeep=\"1\">" + orders + "</unit>");
        writeGame("Units/Sniper.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"2\" "
                                      "upkeep=\"1\"><attributes><attribute name=\"NoEnemyRetaliation\"/>"
                                      "</attributes>" + orders + "</unit>");
        writeGame("Units/Former.xml", "<unit category=\"Former\" field=\"Land\" movement=\"1\" power=\"1\" "
                                      "sight=\"1\" upkeep=\"1\"><orders><order name=\"BuildRoad\" duration=\"3\" "
                                      "durationState=\"Work\"/><order name=\"Clear\"/></orders></unit>");
        writeGame("Operations/Pod.xml",
                  operationText("DropPod", "", "<orders><order name=\"Deploy\"/></orders>"));
        writeGame("Units/Mindworm.xml", "<unit category=\"Creature\" field=\"Land\" movement=\"3\" power=\"1\" "
                                        "sight=\"1\" upkeep=\"0\" leashRange=\"2\"/>");
        writeGame("Features/Fungus.xml", "<feature type=\"Vegetation\"/>");
        writeGame("Factions/Aliens.xml", "<faction color=\"Green\" native=\"true\"/>");
        for (const char* name : {"Marine", "Sniper", "Former", "Mindworm"}) {
            language->set(std::string("Units/") + name, name);
        }
    }

    void loadMoveWorld() {
        loadPathWorld("24 16");
        third = new tarsune::world::Player(*world, "Cy", "");
        world->getPlayerManager().add(third);
        third->setExploredTerritoriesByID(human->getExploredTerritoriesByID());
    }

    void enterWar(tarsune::world::Player& a, tarsune::world::Player& b) {
        a.getDiplomacy().enterWar(b);
        b.getDiplomacy().enterWar(a);
    }

    // A unit with the parts named, entered into the world's unit table.
    tarsune::world::Unit& addUnitWith(const std::string& unitType, const std::string& weapon,
                                      const std::string& armor, int x, int y, tarsune::world::Player& owner) {
        const tarsune::world::UnitSpec parts(*world, world->getUnitTypeManager().get(unitType),
                                             world->getWeaponTypeManager().get(weapon),
                                             world->getDeviceTypeManager().get("None"),
                                             world->getArmorTypeManager().get(armor));
        auto* unit = new tarsune::world::Unit(*world, parts, at(x, y), owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    // A city of the owner standing on the tile, without a name.
    tarsune::world::City& addCity(int x, int y, tarsune::world::Player& owner) {
        auto* city = new tarsune::world::City(*world);
        city->setPlayer(&owner);
        city->setTerritory(&at(x, y));
        world->getCityManager().add(city);
        return *city;
    }

    tarsune::world::Operation& addPod(tarsune::world::Player& owner) {
        auto* pod = new tarsune::world::Operation(*world, world->getOperationTypeManager().get("Pod"), owner);
        world->getOperationManager().add(pod);
        return *pod;
    }

    void removeUnit(tarsune::world::Unit& unit) { world->getUnitManager().remove(unit.getID(), true); }

    tarsune::world::Player* third = nullptr;
};

} // namespace tarsune::testing
