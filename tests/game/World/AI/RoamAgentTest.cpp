/*
 * Checks which idle units wander, how far they go and which tiles they avoid. Each test shapes the
 * ground around (8, 8) with fungus or foreign control, runs the agent for the whole player or for
 * one unit, and reads the order and target. The choice is partly random, so the tests check limits
 * and frequencies, not one exact tile.
 */
#include "game/World/AI/RoamAgent.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Territory;
using tarsune::world::Unit;

class RoamAgent : public tarsune::testing::FieldAgentTest {
protected:
    // Covers the centre and its neighbours up to the range, replacing whatever features the
    // neighbours had.
    void fungusAround(int x, int y, unsigned int range) {
        setFeature(x, y, "Fungus");
        for (Territory* territory : at(x, y).getNeighborsInRange(range)) {
            territory->setFeatures({&world->getFeatureManager().get("Fungus")});
        }
    }
};

TEST_F(RoamAgent, IdleFightingUnitsWanderWithinTwoTiles) {
    const struct {
        const char* name;
        const char* type;
        double health;
        const char* order;
        bool fungus;
        bool roams;
    } cases[] = {
        {"healthy", "Marine", 1.0, "", false, true},
        {"busy", "Marine", 1.0, "Attack", false, false},
        {"civilian", "Settler", 1.0, "", false, false},
        // Damaged: stays where it can heal, leaves where it cannot.
        {"healing", "Marine", 0.5, "", false, false},
        {"on fungus", "Marine", 0.5, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fungus) {
            setFeature(8, 8, "Fungus");
        }
        Unit& unit = idleUnit(c.type, 8, 8, *computer);
        unit.setHealth(c.health);
        unit.setOrderByName(c.order, true);
        // Order and target are set to known values before the run, so a unit that does not roam
        // can be recognised by both being unchanged.
        unit.setTarget(&at(8, 8), true);
        tarsune::world::ai::RoamAgent agent(computer->getAI());
        agent.process();
        if (c.roams) {
            EXPECT_EQ(orderOf(unit), "Move");
            ASSERT_NE(unit.getTarget(), nullptr);
            EXPECT_LE(world->getTileDistance(at(8, 8), *unit.getTarget()), 2u);
            EXPECT_FALSE(unit.getTarget()->hasFeature("Fungus"));
        } else {
            EXPECT_EQ(orderOf(unit), c.order);
            EXPECT_EQ(unit.getTarget(), &at(8, 8));
        }
        removeUnit(unit);
        // Takes the fungus away again; otherwise a later damaged unit would find itself unable to
        // heal here.
        at(8, 8).setFeatures({});
    }
}

TEST_F(RoamAgent, NoPlaceToGoGivesNoOrder) {
    // Nowhere within two tiles can the unit heal.
    fungusAround(8, 8, 2);
    Unit& unit = idleUnit("Marine", 8, 8, *computer);
    tarsune::world::ai::RoamAgent agent(computer->getAI());
    // The unit's own tile carries fungus too, so no candidate is left, and the result is no order
    // at all, not a move to where it stands.
    agent.process(unit);
    EXPECT_EQ(unit.getOrder(), nullptr);
    // Another player's units are left alone by the run.
    at(3, 3).setFeatures({});
    Unit& other = idleUnit("Marine", 3, 3, *human);
    agent.process();
    EXPECT_EQ(other.getOrder(), nullptr);
}

TEST_F(RoamAgent, LandOfOtherPlayersIsRarelyChosen) {
    enterWar(*computer, *third);
    // Every place but the unit's own tile belongs to an enemy city.
    tarsune::world::City& city = addCity(14, 8, *third);
    for (Territory* territory : at(8, 8).getNeighborsNearby()) {
        territory->setControllingCity(&city);
    }
    Unit& unit = idleUnit("Marine", 8, 8, *computer);
    tarsune::world::ai::RoamAgent agent(computer->getAI());
    // Two tiles around make 6 + 12 = 18 neighbours, 19 places with the unit's own. An even draw
    // would stay about 50 / 19, or 2 to 3 times; the test asks for 45 and leaves five rounds for
    // the rare foreign pick.
    unsigned int stays = 0;
    for (int round = 0; round < 50; ++round) {
        // Cleared each round, because a unit that still has an order counts as busy and the target
        // must come from this round.
        unit.setOrder(nullptr, true);
        unit.setTarget(nullptr, true);
        agent.process(unit);
        // Staying is also a "Move", with the own tile as target.
        ASSERT_EQ(orderOf(unit), "Move");
        stays += unit.getTarget() == &at(8, 8) ? 1 : 0;
    }
    // Without the reduction the own tile would win one round in nineteen.
    EXPECT_GE(stays, 45u);
}

} // namespace
