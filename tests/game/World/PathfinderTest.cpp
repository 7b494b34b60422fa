/*
 * Runs route searches on a generated map and checks the territories, costs and turn counts stored
 * in the resulting nodes, then tests the search's open list alone on bare nodes. A search test
 * shapes the terrain first, enters units into the world, asks the owning player's pathfinder for a
 * path, distance or movement area, and reads the nodes the result points to. Those nodes belong to
 * the pathfinder and carry parent links, so results are pointers rather than copies. Explored
 * territories, travel on water and the threat field are set per player, which is why several tests
 * run one route for both the human and the computer player.
 */
#include "game/World/Pathfinder.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"

#include "game/World/AI/Threat.h"
#include "tests/game/World/PathTesting.h"

namespace {

using tarsune::world::Pathfinder;
using tarsune::world::Territory;
using tarsune::world::Unit;

class PathfinderTest : public tarsune::testing::PathTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because loading the world writes content files and
        // fills the language through the base fixture.
        PathTest::SetUp();
        // 24 columns by 16 rows. Columns wrap, so (23, y) borders (0, y), and no two tiles of a
        // row are more than 12 steps apart.
        loadPathWorld("24 16");
    }

    void makeWater(int x, int y) { at(x, y).setLand(false); }

    Pathfinder& humanPaths() { return human->getPathfinder(); }
};

// Each row is one search on otherwise featureless land. Turns count from 0 for the current turn,
// and a new turn starts only when a step is due and no movement is left. A Rover with 2 points
// going three tiles spends both in turn 0, then begins turn 1 with 2 and ends with 1 left.
TEST_F(PathfinderTest, RoutesPayStepCostsAndCountTurnBoundaries) {
    const struct {
        const char* name;
        const char* unitType; // null: no unit
        double movement;      // below 0: the unit's full movement
        int fromX, fromY, toX, toY;
        std::vector<std::pair<int, int>> hills;
        std::vector<std::string> route;
        unsigned int turns;
        // Sum of the points really paid, which can be less than the terrain asks. With 1 point
        // left, hills of cost 2 add 1; the next flat step opens a new turn and adds 1 more, giving
        // 2.0 in the fourth row.
        float movementCost;
        // Points remaining on the target tile, after any refill at a turn boundary on the way.
        float movementLeft;
    } cases[] = {
        {"no unit: one point and one turn per step", nullptr, -1, 2, 4, 5, 4, {},
         {"(2, 4)", "(3, 4)", "(4, 4)", "(5, 4)"}, 2, 3.0f, 0.0f},
        {"two points: the third step starts a new turn", "Rover", -1, 2, 4, 5, 4, {},
         {"(2, 4)", "(3, 4)", "(4, 4)", "(5, 4)"}, 1, 3.0f, 1.0f},
        {"one point left pays one for hills of cost 2", "Rover", 1.0, 2, 4, 3, 4, {{3, 4}},
         {"(2, 4)", "(3, 4)"}, 0, 1.0f, 0.0f},
        {"after the hills a new turn with full movement", "Rover", 1.0, 2, 4, 4, 4, {{3, 4}},
         {"(2, 4)", "(3, 4)", "(4, 4)"}, 1, 2.0f, 1.0f},
        {"full movement pays the hills in full", "Rover", -1, 2, 4, 3, 4, {{3, 4}}, {"(2, 4)", "(3, 4)"}, 0,
         2.0f, 0.0f},
        {"half a point left still makes the step", "Rover", 0.5, 2, 4, 3, 4, {{3, 4}}, {"(2, 4)", "(3, 4)"}, 0,
         0.5f, 0.0f},
        {"an aircraft pays one per step over hills", "Glider", -1, 2, 4, 4, 4, {{3, 4}},
         {"(2, 4)", "(3, 4)", "(4, 4)"}, 0, 2.0f, 3.0f},
        {"east across the map's edge", "Rover", -1, 23, 4, 1, 4, {}, {"(23, 4)", "(0, 4)", "(1, 4)"}, 0, 2.0f,
         0.0f},
        {"west across the map's edge", "Rover", -1, 0, 6, 22, 6, {}, {"(0, 6)", "(23, 6)", "(22, 6)"}, 0, 2.0f,
         0.0f},
        {"a route to its own start is the start alone", "Rover", -1, 7, 7, 7, 7, {}, {"(7, 7)"}, 0, 0.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            // Hills set by an earlier row would otherwise stay on the map and change this row's
            // costs.
            territory->setFeatures({});
        }
        for (const auto& [x, y] : c.hills) {
            setFeature(x, y, "Hills");
        }
        Unit* unit = nullptr;
        if (c.unitType != nullptr) {
            unit = &addUnit(c.unitType, c.fromX, c.fromY, *human);
            // A negative value leaves the unit the movement it was created with. Zero would be set
            // as a real value.
            if (c.movement >= 0) {
                unit->setMovement(c.movement);
            }
        }
        // A last argument of 0 means no length limit, so the search runs until it reaches the
        // target or has no open tile left.
        const Pathfinder::Path path = humanPaths().getPath(at(c.fromX, c.fromY), at(c.toX, c.toY), unit, 0);
        EXPECT_EQ(tilesOf(path), c.route);
        // Stops here on an empty path, since the front and back reads below need at least one
        // node.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front()->parent, nullptr);
        EXPECT_EQ(path.back()->turns, c.turns);
        EXPECT_FLOAT_EQ(path.back()->movementCost, c.movementCost);
        EXPECT_FLOAT_EQ(path.back()->movementLeft, c.movementLeft);
        for (std::size_t i = 1; i < path.size(); ++i) {
            // The path runs from start to target while the links run backwards, each node pointing
            // to the one before it and the start to nothing.
            EXPECT_EQ(path[i]->parent, path[i - 1]);
        }
        if (unit != nullptr) {
            world->getUnitManager().remove(unit->getID(), true);
        }
    }
}

TEST_F(PathfinderTest, EmbarkingAndGoingAshoreTakeAllMovementLeft) {
    // Two columns of sea all round the planet.
    for (int y = 0; y < 16; ++y) {
        // Full columns leave no gap to walk through. Two of them give the route one step of each
        // kind: land to sea, sea to sea, and sea to land.
        makeWater(3, y);
        makeWater(4, y);
    }
    Unit& rover = addUnit("Rover", 2, 4, *human);
    // Without travel on water no route leads onto the sea.
    EXPECT_TRUE(humanPaths().getPath(at(2, 4), at(3, 4), &rover, 0).empty());
    // -1 stands for no route. 0 could not, as it is the distance from a tile to itself.
    EXPECT_EQ(humanPaths().getDistance(at(2, 4), at(3, 4), &rover), -1);

    human->setTravelOnWater(true);
    // 1.5 differs from both the flat step cost of 1 and the Rover's full 2, so an embarking cost
    // of 1.5 can only be the movement left.
    rover.setMovement(1.5);
    Pathfinder::Path path = humanPaths().getPath(at(2, 4), at(5, 4), &rover, 0);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front()->territory, &at(2, 4));
    EXPECT_EQ(path.back()->territory, &at(5, 4));
    EXPECT_TRUE(path[1]->territory->isWater());
    EXPECT_TRUE(path[2]->territory->isWater());
    // Embarking pays the 1.5 points left.
    EXPECT_FLOAT_EQ(path[1]->movementCost, 1.5f);
    EXPECT_FLOAT_EQ(path[1]->movementLeft, 0.0f);
    // At sea the next turn brings the transport's 4 points; one step of water.
    EXPECT_EQ(path[2]->turns, 1u);
    // 1.5 paid for embarking plus 1 for the sea step. The transport's 4 points less that step
    // leave 3.
    EXPECT_FLOAT_EQ(path[2]->movementCost, 2.5f);
    EXPECT_FLOAT_EQ(path[2]->movementLeft, 3.0f);
    // Going ashore pays all 3 left.
    EXPECT_FLOAT_EQ(path[3]->movementCost, 5.5f);
    EXPECT_FLOAT_EQ(path[3]->movementLeft, 0.0f);
    // Landing uses up turn 1 but does not open turn 2; that would happen on the next step.
    EXPECT_EQ(path[3]->turns, 1u);
}

TEST_F(PathfinderTest, WaterUnitsStayAtSeaUnlessTheyCarryFreight) {
    for (int x = 0; x < 24; ++x) {
        // A whole row of water, so the boats can travel along it while the land rows on both sides
        // serve as coast.
        makeWater(x, 4);
    }
    Unit& skiff = addUnit("Skiff", 2, 4, *human);
    EXPECT_EQ(tilesOf(humanPaths().getPath(at(2, 4), at(6, 4), &skiff, 0)).size(), 5u);
    // The coast is closed to an empty boat: no city to harbour in.
    EXPECT_TRUE(humanPaths().getPath(at(2, 4), at(2, 5), &skiff, 0).empty());
    Unit& transport = addUnit("Transport", 8, 4, *human);
    // The counterpart to the loaded trip below: same unit, same two tiles, and only the freight
    // differs.
    EXPECT_TRUE(humanPaths().getPath(at(8, 4), at(8, 5), &transport, 0).empty());
    Unit& rover = addUnit("Rover", 8, 4, *human);
    transport.setFreight(&rover);
    const Pathfinder::Path path = humanPaths().getPath(at(8, 4), at(8, 5), &transport, 0);
    ASSERT_EQ(path.size(), 2u);
    // Setting the freight down takes all of the transport's movement.
    EXPECT_FLOAT_EQ(path[1]->movementCost, 4.0f);
    transport.setFreight(nullptr);
}

TEST_F(PathfinderTest, ClosedTerritoriesAreWalkedAroundOrEndTheSearch) {
    // Two water rings around the map cut a strip of land from the rest.
    for (int y = 0; y < 16; ++y) {
        // The rover can use columns 19 to 23 and 0 to 5, joined across the map's edge. Westward
        // from column 3 it takes 3 steps to column 0, then 5 more to reach column 19, which makes
        // the 8 expected below.
        makeWater(6, y);
        makeWater(18, y);
    }
    Unit& rover = addUnit("Rover", 3, 4, *human);
    // No limit here, so the search uses up the whole strip and reports no route instead of a
    // partial one.
    EXPECT_TRUE(humanPaths().getPath(at(3, 4), at(9, 4), &rover, 0).empty());
    // With the length limit the search ends on the far side of the strip,
    // eight tiles away, and counts the steps to there.
    EXPECT_EQ(humanPaths().getDistance(at(3, 4), at(9, 4), &rover), 8);
    // Without a unit every step is open.
    EXPECT_EQ(humanPaths().getPath(at(3, 4), at(9, 4), nullptr, 0).size(), 7u);
    // A unit shut in by water has no route at all.
    for (Territory* neighbor : at(2, 10).getNeighbors()) {
        neighbor->setLand(false);
    }
    Unit& islander = addUnit("Rover", 2, 10, *human);
    // The target is only two tiles off, well inside the length limit, so no partial route can
    // stand in for the missing one and the result is -1.
    EXPECT_EQ(humanPaths().getDistance(at(2, 10), at(4, 10), &islander), -1);
    // The estimate passes -1 on as well; it does not fall back to a figure based on tile distance.
    EXPECT_EQ(humanPaths().getEstimatedDistance(at(2, 10), at(4, 10), &islander), -1);

    // A crawler may only enter grassland.
    Unit& crawler = addUnit("Crawler", 2, 8, *human);
    EXPECT_TRUE(humanPaths().getPath(at(2, 8), at(3, 8), &crawler, 0).empty());
    // Only the tile being entered is given the feature, as the restriction is tested on the step's
    // destination.
    setFeature(3, 8, "Grassland");
    EXPECT_EQ(humanPaths().getPath(at(2, 8), at(3, 8), &crawler, 0).size(), 2u);
}

TEST_F(PathfinderTest, HumanPlayersRouteOnlyThroughExploredTerritories) {
    std::set<unsigned int> explored;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        // Comparing addresses works because the lookup returns a reference to the world's own
        // territory object.
        if (territory != &at(3, 4)) {
            explored.insert(territory->getID());
        }
    }
    for (tarsune::world::Player* player : {human, computer}) {
        // Replaces the fully explored set from the fixture, for both players, so that any
        // difference in their routes comes from who controls them.
        player->setExploredTerritoriesByID(explored);
    }
    Unit& mine = addUnit("Rover", 2, 4, *human);
    Unit& theirs = addUnit("Rover", 2, 4, *computer);
    // The human's route bends around the unknown tile; the computer's does not.
    EXPECT_EQ(humanPaths().getPath(at(2, 4), at(4, 4), &mine, 0).size(), 4u);
    // Three tiles means straight through (3, 4). Going around it takes four, as the human's route
    // shows.
    EXPECT_EQ(computer->getPathfinder().getPath(at(2, 4), at(4, 4), &theirs, 0).size(), 3u);
    // An unknown target has no route for anyone.
    EXPECT_TRUE(humanPaths().getPath(at(2, 4), at(3, 4), &mine, 0).empty());
    EXPECT_TRUE(computer->getPathfinder().getPath(at(2, 4), at(3, 4), &theirs, 0).empty());
}

TEST_F(PathfinderTest, LengthLimitStopsFarSearchesAndEstimatesDoubleTheDistance) {
    Unit& rover = addUnit("Rover", 0, 4, *human);
    // Twelve is half the map's width, so east and west are equally short. The checks below
    // therefore compare distances and not particular tiles.
    ASSERT_EQ(world->getTileDistance(at(0, 4), at(12, 4)), 12u);
    const Pathfinder::Path limited = humanPaths().getPath(at(0, 4), at(12, 4), &rover, 8);
    // Eight steps plus the start tile. A limited search that falls short of the target still
    // returns the route to where it stopped.
    ASSERT_EQ(limited.size(), 9u);
    EXPECT_EQ(world->getTileDistance(at(0, 4), *limited.back()->territory), 8u);
    // 8 steps done and 4 to go add up to the full 12, so the partial route lost nothing to
    // detours.
    EXPECT_EQ(world->getTileDistance(*limited.back()->territory, at(12, 4)), 4u);
    EXPECT_EQ(humanPaths().getPath(at(0, 4), at(12, 4), &rover, 0).size(), 13u);

    const struct {
        int toX, toY;
        // Capped at the limit of 8, so a result of 8 may mean either a target eight steps away or
        // one farther off.
        int distance;
        // Equal to the distance while the target is within the limit; beyond it, twice the tile
        // distance. Eight tiles give 8, but nine give 18.
        int estimated;
    } cases[] = {
        {0, 4, 0, 0}, {1, 4, 1, 1}, {8, 4, 8, 8}, {9, 4, 8, 18}, {12, 4, 8, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toX);
        EXPECT_EQ(humanPaths().getDistance(at(0, 4), at(c.toX, c.toY), &rover), c.distance);
        EXPECT_EQ(humanPaths().getEstimatedDistance(at(0, 4), at(c.toX, c.toY), &rover), c.estimated);
    }
}

TEST_F(PathfinderTest, MovementAreaHoldsWhatTheMovementLeftReaches) {
    const struct {
        const char* name;
        const char* unitType;
        double movement;
        bool hills;
        // On this grid of six-sided tiles, r rings around a start hold 1 + 3r(r + 1) tiles: 7, 19
        // and 91 for one, two and five rings. With 3 points in hills the first ring leaves 1, and
        // that last point still pays for a second ring, hence 19.
        std::size_t tiles;
    } cases[] = {
        {"two points on flat land", "Rover", 2.0, false, 19},
        {"one point", "Rover", 1.0, false, 7},
        {"no movement left", "Rover", 0.0, false, 1},
        {"two points into hills of cost 2", "Rover", 2.0, true, 7},
        {"three points into hills of cost 2", "Rover", 3.0, true, 19},
        {"an aircraft's five points ignore the hills", "Glider", 5.0, true, 91},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            territory->setFeatures({});
            if (c.hills) {
                territory->setFeatures({&world->getFeatureManager().get("Hills")});
            }
        }
        Unit& unit = addUnit(c.unitType, 10, 8, *human);
        unit.setMovement(c.movement);
        const Pathfinder::Area area = humanPaths().getMovementArea(unit);
        EXPECT_EQ(area.size(), c.tiles);
        // The unit's own tile belongs to its area even with no movement. The area holds pointers
        // into the pathfinder's node table, so the lookup uses the address of that very node; the
        // cast only matches the pointer type.
        EXPECT_EQ(area.count(&const_cast<Pathfinder::Node&>(humanPaths().getNodes()[at(10, 8).getID()])), 1u);
        unsigned int farthest = 0;
        for (const Pathfinder::Node* node : area) {
            farthest = std::max(farthest, world->getTileDistance(at(10, 8), *node->territory));
        }
        // Holds because a step in these rows costs at least 1 and the movements are whole numbers.
        // The conversion drops fractions, while half a point is still enough for a step, so a
        // fractional row would need another bound.
        EXPECT_LE(farthest, static_cast<unsigned int>(c.movement));
        world->getUnitManager().remove(unit.getID(), true);
    }
    // Water closes the area of a land unit without travel on water.
    Unit& rover = addUnit("Rover", 5, 5, *human);
    for (Territory* neighbor : at(5, 5).getNeighbors()) {
        neighbor->setLand(false);
    }
    EXPECT_EQ(humanPaths().getMovementArea(rover).size(), 1u);
}

TEST_F(PathfinderTest, ThreatRaisesTheSearchOrderOfComputerPlayersOnly) {
    makeWater(3, 4);
    // One entry per territory, indexed by territory ID.
    std::vector<tarsune::world::ai::Threat> field(world->getTerritoryManager().getItems().size());
    field[at(3, 4).getID()].totalPower[tarsune::world::ai::NEARBY] = 2.0;
    field[at(2, 5).getID()].totalPower[tarsune::world::ai::NEARBY] = 2.0;
    for (tarsune::world::Player* player : {human, computer}) {
        // Without travel on water the step onto (3, 4) would be closed, and there would be no cost
        // to compare.
        player->setTravelOnWater(true);
        player->getPathfinder().setThreatField(&field);
    }
    const struct {
        const char* name;
        bool computerPlayer;
        const char* unitType;
        int toX, toY;
        // Value the search orders by, threat penalty included. The movement cost beside it stays
        // at what the unit pays: 10 against 1 for a threatened step.
        float cost;
        float movementCost;
    } cases[] = {
        {"computer's step onto threatened water", true, "Rover", 3, 4, 10.0f, 1.0f},
        {"human's step onto threatened water", false, "Rover", 3, 4, 1.0f, 1.0f},
        {"computer's soldier onto threatened land", true, "Rover", 2, 5, 1.0f, 1.0f},
        {"computer's civilian onto threatened land", true, "Settler", 2, 5, 10.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarsune::world::Player& owner = c.computerPlayer ? *computer : *human;
        Unit& unit = addUnit(c.unitType, 2, 4, owner);
        // With one point left a detour would cost more than the penalty.
        unit.setMovement(1.0);
        const Pathfinder::Path path = owner.getPathfinder().getPath(at(2, 4), at(c.toX, c.toY), &unit, 0);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_FLOAT_EQ(path[1]->cost, c.cost);
        EXPECT_FLOAT_EQ(path[1]->movementCost, c.movementCost);
        world->getUnitManager().remove(unit.getID(), true);
    }
    // A field that does not cover the map is not read.
    field.pop_back();
    // The pathfinder still points to the same vector, now one entry shorter than the territory
    // table. The water step that cost 10 above is back to 1.
    Unit& unit = addUnit("Rover", 2, 4, *computer);
    unit.setMovement(1.0);
    const Pathfinder::Path path = computer->getPathfinder().getPath(at(2, 4), at(3, 4), &unit, 0);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[1]->cost, 1.0f);
    for (tarsune::world::Player* player : {human, computer}) {
        // The pathfinders hold only a pointer to this local vector, while the players outlive the
        // test body.
        player->getPathfinder().setThreatField(nullptr);
    }
}

TEST_F(PathfinderTest, PlayersSearchAtOnceOnOneWorld) {
    for (int y = 0; y < 16; y += 3) {
        for (int x = 4; x < 20; ++x) {
            // Swamp on every third row makes the cheapest route differ from the straight one, so
            // the searches have real choices to make.
            setFeature(x, y, "Swamp");
        }
    }
    makeWater(12, 7);
    Unit& mine = addUnit("Rover", 0, 1, *human);
    Unit& theirs = addUnit("Rover", 0, 1, *computer);
    const std::vector<std::pair<int, int>> goals = {{12, 9}, {20, 14}, {6, 15}, {16, 2}, {23, 8}};
    // What one thread alone finds.
    std::vector<std::vector<std::string>> expected[2];
    for (const auto& [x, y] : goals) {
        expected[0].push_back(tilesOf(humanPaths().getPath(at(0, 1), at(x, y), &mine, 0)));
        expected[1].push_back(tilesOf(computer->getPathfinder().getPath(at(0, 1), at(x, y), &theirs, 0)));
        ASSERT_FALSE(expected[0].back().empty());
    }
    std::vector<std::vector<std::string>> found[2];
    // Each thread uses its own player's pathfinder, its own unit and its own result list. What the
    // two share is the world, which the searches read.
    auto run = [&](int side) {
        tarsune::world::Player& player = side == 0 ? *human : *computer;
        const Unit* unit = side == 0 ? &mine : &theirs;
        for (int round = 0; round < 20; ++round) {
            for (const auto& [x, y] : goals) {
                found[side].push_back(tilesOf(player.getPathfinder().getPath(at(0, 1), at(x, y), unit, 0)));
                // The area is discarded. Running it between routes checks that one kind of search
                // leaves nothing in the nodes that changes the next.
                player.getPathfinder().getMovementArea(*unit);
            }
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    // Both joins come before any comparison, so the results are read only after the writing has
    // ended, and the captured locals outlive the threads.
    first.join();
    second.join();
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(found[side].size(), 20 * goals.size());
        for (std::size_t i = 0; i < found[side].size(); ++i) {
            // Every round appends the goals in the same order, so search 7 of a side is its second
            // round's goal number 2.
            EXPECT_EQ(found[side][i], expected[side][i % goals.size()]) << "side " << side << " search " << i;
        }
    }
}

TEST_F(PathfinderTest, UninitialisedOrStaleNodesGiveNoRoute) {
    // A separate pathfinder for the same player, because the player's own one is already in use by
    // the fixture.
    Pathfinder fresh(*human);
    EXPECT_FALSE(fresh.isInitialized());
    EXPECT_TRUE(fresh.getPath(at(0, 0), at(1, 0), nullptr, 0).empty());
    Unit& rover = addUnit("Rover", 0, 0, *human);
    EXPECT_TRUE(fresh.getMovementArea(rover).empty());
    // Builds the node table. The same request that came back empty before now finds its two tiles.
    fresh.init();
    EXPECT_EQ(fresh.getPath(at(0, 0), at(1, 0), nullptr, 0).size(), 2u);
    // A territory outside the table has no node.
    Territory stray(*world);
    EXPECT_TRUE(fresh.getPath(at(0, 0), stray, nullptr, 0).empty());
    EXPECT_TRUE(fresh.getPath(stray, at(0, 0), nullptr, 0).empty());
}

TEST_F(PathfinderTest, MissingTransportTypeFailsTheConstruction) {
    // A world without content has no transport type.
    tarsune::world::World bare(*language, false);
    // Creating the player has to succeed without a transport type; an exception here would escape
    // the check below and fail the test.
    tarsune::world::Player stranger(bare, "Stranger", "");
    // Braces keep this an expression. With parentheses the statement would declare a new variable
    // called stranger.
    EXPECT_THROW(Pathfinder{stranger}, orvek::core::Exception);
}

// The open list.
class PathfinderNodeQueueTest : public ::testing::Test {};

TEST_F(PathfinderNodeQueueTest, PopsInCostOrderFirstComeFirstAmongEquals) {
    const struct {
        const char* name;
        std::vector<float> costs;
        // Index of the node whose cost falls to the given value, or -1.
        int lowered;
        float loweredTo;
        int removed;
        std::vector<int> order;
    } cases[] = {
        {"ascending", {1, 2, 3}, -1, 0, -1, {0, 1, 2}},
        {"descending", {3, 2, 1}, -1, 0, -1, {2, 1, 0}},
        {"equal costs keep the order of arrival", {2, 2, 1, 2, 2}, -1, 0, -1, {2, 0, 1, 3, 4}},
        {"a lowered node moves before the equals behind it", {1, 3, 2, 2}, 1, 2.0f, -1, {0, 1, 2, 3}},
        {"a lowered node stays behind equals that came before", {1, 2, 3, 2}, 2, 2.0f, -1, {0, 1, 2, 3}},
        {"a removed node is never popped", {4, 1, 3, 2}, -1, 0, 1, {3, 2, 0}},
        {"removing the last one", {1, 2}, -1, 0, 1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner block because the queue stores references to these nodes and
        // writes to them when it is destroyed. The vector is sized once, so their addresses stay
        // fixed.
        std::vector<Pathfinder::Node> nodes(c.costs.size());
        {
            Pathfinder::NodeQueue queue;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                nodes[i].totalCost = c.costs[i];
                queue.push(nodes[i]);
            }
            // A node already queued is not queued twice.
            queue.push(nodes[0]);
            EXPECT_EQ(queue.size(), nodes.size());
            if (c.lowered >= 0) {
                nodes[c.lowered].totalCost = c.loweredTo;
                // The queue cannot notice a changed cost by itself, so the update must follow the
                // write. Arrival order is kept: in {1, 3, 2, 2}, node 1 falling to 2 pops before
                // nodes 2 and 3, as it was pushed earlier.
                queue.update(nodes[c.lowered]);
            }
            if (c.removed >= 0) {
                queue.remove(nodes[c.removed]);
                EXPECT_FALSE(queue.contains(nodes[c.removed]));
            }
            std::vector<int> order;
            while (!queue.empty()) {
                const Pathfinder::Node* node = queue.pop();
                EXPECT_FALSE(queue.contains(*node));
                order.push_back(static_cast<int>(node - nodes.data()));
            }
            EXPECT_EQ(order, c.order);
            EXPECT_EQ(queue.pop(), nullptr);
            // Leaves one node queued on purpose, so that the queue's destruction has something to
            // reset.
            queue.push(nodes[0]);
        }
        // A queue that goes leaves its nodes unqueued.
        EXPECT_EQ(nodes[0].queueIndex, Pathfinder::NodeQueue::NOT_QUEUED);
    }
}

// Enough nodes for several levels of the heap, with many equal costs, some
// lowered and some removed: the pops follow cost, then arrival.
TEST_F(PathfinderNodeQueueTest, ManyNodesPopInCostThenArrivalOrder) {
    constexpr std::size_t COUNT = 300;
    std::vector<Pathfinder::Node> nodes(COUNT);
    Pathfinder::NodeQueue queue;
    unsigned int seed = 12345;
    for (std::size_t i = 0; i < COUNT; ++i) {
        // A fixed seed gives the same costs on every run, and unsigned overflow wraps by
        // definition. The upper bits are used because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        nodes[i].totalCost = static_cast<float>((seed >> 16) % 20);
        queue.push(nodes[i]);
    }
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < COUNT; ++i) {
        // Some nodes are both lowered and removed, for instance 38: 38 % 7 is 3 and 38 % 11 is 5.
        // The cost check keeps values from going below 0.
        if (i % 7 == 3 && nodes[i].totalCost > 0.0f) {
            nodes[i].totalCost -= 1.0f;
            queue.update(nodes[i]);
        }
        if (i % 11 == 5) {
            queue.remove(nodes[i]);
        } else {
            expected.push_back(i);
        }
    }
    // The indices are already in order of arrival, and a stable sort keeps that order among equal
    // costs, which is the order the queue promises.
    std::stable_sort(expected.begin(), expected.end(),
                     [&nodes](std::size_t a, std::size_t b) { return nodes[a].totalCost < nodes[b].totalCost; });
    std::vector<std::size_t> order;
    while (const Pathfinder::Node* node = queue.pop()) {
        order.push_back(static_cast<std::size_t>(node - nodes.data()));
    }
    EXPECT_EQ(order, expected);

    // Cleared for the next search: nothing queued, arrival counted afresh.
    for (Pathfinder::Node& node : nodes) {
        node.totalCost = 1.0f;
    }
    // Node 9 goes in before node 4 here and after it once cleared. With equal costs, popping 4
    // first shows that the earlier arrivals no longer count.
    queue.push(nodes[9]);
    queue.push(nodes[4]);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.contains(nodes[9]));
    EXPECT_EQ(nodes[4].queueIndex, Pathfinder::NodeQueue::NOT_QUEUED);
    queue.push(nodes[4]);
    queue.push(nodes[9]);
    EXPECT_EQ(queue.pop(), &nodes[4]);
    EXPECT_EQ(queue.pop(), &nodes[9]);
}

// The estimate a search keeps in its nodes is the territory estimate, to
// the bit, across the map's wrap in both directions.
TEST_F(PathfinderTest, NodeEstimatesEqualTheTerritoryEstimate) {
    Pathfinder& paths = humanPaths();
    const std::pair<int, int> goals[] = {{0, 0}, {23, 15}, {12, 8}, {1, 14}, {22, 1}};
    const std::pair<int, int> starts[] = {{20, 3}, {2, 12}, {12, 0}};
    std::size_t compared = 0;
    for (const auto& [gx, gy] : goals) {
        for (const auto& [sx, sy] : starts) {
            const Territory& goal = at(gx, gy);
            const auto path = paths.getPath(at(sx, sy), goal, nullptr, 0);
            ASSERT_FALSE(path.empty());
            // The start node carries the number of the search just run. Nodes with another number
            // may hold an estimate toward an earlier goal and are left out.
            const unsigned int search = paths.getNodes()[at(sx, sy).getID()].estimateSearch;
            for (const Pathfinder::Node& node : paths.getNodes()) {
                if (node.territory != nullptr && node.estimateSearch == search) {
                    // Exact comparison is intended; a tolerance would hide a difference in
                    // rounding between the two calculations.
                    EXPECT_EQ(node.estimate, paths.getPathCostEstimate(*node.territory, goal))
                        << node.territory->getCoordinatesString() << " toward (" << gx << ", " << gy << ")";
                    ++compared;
                }
            }
        }
    }
    // Guards against a loop that compares almost nothing: the start nodes of the 15 searches alone
    // would give only 15.
    EXPECT_GT(compared, 100u);
}

} // namespace
