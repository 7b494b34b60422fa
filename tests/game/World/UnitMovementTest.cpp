/*
 * Checks on a small map how far units may roam, what they may enter, how a carrying pair shares
 * its values, which way units face and how far they see. The fixture gives each test its own 24 by
 * 16 world; a test adds units by type name at coordinates, changes them through setters and reads
 * the derived answers back. The expected numbers therefore hang on the unit types and parameters
 * that this world loads. Where rows of cases run in a loop, a trace names the row that failed.
 */
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/PathTesting.h"

namespace {

using tarsune::world::Territory;
using tarsune::world::Unit;

class UnitMovementTest : public tarsune::testing::PathTest {
protected:
    void SetUp() override {
        PathTest::SetUp();
        // The tests lean on this size: column 23 borders column 0, and a sight of four tiles from
        // (10, 8) stays clear of the top and bottom rows.
        loadPathWorld("24 16");
    }
};

TEST_F(UnitMovementTest, LeashRangeGrowsWithTurnAndAggression) {
    const struct {
        unsigned int aggression;
        unsigned int turn;
        unsigned int range;
    } cases[] = {
        {2, 1, 3}, {2, 50, 3}, {2, 75, 4}, {2, 100, 6}, {2, 150, 12}, {4, 1, 3}, {4, 50, 6}, {0, 100, 3},
    };
    // One unit serves all rows, because the range follows the parameters in force when it is asked
    // for, not those at the unit's creation. At turn 50 the same crawler gets 3 under aggression 2
    // and 6 under aggression 4.
    Unit& crawler = addUnit("Crawler", 5, 5, *human);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.aggression) + " at turn " + std::to_string(c.turn));
        world->getParameters().setAlienAggression(c.aggression);
        world->getParameters().setTurn(c.turn);
        EXPECT_EQ(crawler.getLeashRange(), c.range);
    }
}

TEST_F(UnitMovementTest, OnlyNativeUnitsWithAHomeAreLeashed) {
    world->getParameters().setAlienAggression(2);
    world->getParameters().setTurn(1);
    Unit& crawler = addUnit("Crawler", 5, 5, *human);
    // A unit of a player who is not native goes anywhere.
    EXPECT_TRUE(crawler.hasLeashToTerritory(at(15, 5)));
    // The tile asked about lies 10 columns from this home, well past the range of 3 that
    // aggression 2 gives at turn 1. A home alone thus does not hold back a unit of this owner.
    crawler.setHome(&at(5, 5));
    EXPECT_TRUE(crawler.hasLeashToTerritory(at(15, 5)));
}

TEST_F(UnitMovementTest, EnteringFollowsFieldAndTerrain) {
    at(3, 3).setLand(false);
    // This feature is what sets (4, 4) apart from (5, 5) for the crawler, which may enter the
    // first and not the second.
    setFeature(4, 4, "Grassland");
    Unit& rover = addUnit("Rover", 2, 2, *human);
    Unit& skiff = addUnit("Skiff", 3, 3, *human);
    Unit& glider = addUnit("Glider", 2, 2, *human);
    Unit& crawler = addUnit("Crawler", 2, 2, *human);
    const struct {
        Unit* unit;
        int x, y;
        bool enters;
    } cases[] = {
        {&rover, 5, 5, true},    {&rover, 3, 3, false},  {&skiff, 3, 3, true},   {&skiff, 5, 5, false},
        {&glider, 3, 3, true},   {&glider, 5, 5, true},  {&crawler, 4, 4, true}, {&crawler, 5, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit->getType()->getName() + " to " + at(c.x, c.y).getCoordinatesString());
        EXPECT_EQ(c.unit->canEnterTerritory(at(c.x, c.y)), c.enters);
    }
    // Another player's unit that is not an ally keeps others out.
    addUnit("Rover", 6, 6, *computer);
    EXPECT_FALSE(rover.canEnterTerritory(at(6, 6)));
    // The empty tile next door is the control: it shows that the refusal comes from the occupant.
    EXPECT_TRUE(rover.canEnterTerritory(at(7, 6)));
}

TEST_F(UnitMovementTest, TransportAndFreightShareHealthAndExperience) {
    Unit& transport = addUnit("Transport", 4, 4, *human);
    Unit& rover = addUnit("Rover", 4, 4, *human);
    rover.setHealth(0.4);
    rover.setExperience(5.0);
    // Linking from the transport's side also sets the rover's transport, and the pair takes the
    // rover's 0.4 and 5.0, which is why those are set beforehand.
    transport.setFreight(&rover);
    EXPECT_EQ(rover.getTransport(), &transport);
    EXPECT_EQ(transport.getName(), "Rover Transport");
    EXPECT_DOUBLE_EQ(transport.getHealth(), 0.4);
    EXPECT_DOUBLE_EQ(transport.getExperience(), 5.0);
    // A carried unit has no movement of its own.
    rover.resetMovement();
    EXPECT_DOUBLE_EQ(rover.getMovement(), 0.0);
    transport.resetMovement();
    EXPECT_DOUBLE_EQ(transport.getMovement(), 4.0);
    // The freight moves with its transport.
    transport.setTerritory(&at(5, 4));
    EXPECT_EQ(rover.getTerritory(), &at(5, 4));
    EXPECT_EQ(transport.getPreviousTerritory(), &at(4, 4));
    // Leaving, the freight takes over what the pair has become.
    transport.setHealth(0.25);
    rover.setTransport(nullptr);
    EXPECT_DOUBLE_EQ(rover.getHealth(), 0.25);
    EXPECT_EQ(rover.getTransport(), nullptr);
    transport.setFreight(nullptr);
    EXPECT_EQ(transport.getFreight(), nullptr);
}

TEST_F(UnitMovementTest, FacingFollowsOpponentThenLastStep) {
    Unit& rover = addUnit("Rover", 4, 4, *human);
    const orvek::core::Vector fixed = rover.getFacing();
    EXPECT_NEAR(fixed.getX(), 1.0f / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(fixed.getY(), -1.0f / std::sqrt(2.0f), 1e-5);
    // Across the map's edge the unit faces the near way round.
    Unit& other = addUnit("Rover", 0, 4, *computer);
    // On a map 24 wide, column 0 is 23 steps back or one step on from column 23, so the expected x
    // is +1 and not -1.
    rover.setTerritory(&at(23, 4));
    rover.setOpponent(&other);
    const orvek::core::Vector towardOpponent = rover.getFacing();
    EXPECT_NEAR(towardOpponent.getX(), 1.0f, 1e-5);
    EXPECT_NEAR(towardOpponent.getY(), 0.0f, 1e-5);
    // Moving clears the opponent.
    rover.setTerritory(&at(22, 4));
    EXPECT_EQ(rover.getOpponent(), nullptr);
    EXPECT_EQ(rover.getOpponentTerritory(), nullptr);
}

// On six-sided tiles a range r covers 1 + 3r(r + 1) tiles: 19 for a range of 2 and 61 for 4.
TEST_F(UnitMovementTest, SightReachesAtMostFourTiles) {
    const struct {
        const char* unitType;
        unsigned int farthest;
        std::size_t tiles;
    } cases[] = {
        {"Rover", 2, 19},
        {"Glider", 4, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        Unit& unit = addUnit(c.unitType, 10, 8, *human);
        tarsune::world::SetByID<Territory> sighted;
        tarsune::world::SetByID<Territory> explored;
        unit.buildSightedAndExploredTerritories(sighted, explored);
        EXPECT_EQ(sighted.size(), c.tiles);
        EXPECT_EQ(explored.size(), c.tiles);
        unsigned int farthest = 0;
        for (const Territory* territory : explored) {
            farthest = std::max(farthest, world->getTileDistance(at(10, 8), *territory));
        }
        EXPECT_EQ(farthest, c.farthest);
        // Taken away so that the next case looks out from a tile without this unit on it.
        world->getUnitManager().remove(unit.getID(), true);
    }
}

} // namespace
