#pragma once

// A generated 8 x 6 server map of land with a settling faction and the
// natives, features with food and minerals, buildings with yields and the
// city name lists: the ground for founding cities and reading their yields.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/WorldGenerator.h"
#include "tests/game/World/MapTesting.h"
#include "tests/support/Found.h"

namespace tarsune::testing {

// One modifier with the given effects, as the content files write it.
inline std::string effects(const std::string& inner) {
    return "<modifiers><modifier><effects>" + inner + "</effects></modifier></modifiers>";
}

class ControlMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        writeGame("Features/Hive.xml", "<feature type=\"City\" native=\"true\"/>");
        // The creatures that native cities breed, which data with native
        // cities must define.
        for (const char* creature : {"Bug0", "SpitterBug"}) {
            writeGame(std::string("Units/") + creature + ".xml", unitText("Creature", ""));
            writeGame(std::string("Weapons/") + creature + ".xml",
                      std::string("<weapon category=\"Automatic\"><branches><branch unitCategory=\"Creature\" "
                                  "icon=\"Weapons/") +
                          creature + "\"/></branches></weapon>");
        }
        // Food 2 on plains, minerals 2 on hills, both on a bonus.
        writeGame("Features/Plains.xml",
                  "<feature type=\"Terrain\">" + effects("<foodPerTurn add=\"2\"/>") + "</feature>");
        writeGame("Features/Hills.xml",
                  "<feature type=\"Terrain\">" + effects("<mineralsPerTurn add=\"2\"/>") + "</feature>");
        writeGame("Features/Bonus.xml", "<feature type=\"ResourceBonus\">" +
                                            effects("<foodPerTurn add=\"1\"/><mineralsPerTurn add=\"1\"/>") +
                                            "</feature>");
        writeGame("Features/Farm.xml",
                  "<feature type=\"Modification\">" + effects("<foodPerTurn add=\"2\"/>") + "</feature>");
        writeGame("Features/Mine.xml",
                  "<feature type=\"Modification\">" + effects("<mineralsPerTurn add=\"3\"/>") + "</feature>");
        writeGame("Buildings/Granary.xml",
                  "<building cost=\"40\" upkeep=\"1\">" +
                      effects("<foodPerTurnMultiplier add=\"0.5\"/><foodPerTurn add=\"1\"/>") + "</building>");
        writeGame("Buildings/Temple.xml",
                  "<building cost=\"50\" upkeep=\"2\">" + effects("<morale add=\"4\"/><habitat add=\"2\"/>") +
                      "</building>");
        writeGame("Buildings/Factory.xml",
                  "<building cost=\"90\" upkeep=\"3\">" +
                      effects("<productionPerTurnMultiplier add=\"0.5\"/><productionPerTurn add=\"2\"/>"
                              "<pollution add=\"1\"/>") +
                      "</building>");
        writeGame("InfiniteProducables/CreditsInf.xml", "<infiniteProducable/>");
        writeContent();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        for (Territory* each : world->getTerritoryManager().getItems()) {
            each->setLand(true);
        }
        pilgrims = new world::Player(*world, "Ada", "Pilgrims");
        world->getPlayerManager().add(pilgrims);
        natives = new world::Player(*world, "", "Swarm");
        world->getPlayerManager().add(natives);
        setList("Pilgrims", {"Haven", "Zion", "Ark", "Eden"});
        setList("Swarm", {"Nest"});
        setList("Neutral", {"Oasis", "Mesa", "Dune", "Vale"});
        exploreAll(*pilgrims);
    }

    using Territory = world::Territory;

    // Further content of a test's own, written before the worlds load.
    virtual void writeContent() {}

    void setList(const std::string& list, const std::vector<std::string>& names) {
        language->set("Cities/" + list + "Count", static_cast<unsigned int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            language->set("Cities/" + list + std::to_string(i), names[i]);
        }
    }

    void exploreAll(world::Player& player) {
        tarsune::world::SetByID<Territory> all;
        for (Territory* each : world->getTerritoryManager().getItems()) {
            all.insert(each);
        }
        player.addExploredTerritories(all);
    }

    Territory& at(int x, int y) { return tile(*world, x, y); }

    world::City& found(int x, int y, world::Player* owner = nullptr) {
        return testsupport::found(
            at(x, y).addCity(owner == natives ? "Hive" : "City", owner == nullptr ? *pilgrims : *owner),
            "a city founded on " + std::to_string(x) + ", " + std::to_string(y));
    }

    std::vector<unsigned int> idsOf(const world::City::TerritorySet& set) const {
        std::vector<unsigned int> ids;
        for (const Territory* each : set) {
            ids.push_back(each->getID());
        }
        return ids;
    }

    // Rewrites the city's values as a record from the server would bring
    // them; the change edits the record first.
    template <typename Change>
    void rewrite(world::City& city, Change change) {
        world::City::Record record(*world);
        record.values = true;
        record.feature = city.getFeature();
        record.name = city.getName();
        record.growthPolicy = city.getGrowthPolicy();
        record.population = city.getPopulation();
        record.territoriesAcquired = city.getTerritoriesAcquired();
        record.growth = city.getGrowth();
        record.farmers = city.getFarmers();
        record.miners = city.getMiners();
        record.workers = city.getWorkers();
        record.scientists = city.getScientists();
        record.productionProgress = city.getProductionProgress();
        record.productionLeftOver = city.getProductionLeftOver();
        record.productionQueue = city.getProductionQueue();
        record.purchasedProductionThisTurn = city.hasPurchasedProductionThisTurn();
        record.soldThisTurn = city.hasSoldThisTurn();
        record.pollution = city.getPollution();
        record.colonistLocks = city.getColonistLocks();
        record.moraleFromTakeover = city.getMoraleFromTakeover();
        record.buildings = city.getBuildings();
        record.links = true;
        change(record);
        city.apply(record);
    }

    world::Player* pilgrims = nullptr;
    world::Player* natives = nullptr;
};

} // namespace tarsune::testing
