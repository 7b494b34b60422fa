/*
 * Runs the ExploreAgent on small maps and checks which tiles it values, which units it sends out
 * and where to. A test first shapes what the computer knows, by exploring only a rectangle or by
 * placing ruins on a map known throughout, then adds units, calls process() and reads the units'
 * orders and targets or the agent's values. Values below 0 attract and 0 means nothing to gain. A
 * unit that sets out uses up the value of its target, so tests that need to read the values use
 * damaged units, which plan no move.
 */
#include "game/World/AI/ExploreAgent.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/FactionManager.h"
#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Territory;
using tarsune::world::Unit;

class ExploreAgent : public tarsune::testing::FieldAgentTest {
protected:
    // Asks the neighbours only. Whether the tile itself is explored is not looked at, so a caller
    // has to check that separately.
    bool bordersUnexplored(const Territory& territory) const {
        for (const Territory* neighbor : territory.getNeighbors()) {
            if (!computer->hasExploredTerritory(*neighbor)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ExploreAgent, AtMostThreeUnitsSetOutOneForEachEdgeOfTheKnownMap) {
    // The rectangle is 7 by 7 tiles and clear of the map's borders, so its rim has unexplored
    // neighbours while (7, 7), where the units stand, has none.
    exploreOnly(*computer, 4, 4, 10, 10);
    std::vector<Unit*> units;
    for (int i = 0; i < 5; ++i) {
        units.push_back(&idleUnit("Marine", 7, 7, *computer));
    }
    tarsune::world::ai::ExploreAgent agent(computer->getAI());
    agent.process();
    tarsune::world::SetByID<Territory> targets;
    unsigned int exploring = 0;
    for (Unit* unit : units) {
        // Which three of the five set out is left open; units without an order are just not
        // counted.
        if (unit->getOrder() == nullptr) {
            continue;
        }
        ++exploring;
        EXPECT_EQ(orderOf(*unit), "Move");
        ASSERT_NE(unit->getTarget(), nullptr);
        EXPECT_TRUE(computer->hasExploredTerritory(*unit->getTarget()));
        EXPECT_TRUE(bordersUnexplored(*unit->getTarget())) << targetOf(*unit);
        // Efficiencies share the sign of the values: below 0 the move is worth making.
        EXPECT_LT(unit->getMoveEfficiency(), 0.0);
        targets.insert(unit->getTarget());
    }
    // Five units were ready, so 3 is a limit and not a lack of units. The set of targets would be
    // smaller than 3 if two units shared one.
    EXPECT_EQ(exploring, 3u);
    EXPECT_EQ(targets.size(), 3u);
    // Each target took its one unit.
    for (double value : agent.getExplorationValues()) {
        EXPECT_EQ(value, 0.0);
    }
}

TEST_F(ExploreAgent, RuinsRankFirstAndTheCentreItselfAboveAll) {
    exploreOnly(*computer, 4, 4, 10, 10);
    // Damaged units plan no move, so the values stay to be read.
    Unit& scout = idleUnit("Marine", 7, 7, *computer);
    scout.setHealth(0.75);
    at(6, 6).setFeatures({&world->getFeatureManager().get("Ruin")});
    at(9, 9).setFeatures({&world->getFeatureManager().get("SunkenRuin")});
    tarsune::world::ai::ExploreAgent agent(computer->getAI());
    agent.process();
    EXPECT_EQ(scout.getOrder(), nullptr);
    const std::vector<double>& values = agent.getExplorationValues();
    // Inside the known land, without unexplored neighbours: the ruin's value.
    EXPECT_EQ(values[at(6, 6).getID()], -100.0);
    EXPECT_EQ(values[at(9, 9).getID()], -100.0);
    // The two ruins take two of the three places for targets, which leaves one for the rest of the
    // map.
    unsigned int targets = 0;
    for (double value : values) {
        targets += value < 0.0 ? 1 : 0;
    }
    EXPECT_EQ(targets, 3u);

    // All units on an edge tile: it is the centre, worth minus infinity.
    scout.setTerritory(&at(4, 7));
    agent.process();
    // isinf() holds for both signs, so the next check is needed to show that the value attracts.
    EXPECT_TRUE(std::isinf(agent.getExplorationValues()[at(4, 7).getID()]));
    EXPECT_LT(agent.getExplorationValues()[at(4, 7).getID()], 0.0);
}

// A map wide enough for targets more than sixteen tiles away.
class ExploreAgentFar : public ExploreAgent {
protected:
    // SetUp() calls this on the finished object, so the world is loaded in this size. The default
    // of 16 rows would have no tile (22, 20) for the "far" case.
    std::string dimension() const override { return "40 30"; }
};

TEST_F(ExploreAgentFar, OnlyHealthyIdleUnitsWithinSixteenTilesExplore) {
    // Everything is explored; a single ruin is the one target.
    const struct {
        // The name does more than label the case: "far" also switches on the distance check in the
        // loop.
        const char* name;
        int x, y;
        double health;
        bool ordered;
        bool explores;
    } cases[] = {
        {"near", 6, 5, 1.0, false, true},
        {"far", 22, 20, 1.0, false, false},
        {"damaged", 6, 5, 0.75, false, false},
        {"busy", 6, 5, 1.0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Territory& ruin = at(c.x, c.y);
        ruin.setFeatures({&world->getFeatureManager().get("Ruin")});
        Unit& unit = idleUnit("Marine", 2, 2, *computer);
        unit.setHealth(c.health);
        if (c.ordered) {
            // The order is given before the agent runs and has to be there unchanged afterwards.
            unit.setOrderByName("Attack", true);
        }
        if (std::string(c.name) == "far") {
            // Makes sure the case tests the limit of sixteen tiles and does not rest on the
            // coordinates alone.
            ASSERT_GT(world->getTileDistance(*unit.getTerritory(), ruin), 16u);
        }
        tarsune::world::ai::ExploreAgent agent(computer->getAI());
        agent.process();
        EXPECT_EQ(unit.getTarget() == &ruin, c.explores);
        EXPECT_EQ(orderOf(unit), c.explores ? "Move" : (c.ordered ? "Attack" : ""));
        // Unit and ruin both go before the next case; a ruin left behind would be a second target
        // there.
        removeUnit(unit);
        ruin.setFeatures({});
    }
}

TEST_F(ExploreAgent, NativesAndTransportsDoNotExplore) {
    exploreOnly(*computer, 4, 4, 10, 10);
    Unit& boat = idleUnit("Transport", 7, 7, *computer);
    tarsune::world::ai::ExploreAgent agent(computer->getAI());
    agent.process();
    EXPECT_EQ(boat.getOrder(), nullptr);

    computer->setFaction(&world->getFactionManager().get("Aliens"));
    // A Marine does explore for the computer in the first test, so here its missing order must
    // come from the owner being native.
    ASSERT_TRUE(computer->isNative());
    Unit& marine = idleUnit("Marine", 7, 7, *computer);
    agent.process();
    EXPECT_EQ(marine.getOrder(), nullptr);
}

TEST_F(ExploreAgent, UnitsExploreOnlyWhereTheirFieldLetsThem) {
    // Two ruins, one on land and one sunken at sea; everything else known.
    at(10, 5).setLand(false);
    at(10, 5).setFeatures({&world->getFeatureManager().get("SunkenRuin")});
    at(6, 9).setFeatures({&world->getFeatureManager().get("Ruin")});
    at(11, 5).setLand(false);
    Unit& marine = idleUnit("Marine", 8, 7, *computer);
    // The tile next to the sunken ruin was made water too, so the skiff and the transport start on
    // water, one tile from that ruin.
    Unit& skiff = idleUnit("Skiff", 11, 5, *computer);
    Unit& boat = idleUnit("Transport", 11, 5, *computer);
    // Damaged, so that planning leaves the values to be read.
    for (Unit* unit : {&marine, &skiff, &boat}) {
        unit->setHealth(0.5);
    }
    tarsune::world::ai::ExploreAgent agent(computer->getAI());
    // Set explicitly, as the marine's 0 for the sea tile below is meant for a player whose land
    // units cannot travel on water.
    computer->setTravelOnWater(false);
    agent.process();
    // Both ruins are worth the same, so a 0 from evaluateMove() below comes from the unit and not
    // from the tile.
    ASSERT_EQ(agent.getExplorationValues()[at(10, 5).getID()], -100.0);
    ASSERT_EQ(agent.getExplorationValues()[at(6, 9).getID()], -100.0);
    // evaluateMove() still rates a move for a unit at half health; the health limit takes effect
    // in process().
    EXPECT_LT(agent.evaluateMove(marine, at(6, 9)), 0.0);
    EXPECT_EQ(agent.evaluateMove(marine, at(10, 5)), 0.0);
    EXPECT_LT(agent.evaluateMove(skiff, at(10, 5)), 0.0);
    EXPECT_EQ(agent.evaluateMove(skiff, at(6, 9)), 0.0);
    // A transport sails where a skiff would, but explores nothing.
    EXPECT_EQ(agent.evaluateMove(boat, at(10, 5)), 0.0);
}

} // namespace
