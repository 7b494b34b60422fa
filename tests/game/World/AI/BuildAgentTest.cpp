#include "game/World/AI/BuildAgent.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/ProductionItem.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Territory.h"
#include "tests/game/World/CityTurnTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::ai::BuildAgent;
using tarsune::world::ai::StrategyAgent;

using tarsune::testing::queueOf;

const std::string SPITTER = tarsune::world::UnitSpec::getName("SpitterBug", "SpitterBug", "None", "None");
const std::string BUG = tarsune::world::UnitSpec::getName("Bug0", "Bug0", "None", "None");

// The city turn world with the natives' two creatures, a lab that scores
// with "Build" and a habitat dome that scores with "Expand", both of the
// same cost and tier.
class BuildAgentTest : public tarsune::testing::CityTurnMapTest {
protected:
    void writeContent() override {
        for (const char* creature : {"SpitterBug", "Bug0"}) {
            writeGame(std::string("Weapons/") + creature + ".xml",
                      "<weapon category=\"Cannon\"><branches><branch unitCategory=\"Creature\" "
                      "icon=\"Weapons/None\"/></branches></weapon>");
            writeGame(std::string("Units/") + creature + ".xml", unitText("Creature", ""));
        }
        const auto scored = [](const std::string& strategy) {
            return "<building cost=\"40\" upkeep=\"1\"><modifiers><modifier><effects><score add=\"1\" strategy=\"" +
                   strategy + "\"/></effects></modifier></modifiers></building>";
        };
        writeGame("Buildings/Lab.xml", scored("Build"));
        writeGame("Buildings/Dome.xml", scored("Expand"));
    }

    // A city of the owner producing something every turn.
    City& producing(Player& owner, int x, int y) {
        City& city = found(owner, x, y, 3);
        // What the build agent chose at the founding, for the city's first
        // worker, is not the case's.
        city.getProductionQueue().clear();
        city.setProductionColonists(3);
        city.refreshResourceOutput(0);
        city.refreshResourceOutput(1);
        EXPECT_GT(city.getProductionPerTurn(), 0.0);
        return city;
    }

    BuildAgent& agentOf(Player& player) { return player.getAI().getBuildAgent(); }
};

TEST_F(BuildAgentTest, NativesBreedSpitterBugsOneTimeInFour) {
    City& hive = found(*natives, 6, 3, 8, "Hive");
    natives->setCredits(1e6);
    natives->setAIControlled(true);
    orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    unsigned int spitters = 0;
    const unsigned int runs = 800;
    for (unsigned int run = 0; run < runs; ++run) {
        agentOf(*natives).process(hive);
        const auto queue = queueOf(hive);
        ASSERT_EQ(queue.size(), 1u);
        ASSERT_TRUE(queue[0] == SPITTER || queue[0] == BUG) << queue[0];
        spitters += queue[0] == SPITTER ? 1 : 0;
    }
    // 200 expected; five standard deviations either side.
    EXPECT_GT(spitters, 140u);
    EXPECT_LT(spitters, 260u);
    EXPECT_FALSE(hive.hasPurchasedProductionThisTurn());
    EXPECT_DOUBLE_EQ(natives->getCredits(), 1e6);
}

// The pick of highest score is bought at once when the player can pay, and
// stays queued when it cannot.
TEST_F(BuildAgentTest, BuysThePickWhenAffordable) {
    City& rich = producing(*bot, 2, 2);
    agentOf(*bot).process(); // weights none yet: every score is 0
    bot->getAI().getStrategyAgent().addStrategy(StrategyAgent::BUILD, 1.0);

    bot->setCredits(0.0);
    agentOf(*bot).process(rich);
    EXPECT_EQ(queueOf(rich), (std::vector<std::string>{"Lab"}));
    EXPECT_FALSE(rich.hasPurchasedProductionThisTurn());
    EXPECT_DOUBLE_EQ(bot->getCredits(), 0.0);

    bot->setCredits(1e6);
    const unsigned int price = rich.getPurchasePrice(rich.getProductionQueue().at(0).getProducable());
    agentOf(*bot).process(rich);
    EXPECT_EQ(queueOf(rich), (std::vector<std::string>{"Lab"}));
    EXPECT_TRUE(rich.hasPurchasedProductionThisTurn());
    EXPECT_DOUBLE_EQ(bot->getCredits(), 1e6 - price);
}

// "Expand" is capped by the city's habitat factor and is 0 when the weights
// lack it; equal scores go to the greatest name.
TEST_F(BuildAgentTest, WeighsTheCitysNeeds) {
    const struct {
        const char* name;
        int x;
        bool aboveHabitat; // build is added to the city's habitat factor
        double build;
        double expand; // < 0: no entry
        const char* chosen;
    } cases[] = {
        // Uncapped, "Expand" 5 would win; capped at the factor it loses.
        {"expand capped at the habitat factor", 1, true, 0.2, 5.0, "Lab"},
        // A missing entry is 0, so the dome scores nothing.
        {"no expand entry", 4, false, 0.01, -1.0, "Lab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* player = new Player(*world, c.name, "Pilgrims");
        world->getPlayerManager().add(player);
        player->setAIControlled(true);
        City& city = producing(*player, c.x, 4);
        const double habitat = StrategyAgent::getImproveHabitatFactor(city.getHabitat());
        auto& strategy = player->getAI().getStrategyAgent();
        strategy.addStrategy(StrategyAgent::BUILD, (c.aboveHabitat ? habitat : 0.0) + c.build);
        if (c.expand >= 0.0) {
            strategy.addStrategy("Expand", c.expand);
        }
        for (int run = 0; run < 5; ++run) {
            agentOf(*player).process(city);
            EXPECT_EQ(queueOf(city), (std::vector<std::string>{c.chosen}));
        }
    }
}

// Without weights every score is 0: the greatest name wins, which is a
// building here, never the headquarters.
TEST_F(BuildAgentTest, EqualScoresTakeTheGreatestName) {
    City& city = producing(*bot, 2, 2);
    bot->setCredits(0.0);
    std::string greatest;
    for (const auto* building : city.getProducableBuildings()) {
        if (building->getName() != "Headquarters" && building->getName() > greatest) {
            greatest = building->getName();
        }
    }
    ASSERT_FALSE(greatest.empty());
    agentOf(*bot).process(city);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{greatest}));
}

// Human players' cities, and cities without production, get nothing.
TEST_F(BuildAgentTest, LeavesHumansAloneAndIdleCitiesEmpty) {
    City& human = producing(*ada, 2, 2);
    human.addProduction("Farm");
    agentOf(*ada).process(human);
    EXPECT_EQ(queueOf(human), (std::vector<std::string>{"Farm"}));

    City& idle = found(*bot, 5, 3, 1);
    idle.setProductionColonists(0);
    idle.refreshResourceOutput(0);
    idle.refreshResourceOutput(1);
    if (idle.getProductionPerTurn() == 0.0) {
        idle.addProduction("Farm");
        agentOf(*bot).process(idle);
        EXPECT_TRUE(queueOf(idle).empty());
    }
}

// The cities ask the build agent: a computer player's new city and a city
// that completed its item get a new production.
TEST_F(BuildAgentTest, CitiesAskWhenFoundedAndAfterEachItem) {
    City& city = producing(*bot, 2, 2);
    bot->setCredits(0.0);
    bot->getAI().getStrategyAgent().addStrategy(StrategyAgent::BUILD, 1.0);
    city.addProduction("Farm");
    city.setProduction(1000.0);
    city.produce();
    EXPECT_EQ(city.getBuildings().count(&building("Farm")), 1u);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Lab"}));
}

TEST_F(BuildAgentTest, DataCheckNamesTheMissingSpec) {
    EXPECT_NO_THROW(BuildAgent::checkData(*world));
    EXPECT_NE(world->getUnitSpecManager().contains(SPITTER), nullptr);
    EXPECT_NE(world->getUnitSpecManager().contains(BUG), nullptr);
}

// A world whose data holds natives but not their creatures fails the check.
class BuildAgentDataTest : public tarsune::testing::MapTest {};

TEST_F(BuildAgentDataTest, MissingCreaturesAreALoadError) {
    writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
    loadWorlds("8 6");
    try {
        BuildAgent::checkData(*world);
        FAIL() << "no error";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + tarsune::world::UnitSpec::getName("SpitterBug", "SpitterBug",
                                                                                        "None", "None") +
                                                 "\""),
                  std::string::npos)
            << error.what();
    }
}

// Parts that would win if the agent let them: a boat that scores with
// "Sail", a beacon and a plate that score with "Dress", on a colonizer
// ("Settle") and a former ("Dig") that score less when bare.
class BuildAgentPartsTest : public BuildAgentTest {
protected:
    void writeContent() override {
        BuildAgentTest::writeContent();
        const auto scoredUnit = [](const std::string& category, const std::string& field,
                                   const std::string& attribute, const std::string& strategy) {
            return "<unit category=\"" + category + "\" field=\"" + field +
                   "\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\" cost=\"20\">" +
                   (attribute.empty() ? std::string()
                                      : "<attributes><attribute name=\"" + attribute + "\"/></attributes>") +
                   "<modifiers><modifier><effects><score add=\"100\" strategy=\"" + strategy +
                   "\"/></effects></modifier></modifiers></unit>";
        };
        writeGame("Units/Boat.xml", scoredUnit("Watercraft", "Water", "Waterborne", "Sail"));
        writeGame("Units/Pod.xml", scoredUnit("Colonizer", "Land", "Civilian", "Settle"));
        writeGame("Units/Digger.xml", scoredUnit("Former", "Land", "Civilian", "Dig"));
        writeGame("Weapons/Nothing.xml",
                  "<weapon category=\"None\"><branches><branch unitCategory=\"Colonizer\" icon=\"Weapons/None\"/>"
                  "<branch unitCategory=\"Former\" icon=\"Weapons/None\"/><branch unitCategory=\"Watercraft\" "
                  "icon=\"Weapons/None\"/></branches></weapon>");
        const std::string dress =
            "<modifiers><modifier><effects><score add=\"40\" strategy=\"Dress\"/></effects></modifier></modifiers>";
        writeGame("Devices/Beacon.xml", "<device>" + dress + "</device>");
        writeGame("Armors/Plate.xml", "<armor>" + dress + "</armor>");
    }

    // Turns the first count territories nearest the city into one body of
    // water that the city's territory reaches.
    void flood(City& city, unsigned int count) {
        std::vector<tarsune::world::Territory*> order{city.getTerritory()};
        std::set<tarsune::world::Territory*> seen{city.getTerritory()};
        for (std::size_t at = 0; at < order.size() && order.size() <= count; ++at) {
            std::vector<tarsune::world::Territory*> next(order[at]->getNeighbors().begin(),
                                                         order[at]->getNeighbors().end());
            std::sort(next.begin(), next.end(), [](const auto* a, const auto* b) { return a->getID() < b->getID(); });
            for (tarsune::world::Territory* neighbor : next) {
                if (order.size() <= count && seen.insert(neighbor).second) {
                    order.push_back(neighbor);
                }
            }
        }
        ASSERT_EQ(order.size(), count + 1);
        for (std::size_t at = 1; at < order.size(); ++at) {
            order[at]->setLand(false);
        }
        city.getTerritory()->setAccessibleWaterTerritories();
        ASSERT_EQ(city.getTerritory()->getAccessibleWaterTerritories(), count);
    }
};

// A boat is built only in a city that reaches more than 9 water territories;
// below that the best land pick wins.
TEST_F(BuildAgentPartsTest, BoatsOnlyWhereTheCityReachesTenWaters) {
    // Boats come in every dress; the pod only bare.
    const std::string boat = "-Boat+Nothing+";
    const std::string pod = tarsune::world::UnitSpec::getName("Pod", "Nothing", "None", "None");
    const struct {
        unsigned int waters;
        const std::string& chosen;
    } cases[] = {{10, boat}, {9, pod}, {0, pod}};
    int x = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waters);
        auto* player = new Player(*world, "Sailor" + std::to_string(x), "Pilgrims");
        world->getPlayerManager().add(player);
        player->setAIControlled(true);
        player->setCredits(0.0);
        City& city = producing(*player, x, 3);
        x += 3;
        if (c.waters > 0) {
            flood(city, c.waters);
        }
        player->refreshProducables();
        auto& strategy = player->getAI().getStrategyAgent();
        strategy.addStrategy("Sail", 10.0);
        strategy.addStrategy("Settle", 1.0);
        agentOf(*player).process(city);
        const std::vector<std::string> queue = queueOf(city);
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue.front().substr(0, c.chosen.size()), c.chosen) << queue.front();
        // Leave the map dry for the next city.
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            territory->setLand(true);
        }
    }
}

// Colonizers and formers are built bare: a beacon or a plate would lift
// their score far above the bare design, and the agent never takes them.
TEST_F(BuildAgentPartsTest, ColonizersAndFormersAreBuiltBare) {
    const struct {
        const char* strategy;
        const char* unit;
    } cases[] = {{"Settle", "Pod"}, {"Dig", "Digger"}};
    int x = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        auto* player = new Player(*world, std::string("Dresser") + c.unit, "Pilgrims");
        world->getPlayerManager().add(player);
        player->setAIControlled(true);
        player->setCredits(0.0);
        City& city = producing(*player, x, 2);
        x += 3;
        player->refreshProducables();
        // Every dressed design of the unit is producable and scores higher.
        const auto& specs = player->getProducableUnitSpecs();
        for (const char* device : {"None", "Beacon"}) {
            for (const char* armor : {"None", "Plate"}) {
                const std::string name = tarsune::world::UnitSpec::getName(c.unit, "Nothing", device, armor);
                EXPECT_NE(std::find_if(specs.begin(), specs.end(),
                                       [&name](const auto* each) { return each->getName() == name; }),
                          specs.end())
                    << name;
            }
        }
        auto& strategy = player->getAI().getStrategyAgent();
        strategy.addStrategy(c.strategy, 1.0);
        strategy.addStrategy("Dress", 1.0);
        agentOf(*player).process(city);
        EXPECT_EQ(queueOf(city),
                  (std::vector<std::string>{tarsune::world::UnitSpec::getName(c.unit, "Nothing", "None", "None")}));
    }
}

} // namespace
