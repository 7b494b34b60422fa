#pragma once

// A server world with a generated map, a human and a computer player who have
// explored all of it, and unit types of every field, for the route search and
// the movement of units.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "tests/game/World/MapTesting.h"

namespace tarsune::testing {

class PathTest : public MapTest {
protected:
    // Rover: land, 2 movement. Skiff: water, 3. Glider: air, 5. Transport:
    // water, 4. Crawler: land, 3, only onto grassland. Hills cost 2 to enter,
    // swamps 3.
    void loadPathWorld(const std::string& dimension) {
        writeGame("Units/Transport.xml", unitText("Transport", "field=\"Water\" movement=\"4\""));
        writeGame("Units/Rover.xml", unitText("ATV", "movement=\"2\" sight=\"2\""));
        writeGame("Units/Skiff.xml", unitText("Watercraft", "field=\"Water\" movement=\"3\""));
        writeGame("Units/Glider.xml", unitText("Aircraft", "field=\"Air\" movement=\"5\" sight=\"10\""));
        writeGame("Units/Settler.xml", "<unit category=\"Colonizer\" field=\"Land\" movement=\"2\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"1\"><attributes><attribute name=\"Civilian\"/>"
                                       "</attributes></unit>");
        writeGame("Units/Crawler.xml",
                  "<unit category=\"Creature\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"1\" upkeep=\"1\" "
                  "leashRange=\"3\"><restrictions><features><feature name=\"Grassland\"/></features>"
                  "</restrictions></unit>");
        writeGame("Features/Hills.xml", "<feature type=\"Terrain\"><modifiers><modifier><effects>"
                                        "<movementCost add=\"1\"/></effects></modifier></modifiers></feature>");
        writeGame("Features/Swamp.xml", "<feature type=\"Terrain\"><modifiers><modifier><effects>"
                                        "<movementCost add=\"2\"/></effects></modifier></modifiers></feature>");
        for (const char* name : {"Transport", "Rover", "Skiff", "Glider", "Settler", "Crawler"}) {
            language->set(std::string("Units/") + name, name);
        }
        writeMoreContent();
        loadWorlds(dimension);
        world->getGenerator().generateTerritories();
        std::set<unsigned int> all;
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            territory->setLand(true);
            all.insert(territory->getID());
        }
        human = new tarsune::world::Player(*world, "Ann", "");
        human->setHumanControlled(true);
        world->getPlayerManager().add(human);
        computer = new tarsune::world::Player(*world, "Bot", "");
        computer->setAIControlled(true);
        world->getPlayerManager().add(computer);
        for (tarsune::world::Player* player : {human, computer}) {
            player->setExploredTerritoriesByID(all);
        }
    }

    // Fixtures of their own replace or add content files here, before the
    // worlds are loaded.
    virtual void writeMoreContent() {}

    tarsune::world::Territory& at(int x, int y) { return tile(*world, x, y); }

    void setFeature(int x, int y, const std::string& name) {
        at(x, y).setFeatures({&world->getFeatureManager().get(name)});
    }

    tarsune::world::UnitSpec spec(const std::string& unitType) {
        return tarsune::world::UnitSpec(*world, world->getUnitTypeManager().get(unitType),
                                        world->getWeaponTypeManager().get("None"),
                                        world->getDeviceTypeManager().get("None"),
                                        world->getArmorTypeManager().get("None"));
    }

    // A unit of the type on the tile, entered into the world's unit table.
    tarsune::world::Unit& addUnit(const std::string& unitType, int x, int y, tarsune::world::Player& owner) {
        auto* unit = new tarsune::world::Unit(*world, spec(unitType), at(x, y), owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    // The tiles of a route, as "(x, y)" texts.
    template <typename Path>
    static std::vector<std::string> tilesOf(const Path& path) {
        std::vector<std::string> tiles;
        for (const auto* node : path) {
            tiles.push_back(node->territory->getCoordinatesString());
        }
        return tiles;
    }

    tarsune::world::Player* human = nullptr;
    tarsune::world::Player* computer = nullptr;
};

} // namespace tarsune::testing
