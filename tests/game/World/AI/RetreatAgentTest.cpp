/*
 * Checks when a unit falls back to a city of its own: when badly damaged, when a civilian or
 * transport has hostile power nearby, and, for a human player, only if the unit is automated. The
 * threat field is prepared before each run, either by hand or by the threat agent working on a
 * real enemy. The retreat agent then runs, and the tests read the unit's order and target.
 */
#include "game/World/AI/RetreatAgent.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Unit;
using tarsune::world::ai::NEARBY;

// The fixture has the same name as the agent it tests, so the test bodies must write the agent's
// name with its full namespace.
class RetreatAgent : public tarsune::testing::FieldAgentTest {};

TEST_F(RetreatAgent, DamagedUnitsAndThreatenedCiviliansFallBackToACity) {
    tarsune::world::City& home = addCity(4, 8, *computer);
    const struct {
        const char* name;
        const char* type;
        double health;
        double nearbyThreat;
        bool retreats;
    } cases[] = {
        {"damaged", "Marine", 0.32, 0.0, true},
        {"at the limit", "Marine", 0.33, 0.0, false},
        {"healthy", "Marine", 1.0, 0.0, false},
        // Hostile power within two tiles sends civilians and transports
        // home at full health, but not fighting units.
        {"civilian under threat", "Settler", 1.0, 2.0, true},
        {"civilian in peace", "Settler", 1.0, 0.0, false},
        {"transport under threat", "Transport", 1.0, 2.0, true},
        {"fighter under threat", "Marine", 1.0, 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps the 2.0 of one row out of the next. The power is then set for the
        // unit's own tile alone.
        clearThreats(*computer)[at(9, 8).getID()].totalPower[NEARBY] = c.nearbyThreat;
        // A transport waits at sea, on a channel to the city.
        const bool sea = std::string(c.type) == "Transport";
        // The strip between the city at x = 4 and the unit at x = 9 is set in every round, because
        // the fighter after the transport needs its land back.
        for (int x = 5; x <= 9; ++x) {
            at(x, 8).setLand(!sea);
        }
        Unit& unit = idleUnit(c.type, 9, 8, *computer);
        unit.setHealth(c.health);
        tarsune::world::ai::RetreatAgent agent(computer->getAI());
        agent.process();
        EXPECT_EQ(orderOf(unit), c.retreats ? "Move" : "");
        // A unit that stays has no order and its own tile as target.
        EXPECT_EQ(unit.getTarget(), c.retreats ? home.getTerritory() : &at(9, 8));
        // Leaves the next row with a single unit to process.
        removeUnit(unit);
    }
}

TEST_F(RetreatAgent, WithoutACityToReachTheUnitStaysAndInACityItHolds) {
    clearThreats(*computer);
    Unit& lost = idleUnit("Marine", 9, 8, *computer);
    lost.setHealth(0.1);
    tarsune::world::ai::RetreatAgent agent(computer->getAI());
    // Called twice on the same damaged unit; only the city founded under it in between changes the
    // outcome.
    agent.processUnit(lost);
    EXPECT_EQ(lost.getOrder(), nullptr);
    // In an own city the unit is told to move there, that is, to stay.
    tarsune::world::City& city = addCity(9, 8, *computer);
    agent.processUnit(lost);
    EXPECT_EQ(orderOf(lost), "Move");
    EXPECT_EQ(lost.getTarget(), city.getTerritory());
    EXPECT_EQ(lost.getTerritory(), city.getTerritory());
}

TEST_F(RetreatAgent, AHumansUnitsRetreatOnlyWhenAutomated) {
    clearThreats(*human);
    tarsune::world::City& city = addCity(4, 8, *human);
    Unit& own = idleUnit("Marine", 9, 8, *human);
    own.setHealth(0.1);
    Unit& automated = idleUnit("Marine", 9, 8, *human);
    automated.setHealth(0.1);
    // Both units share tile and health, so this flag alone decides which one retreats.
    automated.setAutomatized(true);
    tarsune::world::ai::RetreatAgent& agent = human->getAI().getRetreatAgent();
    EXPECT_TRUE(agent.isAppliedToHumans());
    agent.process();
    EXPECT_EQ(own.getOrder(), nullptr);
    EXPECT_EQ(orderOf(automated), "Move");
    EXPECT_EQ(automated.getTarget(), city.getTerritory());
}

TEST_F(RetreatAgent, CiviliansFleeEnemiesWithinTwoTilesOfTheThreatField) {
    tarsune::world::City& city = addCity(4, 8, *computer);
    enterWar(*computer, *third);
    const struct {
        int enemyX;
        bool retreats;
    } cases[] = {{11, true}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemyX);
        Unit& enemy = idleUnit("Marine", c.enemyX, 8, *third);
        Unit& settler = idleUnit("Settler", 9, 8, *computer);
        // Ties the columns to distances: x = 11 is two tiles away, x = 12 is three and already out
        // of reach.
        ASSERT_EQ(world->getTileDistance(at(9, 8), at(c.enemyX, 8)), static_cast<unsigned int>(c.enemyX - 9));
        // The threat agent goes first, since the retreat agent reads the field it fills; the other
        // way round the settler would be judged by the previous round's enemy.
        computer->getAI().getThreatAgent().process();
        computer->getAI().getRetreatAgent().process();
        EXPECT_EQ(settler.getTarget(), c.retreats ? city.getTerritory() : &at(9, 8));
        removeUnit(settler);
        removeUnit(enemy);
    }
}

} // namespace
