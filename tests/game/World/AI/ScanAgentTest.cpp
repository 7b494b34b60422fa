/*
 * Checks where the scan agent sends satellites. Without a strike operation it searches unexplored
 * land; with one it looks for enemy cities out of sight. The tests fix what the player has
 * explored or sees, add operations, run process() once and read each operation's order and
 * territory. isSearchingUnexplored() tells which of the two searches was taken, and
 * getScanValues() what each territory is still worth.
 */
#include "game/World/AI/ScanAgent.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::Unit;

class ScanAgent : public tarsune::testing::FieldAgentTest {
protected:
    // Used to measure depth: a target that is unexplored and for which this is false lies at least
    // two steps from known ground.
    bool nextToExplored(const Territory& territory) const {
        for (const Territory* neighbor : territory.getNeighbors()) {
            if (computer->hasExploredTerritory(*neighbor)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ScanAgent, WithoutStrikesSatellitesGoDeepIntoTheUnknown) {
    exploreOnly(*computer, 4, 4, 10, 10);
    std::vector<Operation*> satellites;
    for (int i = 0; i < 3; ++i) {
        satellites.push_back(&addOperation("Scanner", *computer));
    }
    tarsune::world::ai::ScanAgent agent(computer->getAI());
    agent.process();
    EXPECT_TRUE(agent.isSearchingUnexplored());
    // Collects the targets by ID, so two satellites sent to one territory would leave fewer than
    // three entries.
    tarsune::world::SetByID<Territory> targets;
    for (Operation* satellite : satellites) {
        ASSERT_NE(satellite->getOrder(), nullptr);
        EXPECT_EQ(satellite->getOrder()->getName(), "Deploy");
        ASSERT_NE(satellite->getTerritory(), nullptr);
        EXPECT_FALSE(computer->hasExploredTerritory(*satellite->getTerritory()));
        EXPECT_FALSE(nextToExplored(*satellite->getTerritory()));
        // Deployed targets are spent.
        EXPECT_EQ(agent.getScanValues()[satellite->getTerritory()->getID()], 0.0);
        targets.insert(satellite->getTerritory());
    }
    EXPECT_EQ(targets.size(), 3u);
}

TEST_F(ScanAgent, WithAStrikeSatellitesLookForEnemyCitiesOutOfSight) {
    enterWar(*computer, *third);
    const struct {
        const char* name;
        bool city;
        bool sighted;
        bool deployed;
    } cases[] = {
        {"no enemy city", false, false, false},
        {"city out of sight", true, false, true},
        {"city in sight", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Operation& strike = addOperation("Warhead", *computer);
        Operation& satellite = addOperation("Scanner", *computer);
        // City and watcher are null where the row does not want them, and the cleanup below tests
        // for that.
        tarsune::world::City* city = c.city ? &addCity(15, 8, *third) : nullptr;
        Unit* watcher = c.sighted ? &idleUnit("Marine", 14, 8, *computer) : nullptr;
        // Sight is worked out again once the watcher stands next to the city and before the agent
        // runs, or the row would be judged by older sight.
        computer->setSightedTerritories();
        ASSERT_EQ(computer->hasSightedTerritory(at(15, 8)), c.sighted);
        tarsune::world::ai::ScanAgent agent(computer->getAI());
        agent.process();
        // Holding a strike settles the search even when no enemy city exists: the satellite is
        // then kept back and not spent on exploring.
        EXPECT_FALSE(agent.isSearchingUnexplored());
        EXPECT_EQ(satellite.getOrder() != nullptr, c.deployed);
        if (c.deployed) {
            EXPECT_EQ(satellite.getTerritory(), &at(15, 8));
        }
        // The strike is not the scan agent's.
        EXPECT_EQ(strike.getOrder(), nullptr);
        // Both operations go, deployed or not, so each row starts with one strike and one
        // satellite.
        world->getOperationManager().remove(strike.getID(), true);
        world->getOperationManager().remove(satellite.getID(), true);
        if (watcher != nullptr) {
            removeUnit(*watcher);
        }
        if (city != nullptr) {
            // The tile lets go of the city before the manager removes it, so it keeps no pointer
            // to a city that is gone.
            at(15, 8).setCity(nullptr);
            at(15, 8).setControllingCity(nullptr);
            world->getCityManager().remove(city->getID(), true);
        }
    }
}

TEST_F(ScanAgent, NoSatelliteNoScan) {
    exploreOnly(*computer, 4, 4, 10, 10);
    Operation& strike = addOperation("Warhead", *computer);
    // Another player's satellite is not a candidate of this player.
    Operation& foreign = addOperation("Scanner", *human);
    tarsune::world::ai::ScanAgent agent(computer->getAI());
    agent.process();
    EXPECT_EQ(strike.getOrder(), nullptr);
    EXPECT_EQ(foreign.getOrder(), nullptr);
    // Empty, not filled with zeros: without a satellite of its own the agent values no territory.
    EXPECT_TRUE(agent.getScanValues().empty());
}

} // namespace
