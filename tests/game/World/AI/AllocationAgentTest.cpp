#include "game/World/AI/AllocationAgent.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::ai::AllocationAgent;

TEST(AllocationKeep, ShrinksWithFightAndBuild) {
    const struct {
        unsigned int idle;
        double w;
        unsigned int keep;
    } rows[] = {
        {21, 0.5, 7}, // nearest(6.93)
        {21, 1.0, 3}, // nearest(3.465)
        {0, 0.5, 0},
        {4, 0.5, 1},  // nearest(1.32)
        {10, 0.0, 5}, // nearest(4.95)
        {10, 2.0, 0}, // a negative keep is none
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AllocationAgent::getResearchKeep(row.idle, row.w), row.keep) << row.idle << " " << row.w;
    }
}

struct Pools {
    unsigned int farmers, miners, workers, scientists;
    bool operator==(const Pools& o) const {
        return farmers == o.farmers && miners == o.miners && workers == o.workers && scientists == o.scientists;
    }
};

std::ostream& operator<<(std::ostream& out, const Pools& p) {
    return out << "{" << p.farmers << ", " << p.miners << ", " << p.workers << ", " << p.scientists << "}";
}

// A computer player's city at (3, 2); hills with minerals 2 on two tiles of
// its ring, nothing else to harvest.
class AllocationAgentTest : public tarsune::testing::ControlMapTest {
protected:
    void SetUp() override {
        ControlMapTest::SetUp();
        pilgrims->setAIControlled(true);
        for (tarsune::world::ai::Agent* agent : pilgrims->getAI().getAgents()) {
            if (auto* found = dynamic_cast<AllocationAgent*>(agent)) {
                allocation = found;
            }
        }
        ASSERT_NE(allocation, nullptr);
    }

    City& cityOf(unsigned int population, bool hills) {
        City& city = found(3, 2);
        if (hills) {
            unsigned int placed = 0;
            for (Territory* neighbor : at(3, 2).getNeighbors()) {
                if (placed < 2 && city.hasHarvestableTerritory(*neighbor)) {
                    neighbor->addFeature("Hills", 0);
                    ++placed;
                }
            }
        }
        city.setPopulation(population);
        city.refreshHarvestableTerritories();
        city.refreshResourceOutput(0);
        return city;
    }

    static Pools poolsOf(const City& city) {
        return {city.getFarmers(), city.getMiners(), city.getWorkers(), city.getScientists()};
    }

    void weigh(double fight, double build) {
        auto& strategy = pilgrims->getAI().getStrategyAgent();
        strategy.addStrategy(tarsune::world::ai::StrategyAgent::FIGHT, fight);
        strategy.addStrategy(tarsune::world::ai::StrategyAgent::BUILD, build);
    }

    AllocationAgent* allocation = nullptr;
};

// Plenty of food and minerals: no farmers, all workers but the research keep
// of 7 (no weights yet) or 3 (fight and build at 1).
TEST_F(AllocationAgentTest, KeepsAShareForResearch) {
    City& city = cityOf(21, false);
    pilgrims->setFood(1000);
    pilgrims->setMinerals(1000);
    allocation->process();
    EXPECT_EQ(poolsOf(city), (Pools{0, 0, 14, 7}));
    EXPECT_EQ(city.getIdleColonists(), 0);
    weigh(1.0, 1.0);
    allocation->process();
    EXPECT_EQ(poolsOf(city), (Pools{0, 0, 18, 3}));
}

// Without minerals in stock a worker waits until miners raised the balance
// above the reserve, and one whose yield would take it below is a miner.
TEST_F(AllocationAgentTest, MinersComeFirstWhenMineralsRunLow) {
    City& city = cityOf(4, true);
    pilgrims->setFood(1000);
    pilgrims->setMinerals(0);
    ASSERT_DOUBLE_EQ(city.getMineralsPerTurnConstant(), 0.0);
    ASSERT_DOUBLE_EQ(city.getProductionPerTurnConstant(), 0.0);
    std::vector<City::ResourceSource> minerals;
    city.buildMineralScources(minerals);
    std::sort(minerals.begin(), minerals.end());
    ASSERT_GE(minerals.size(), 3u);
    // Both hills yield y (morale applied), the other tiles nothing; a worker
    // costs as much as a hill yields.
    const double y = minerals.back().yield;
    ASSERT_GT(y, 1.08);
    ASSERT_DOUBLE_EQ(minerals[minerals.size() - 2].yield, y);
    ASSERT_DOUBLE_EQ(minerals[minerals.size() - 3].yield, 0.0);
    std::vector<City::ResourceSource> production;
    city.buildProductionScources(production);
    ASSERT_DOUBLE_EQ(production.front().yield, y);
    // Reserve 1.08, keep 1: a miner (0 -> y), a second miner since a worker
    // would leave 0 (y -> 2y), then a worker (2y -> y).
    allocation->process();
    EXPECT_EQ(poolsOf(city), (Pools{0, 2, 1, 1}));
}

// Farmers until the food reserve holds; when the food sources run out first
// the rest go on to work and research.
TEST_F(AllocationAgentTest, FarmersCoverFoodThenTheRestMoveOn) {
    City& city = cityOf(10, false);
    pilgrims->setMinerals(1000);
    pilgrims->setFood(-1000);
    const auto harvestable = static_cast<unsigned int>(city.getHarvestableTerritories().size());
    ASSERT_LT(harvestable, 10u);
    allocation->process();
    const unsigned int rest = 10 - harvestable;
    const unsigned int keep = AllocationAgent::getResearchKeep(rest, 0.5);
    EXPECT_EQ(poolsOf(city), (Pools{harvestable, 0, rest - keep, keep}));

    // A large stock needs no farmer at all.
    pilgrims->setFood(1000);
    allocation->process();
    EXPECT_EQ(city.getFarmers(), 0u);
}

// A city being razed feeds no population: the same city and stock that
// need farmers while growing need none once it is razed, and its colonists
// go to work instead.
TEST_F(AllocationAgentTest, ACityBeingRazedNeedsNoFarmers) {
    City& city = cityOf(10, false);
    pilgrims->setMinerals(1000);
    pilgrims->setFood(5);
    allocation->process();
    const Pools growing = poolsOf(city);
    EXPECT_GT(growing.farmers, 0u);

    city.setGrowthPolicy(tarsune::world::CityGrowthPolicy::Raze);
    city.refreshFoodPerTurn();
    ASSERT_EQ(city.getFoodPerTurnFromPopulation(), 0.0);
    allocation->process();
    const unsigned int keep = AllocationAgent::getResearchKeep(10, 0.5);
    EXPECT_EQ(poolsOf(city), (Pools{0, 0, 10 - keep, keep}));
    EXPECT_EQ(city.getIdleColonists(), 0);
}

AllocationAgent& allocationOf(tarsune::world::Player& player) {
    for (tarsune::world::ai::Agent* agent : player.getAI().getAgents()) {
        if (auto* found = dynamic_cast<AllocationAgent*>(agent)) {
            return *found;
        }
    }
    throw std::logic_error("no allocation agent");
}

// Human players and natives are left alone; a human-controlled computer
// player without cities still traces its balances.
TEST_F(AllocationAgentTest, ControlAndTraces) {
    pilgrims->setAIControlled(false);
    City& city = cityOf(6, false);
    const Pools before = poolsOf(city);
    allocation->process();
    EXPECT_EQ(poolsOf(city), before);

    City& hive = found(6, 4, natives);
    natives->setAIControlled(true);
    const Pools nest = poolsOf(hive);
    allocationOf(*natives).process();
    EXPECT_EQ(poolsOf(hive), nest);

    auto* lonely = new tarsune::world::Player(*world, "Cy", "Pilgrims");
    world->getPlayerManager().add(lonely);
    lonely->setAIControlled(true);
    lonely->setHumanControlled(true);
    lonely->setFood(3);
    lonely->setMinerals(4);
    testing::internal::CaptureStdout();
    allocationOf(*lonely).process();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "food balance before: 3\nmineral balance before: 4\npopulation: 0\nfood requirements: 3\n"
              "mineral requirements: 4\nfight and build: 0.5\nfood balance after: 3\nmineral balance after: 4\n");
}

} // namespace
