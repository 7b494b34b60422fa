/*
 * Exercises a World end to end: map geometry, sight, the messages it sends, its controller, and
 * how it loads game and user data files. The fixture writes a small data folder and loads a world
 * from it before a test body runs; tests that need other files or a server world rewrite the
 * folder or call makeWorld() and load again. Message tests attach a TypeRecorder as receiver and
 * compare the whole recorded sequence, so order and number both count. Loading tests compare the
 * log lines and the text of a thrown error in the same way. The last test swaps in the game's real
 * data set and follows the references between its entries.
 */
#include "game/World/World.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "tests/support/Exceptions.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "game/World/Actions/AddFeature.h"
#include "game/World/Actions/RemoveFeature.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/City.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/FactionManager.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::Contains;
using ::testing::Not;
using orvek::core::Vector;
using tarsune::world::WorldMessage;

// Records the types of the messages it receives.
class TypeRecorder : public orvek::core::Messenger {
public:
    // Only the type is kept, so a comparison proves the order and number of messages but nothing
    // about what they carry.
    void onMessage(const orvek::core::Message& message) override { types.push_back(message.getType()); }
    std::vector<unsigned int> types;
};

// Expands runs of (type, count) into the flat list a TypeRecorder holds: {{A, 2}, {B, 1}} becomes
// A, A, B. A count of 0 adds nothing; a negative count must not be passed, since the cast to
// std::size_t would turn it into a huge number.
std::vector<unsigned int> repeated(std::vector<std::pair<unsigned int, int>> runs) {
    std::vector<unsigned int> types;
    for (const auto& [type, count] : runs) {
        types.insert(types.end(), static_cast<std::size_t>(count), type);
    }
    return types;
}

// A loaded world with a 40 x 24 map (the medium size).
class WorldTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        // The base set-up comes first and load() last: the files written in between have to be in
        // place when the world reads them. A test that changes files afterwards sees the effect
        // only after loading again.
        WorldFolderTest::SetUp();
        writeDefaultParts();
        // The geometry tests have 40 and 24 built into their expected values, so changing the
        // medium size here breaks the wrapping, distance and lookup tests together.
        write(gameData() / "World" / "WorldParameters.xml",
              "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"10 8\"/>"
              "<medium dimension=\"40 24\"/><large dimension=\"14 12\"/><huge dimension=\"16 14\"/></size>"
              "</worldParameters>");
        // Used by the line of sight test, which needs a feature that obstructs sight and places it
        // on single tiles.
        writeGame("Features/Forest.xml", "<feature type=\"Ecoregion\" obstructsSight=\"true\"/>");
        load();
    }

    // Fills the territory table with the whole map, row by row.
    void addTerritories() {
        // The size comes from the loaded parameters, which gives 40 * 24 = 960 territories here.
        // With the x loop inside the y loop and an empty table at the start, tile (x, y) gets the
        // ID y * 40 + x, which the lookup test relies on.
        const Vector dimension = world->getParameters().getDimension();
        for (int y = 0; y < static_cast<int>(dimension.getY()); ++y) {
            for (int x = 0; x < static_cast<int>(dimension.getX()); ++x) {
                auto* territory = new tarsune::world::Territory(*world);
                territory->setCoordinates(Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
                world->getTerritoryManager().add(territory);
            }
        }
    }

    // Players, territories, cities, units, operations and events.
    void populate(int players, int territories, int cities, int units, int operations, int events) {
        // Adds the given number of each kind on top of what the world already holds, so repeated
        // calls accumulate. The territories get no coordinates here, which is enough for counting
        // messages; tests that look tiles up by place use addTerritories() instead. The objects
        // are handed to the managers as raw pointers and are never deleted by the tests.
        for (int i = 0; i < players; ++i) {
            world->getPlayerManager().add(new tarsune::world::Player(*world, "P", ""));
        }
        for (int i = 0; i < territories; ++i) {
            world->getTerritoryManager().add(new tarsune::world::Territory(*world));
        }
        for (int i = 0; i < cities; ++i) {
            world->getCityManager().add(new tarsune::world::City(*world));
        }
        for (int i = 0; i < units; ++i) {
            world->getUnitManager().add(new tarsune::world::Unit(*world));
        }
        for (int i = 0; i < operations; ++i) {
            world->getOperationManager().add(new tarsune::world::Operation(*world));
        }
        for (int i = 0; i < events; ++i) {
            world->getEventManager().add(new tarsune::world::Event());
        }
    }

    // Builds a vector with z 0 and w 1, the form in which the expected coordinates, positions and
    // dimensions are written in these tests.
    Vector v(float x, float y) const { return Vector(x, y, 0.0f, 1.0f); }
};

// A tile is 256 wide, rows are 222 apart and a position is the middle of its tile, with odd rows
// shifted half a tile (128) east. So (3, 2) gives 3 * 256 + 128 = 896 and 2 * 222 + 111 = 555,
// while (2, 3) gives 2 * 256 + 128 + 128 = 768 and 3 * 222 + 111 = 777.
TEST_F(WorldTest, Positions) {
    const struct {
        Vector coordinates;
        Vector position;
    } cases[] = {
        {v(0, 0), v(128, 111)}, {v(0, 1), v(256, 333)}, {v(3, 2), v(896, 555)},
        {v(2, 3), v(768, 777)}, {v(2, 4), v(640, 999)}, {v(-1, -1), v(-128, -111)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinates.toString());
        EXPECT_EQ(world->getPosition(c.coordinates), c.position);
        // The way back is compared only for tiles on the map; the entry (-1, -1) covers the
        // forward direction alone.
        if (c.coordinates.getX() >= 0.0f) {
            EXPECT_EQ(world->getCoordinatesByPosition(c.position), c.coordinates);
        }
    }
    // Between columns 0 and 1 on row 0, one half rounds up.
    EXPECT_EQ(world->getCoordinatesByPosition(v(256, 111)), v(1, 0));
    // On odd rows the column is taken half a tile further west.
    EXPECT_EQ(world->getCoordinatesByPosition(v(383, 333)), v(0, 1));
    // Row 1 has its tile centres at 256, 512 and so on, so the border between columns 0 and 1 lies
    // at 384: 383 still belongs to column 0, and 385 and 512 to column 1. At 130 the column works
    // out as (130 - 256) / 256, about -0.49, which rounds to 0.
    EXPECT_EQ(world->getCoordinatesByPosition(v(512, 333)), v(1, 1));
    EXPECT_EQ(world->getCoordinatesByPosition(v(385, 333)), v(1, 1));
    EXPECT_EQ(world->getCoordinatesByPosition(v(130, 333)), v(0, 1));
}

// Coordinates wrap on both axes, also over more than one map length: -41 + 2 * 40 = 39 and 50 - 2
// * 24 = 2. Deltas take the shorter way round: from column 38 to column 1 the plain difference is
// -37, and adding 40 gives 3 steps east.
TEST_F(WorldTest, Wrapping) {
    EXPECT_EQ(world->getCoordinatesWrapped(v(-1, -1)), v(39, 23));
    EXPECT_EQ(world->getCoordinatesWrapped(v(40, 24)), v(0, 0));
    EXPECT_EQ(world->getCoordinatesWrapped(v(-41, 50)), v(39, 2));
    EXPECT_EQ(world->getDeltaCoordinatesWrapped(v(38, 0), v(1, 0)), v(3, 0));
    EXPECT_EQ(world->getDeltaCoordinatesWrapped(v(1, 0), v(38, 0)), v(-3, 0));
    // Exactly half the map counts as the other way round.
    EXPECT_EQ(world->getDeltaCoordinatesWrapped(v(0, 0), v(20, 12)), v(-20, -12));
    // At exactly half the map the sign flips in both directions: a plain difference of +20 comes
    // back as -20 above, and -20 comes back as +20 here.
    EXPECT_EQ(world->getDeltaCoordinatesWrapped(v(20, 12), v(0, 0)), v(20, 12));
    // In positions the map measures 40 * 256 = 10240 by 24 * 222 = 5328. From 10200 to 50 the
    // plain difference is -10150, and adding 10240 gives 90. Vertically, 10 - 5000 + 5328 = 338.
    EXPECT_EQ(world->getDeltaPositionWrapped(v(10200, 0), v(50, 0)), v(90, 0));
    EXPECT_EQ(world->getDeltaPositionWrapped(v(50, 0), v(10200, 0)), v(-90, 0));
    EXPECT_EQ(world->getDeltaPositionWrapped(v(0, 5000), v(0, 10)), v(0, 338));
    // Exactly half the map in positions is left as it is.
    EXPECT_EQ(world->getDeltaPositionWrapped(v(0, 0), v(5120, 0)), v(5120, 0));
}

// Distances count steps on staggered rows, so the diagonal neighbours depend on the row. From (5,
// 5), on an odd row, columns 5 and 6 of the rows above and below are one step away and (4, 4) is
// two; from (4, 4), on an even row, it is columns 3 and 4, and (5, 5) is two. The pairs with 39 or
// 23 cross the map's edge, (0, 0) to (39, 23) both edges in one step.
TEST_F(WorldTest, TileDistances) {
    const struct {
        Vector from;
        Vector to;
        unsigned int distance;
    } cases[] = {
        {v(5, 5), v(5, 5), 0},  {v(5, 5), v(4, 5), 1},  {v(5, 5), v(6, 5), 1},  {v(5, 5), v(5, 4), 1},
        {v(5, 5), v(6, 4), 1},  {v(5, 5), v(5, 6), 1},  {v(5, 5), v(6, 6), 1},  {v(5, 5), v(7, 5), 2},
        {v(5, 5), v(4, 4), 2},  {v(4, 4), v(3, 5), 1},  {v(4, 4), v(4, 5), 1},  {v(4, 4), v(5, 5), 2},
        {v(0, 0), v(39, 0), 1}, {v(0, 0), v(1, 1), 2},  {v(0, 0), v(0, 23), 1}, {v(0, 0), v(39, 23), 1},
        {v(0, 0), v(5, 0), 5},  {v(0, 0), v(0, 4), 4},  {v(2, 0), v(0, 4), 4},
    };
    // Each pair is measured in both directions, because a distance has to be the same from either
    // end, also between an odd and an even row and across the edge.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString() + " to " + c.to.toString());
        EXPECT_EQ(world->getTileDistance(c.from, c.to), c.distance);
        EXPECT_EQ(world->getTileDistance(c.to, c.from), c.distance);
    }
}

TEST_F(WorldTest, TerritoryLookupWraps) {
    addTerritories();
    tarsune::world::TerritoryManager& territories = world->getTerritoryManager();
    EXPECT_EQ(territories.getByCoordinates(v(-1, 0)).getCoordinates(), v(39, 0));
    // Row 25 wraps to row 1, and the row by row filling gives tile (3, 1) the ID 1 * 40 + 3 = 43.
    EXPECT_EQ(territories.getByCoordinates(v(3, 25)).getID(), 1u * 40u + 3u);
    EXPECT_EQ(territories.getByCoordinates(v(2, 4)).getPosition(), v(640, 999));
    // ID 5 is tile (5, 0). Once it is gone the two lookups differ: containsByCoordinates() answers
    // with nullptr, while getByCoordinates() throws. Column 45 wraps to 5, so the throw also shows
    // that wrapping happens before the search.
    territories.remove(5, true);
    EXPECT_EQ(territories.containsByCoordinates(v(5, 0)), nullptr);
    EXPECT_THROW(territories.getByCoordinates(v(45, 0)), orvek::core::Exception);
}

TEST_F(WorldTest, LineOfSight) {
    addTerritories();
    tarsune::world::TerritoryManager& territories = world->getTerritoryManager();
    const auto at = [&](float x, float y) -> const tarsune::world::Territory& {
        return territories.getByCoordinates(v(x, y));
    };
    // One question to getLineOfSight(): what can be seen of the target tile from the starting tile
    // with the given budget, and the two answers expected.
    struct Case {
        Vector from;
        Vector to;
        double budget;
        bool explored;
        bool sighted;
    };
    // Runs a table of cases against the map as it stands at the time of the call. It is called
    // twice, before and after the forests are placed; the map argument only labels failures.
    const auto check = [&](const std::vector<Case>& cases, const std::string& map) {
        for (const Case& c : cases) {
            SCOPED_TRACE(map + ": " + c.from.toString() + " to " + c.to.toString() + " with " +
                         std::to_string(c.budget));
            // Both start as true, so the cases expecting false also prove that the call writes its
            // results and does not leave them untouched.
            bool explored = true;
            bool sighted = true;
            world->getLineOfSight(at(c.from.getX(), c.from.getY()), at(c.to.getX(), c.to.getY()), c.budget,
                                  explored, sighted);
            EXPECT_EQ(explored, c.explored);
            EXPECT_EQ(sighted, c.sighted);
        }
    };
    // On a clear map each tile entered costs 1 and the starting tile costs nothing: (0, 2) to (2,
    // 2) needs 2 and fails with 1, and (0, 2) to (4, 2) needs 4 and fails with 3. The way over the
    // edge from (0, 0) to (39, 0) costs only 1. A tile is neither explored nor sighted from
    // itself, even with a budget of 9.
    check({
              {v(5, 5), v(6, 5), 0.0, false, false}, {v(5, 5), v(6, 5), 1.0, true, true},
              {v(5, 5), v(5, 5), 9.0, false, false}, {v(0, 2), v(2, 2), 2.0, true, true},
              {v(0, 2), v(2, 2), 1.0, false, false}, {v(0, 2), v(4, 2), 3.0, false, false},
              {v(0, 2), v(4, 2), 4.0, true, true},   {v(0, 0), v(39, 0), 1.0, true, true},
              {v(0, 0), v(0, 23), 1.0, true, true},  {v(5, 5), v(7, 8), 3.0, true, true},
          },
          "clear");

    // Tiles that block sight cost 2: an obstructing neighbour is explored
    // but not sighted with 1, and (1, 2) blocking the way to (2, 2) takes a
    // budget of 3 where a clear way takes 2.
    tarsune::world::Feature* forest = &world->getFeatureManager().get("Forest");
    // The setting takes hold for the second table only, as the first has already run. The case
    // from (5, 5) to (4, 5) looks away from the forest on (6, 5) and must come out as on the clear
    // map.
    territories.getByCoordinates(v(6, 5)).setFeatures({forest});
    territories.getByCoordinates(v(1, 2)).setFeatures({forest});
    // For (0, 2) to (2, 2) the forest on (1, 2) costs 2 and the clear target 1, so 3 is enough and
    // 2 is not. An obstructing tile as the target itself differs: with 1 it is explored, but not
    // sighted.
    check({
              {v(5, 5), v(6, 5), 1.0, true, false},
              {v(0, 2), v(1, 2), 1.0, true, false},
              {v(0, 2), v(2, 2), 3.0, true, true},
              {v(0, 2), v(2, 2), 2.0, false, false},
              {v(5, 5), v(4, 5), 1.0, true, true},
          },
          "obstructed");
}

// The counts differ between most kinds, so a swapped order shows up in the recorded list.
// Operations go first, then units, cities and territories, then events and players, and the
// world's own message closes the sequence.
TEST_F(WorldTest, DestroyAnnouncesEveryRemovalInOrder) {
    populate(3, 10, 2, 4, 1, 1);
    // The turn is moved on before destroying, so that isNew() is asked afterwards about a world
    // that had left its first turn.
    world->getParameters().setTurn(8);
    TypeRecorder recorder;
    // Attached only after populate(), so that the list starts with what destroy() itself sends.
    world->addReceiver(&recorder);
    world->destroy(true);
    EXPECT_EQ(recorder.types, repeated({{WorldMessage::OPERATION_REMOVED, 1},
                                        {WorldMessage::UNIT_REMOVED, 4},
                                        {WorldMessage::CITY_REMOVED, 2},
                                        {WorldMessage::TERRITORY_REMOVED, 10},
                                        {WorldMessage::EVENT_REMOVED, 1},
                                        {WorldMessage::PLAYER_REMOVED, 3},
                                        {WorldMessage::WORLD_DESTROYED, 1}}));
    EXPECT_TRUE(world->isNew());
    EXPECT_EQ(world->getPlayerManager().contains(0), nullptr);
    EXPECT_TRUE(world->getTerritoryManager().getItems().empty());

    // Keeping the players.
    populate(2, 1, 0, 0, 0, 0);
    world->getParameters().setTurn(3);
    // The recorder was attached while populate() ran, so the list is emptied right before the call
    // under test. It also still holds the messages of the first destroy().
    recorder.types.clear();
    // With false the players stay: no PLAYER_REMOVED is sent and both are still found, yet the
    // world counts as new again.
    world->destroy(false);
    EXPECT_EQ(recorder.types, repeated({{WorldMessage::TERRITORY_REMOVED, 1}, {WorldMessage::WORLD_DESTROYED, 1}}));
    EXPECT_TRUE(world->isNew());
    EXPECT_NE(world->getPlayerManager().contains(0), nullptr);
    EXPECT_NE(world->getPlayerManager().contains(1), nullptr);
}

TEST_F(WorldTest, ServerWorldDestroysSilently) {
    // Replaces the fixture's world by a server world, which starts without data, hence the second
    // load(). The files written in SetUp() are still there to be read.
    makeWorld(true);
    load();
    populate(1, 2, 1, 1, 1, 1);
    TypeRecorder recorder;
    world->addReceiver(&recorder);
    // The pass with false comes first, while the world still holds objects: there the silence
    // cannot come from the flag. Both passes also check that destroy() leaves the flag as it was
    // set, so an implementation that switches sending off for a while has to restore the earlier
    // value, not a fixed one.
    for (bool suppressed : {false, true}) {
        world->setSuppressMessageSending(suppressed);
        world->destroy(true);
        EXPECT_TRUE(recorder.types.empty());
        EXPECT_EQ(world->isSuppressSendingMessages(), suppressed);
    }
}

TEST_F(WorldTest, CreationMessagesInOrder) {
    populate(2, 12, 0, 0, 0, 0);
    TypeRecorder recorder;
    world->addReceiver(&recorder);
    // Announces the state the world already has, as a full replay. Two messages per player, two
    // per territory and two single ones at the end make 2 + 2 + 12 + 12 + 1 + 1 = 30.
    world->sendCreationMessages();
    EXPECT_EQ(recorder.types.size(), 30u);
    EXPECT_EQ(recorder.types, repeated({{WorldMessage::PLAYER_CREATED, 2},
                                        {WorldMessage::DIPLOMACY_CHANGED, 2},
                                        {WorldMessage::TERRITORY_CREATED, 12},
                                        {WorldMessage::TERRITORY_CHANGED, 12},
                                        {WorldMessage::POLLUTION_CHANGED, 1},
                                        {WorldMessage::WORLD_CREATED, 1}}));

    // Adds to the players and territories from above, so their messages appear again in the second
    // replay. Cities, units, operations and events come after all TERRITORY_CREATED and before the
    // first TERRITORY_CHANGED message.
    populate(0, 0, 1, 2, 1, 1);
    recorder.types.clear();
    world->sendCreationMessages();
    EXPECT_EQ(recorder.types, repeated({{WorldMessage::PLAYER_CREATED, 2},
                                        {WorldMessage::DIPLOMACY_CHANGED, 2},
                                        {WorldMessage::TERRITORY_CREATED, 12},
                                        {WorldMessage::CITY_CREATED, 1},
                                        {WorldMessage::UNIT_CREATED, 2},
                                        {WorldMessage::OPERATION_CREATED, 1},
                                        {WorldMessage::EVENT_CREATED, 1},
                                        {WorldMessage::TERRITORY_CHANGED, 12},
                                        {WorldMessage::POLLUTION_CHANGED, 1},
                                        {WorldMessage::WORLD_CREATED, 1}}));
}

// Only the world's own processing messages move its processing flag.
TEST_F(WorldTest, ProcessingFlag) {
    EXPECT_FALSE(world->isProcessing());
    world->sendMessage(WorldMessage::PROCESSING_STARTED, nullptr);
    EXPECT_TRUE(world->isProcessing());
    orvek::core::Messenger other;
    // The world now receives what the other messenger sends. Both directions are tried against the
    // opposite state: a foreign PROCESSING_FINISHED while the flag is set, and a foreign
    // PROCESSING_STARTED while it is clear. Either one would show if the world reacted to the type
    // alone without looking at the sender.
    other.addReceiver(world.get());
    other.sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_TRUE(world->isProcessing());
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_FALSE(world->isProcessing());
    other.sendMessage(WorldMessage::PROCESSING_STARTED, nullptr);
    EXPECT_FALSE(world->isProcessing());
}

TEST_F(WorldTest, Controller) {
    EXPECT_FALSE(world->hasController());
    EXPECT_THROW(world->getController(), orvek::core::Exception);
    // The first player added gets the ID 0. The IDs tried below belong to nobody, so setting them
    // has to be accepted while hasController() stays false; only 0 finds the player.
    world->getPlayerManager().add(new tarsune::world::Player(*world, "A", ""));
    for (int id : {-1, 1, 16, 100}) {
        world->setControllerID(id);
        EXPECT_FALSE(world->hasController()) << id;
    }
    world->setControllerID(0);
    EXPECT_TRUE(world->hasController());
    EXPECT_EQ(world->getController().getName(), "A");
    EXPECT_FALSE(world->isServer());
    EXPECT_TRUE(world->isNew());
}

// The user's copy of the parameters replaces the game's: the game's copy is
// not read at all (here it is broken).
TEST_F(WorldTest, UserParametersReplaceTheGameCopy) {
    // If this copy were parsed at all, load() would fail, so a successful load already shows that
    // it was skipped.
    write(gameData() / "World" / "WorldParameters.xml", "<broken");
    writeParameters(userData() / "World" / "WorldParameters.xml");
    // The log file is set before the world is made and loaded, so that the lines read back below
    // include those of the loading steps.
    orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
    makeWorld(false);
    load();
    // The 12 x 10 size differs from the 40 x 24 written in SetUp(), which tells the two sources
    // apart.
    EXPECT_EQ(world->getParameters().getDimension(), Vector(12.0f, 10.0f, 0.0f, 1.0f));
    EXPECT_THAT(logLines(), Contains("Loading user world parameters ..."));
    EXPECT_THAT(logLines(), Not(Contains("Loading world parameters ...")));
}

// The game's copy of each settings file is read when the user has none; a
// missing or unreadable copy fails the loading with the file's name, after
// the step's log line.
TEST_F(WorldTest, SettingsFilesTheGameLacksFailTheLoading) {
    struct Case {
        const char* file;
        const char* text; // nullptr: no file at all
        const char* line;
        const char* error;
    };
    // Both ways to fail are tried for both files. The broken texts are well-formed XML that lacks
    // required content, so their errors come from looking up a node or a key, not from parsing.
    const std::vector<Case> cases = {
        {"WorldParameters.xml", nullptr, "Loading world parameters ...", "cannot open file"},
        {"WorldParameters.xml", "<worldParameters/>", "Loading world parameters ...", "No such node"},
        {"WorldGenerator.xml", nullptr, "Loading world generator ...", "cannot open file"},
        {"WorldGenerator.xml", "<landscapeGenerator/>", "Loading world generator ...", "Missing key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text == nullptr ? " missing" : " broken"));
        // Writes both settings files afresh, so only the file of the current case is missing or
        // broken and the damage of the previous case does not carry over.
        writeSettings();
        const std::filesystem::path path = gameData() / "World" / c.file;
        std::filesystem::remove(path);
        if (c.text != nullptr) {
            write(path, c.text);
        }
        orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
        makeWorld(false);
        tarsune::testing::WorldLoader loader(*world);
        // The error is caught as text, so one run can check that it names the file as well as the
        // cause. The log line is looked for separately: it must be there although the step failed.
        const std::string message = testsupport::thrownMessage([&] { loader.load(tarsune::core::Data::DIRECTORY); });
        EXPECT_THAT(message, ::testing::HasSubstr(c.file));
        EXPECT_THAT(message, ::testing::HasSubstr(c.error));
        EXPECT_THAT(logLines(), Contains(c.line));
        std::filesystem::remove(path);
    }
    // Both files there: each step is logged once, in order, after the specs.
    writeSettings();
    orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
    makeWorld(false);
    load();
    const std::vector<std::string> lines = logLines();
    const auto specs = std::find(lines.begin(), lines.end(), "Loading unit specs ...");
    ASSERT_NE(specs, lines.end());
    // Guards the two reads behind the iterator: specs + 2 may only be dereferenced if at least
    // three lines remain, counting the one found.
    ASSERT_GE(lines.end() - specs, 3);
    EXPECT_EQ(*(specs + 1), "Loading world parameters ...");
    EXPECT_EQ(*(specs + 2), "Loading world generator ...");
}

// What loading the content does with each kind of missing or unreadable
// file: a missing or empty user copy of a folder is passed over without a
// line, a missing or empty game folder is logged and loads nothing, files of
// other kinds and links to nothing are not definitions; a user copy's
// definition hides the game's file of its name, which is never read; a
// definition, folder or settings file that cannot be read ends the loading
// with an error naming it, right after the line of its step; whatever stands
// at the user's path of a settings file is read in place of the game's copy.
TEST_F(WorldTest, MissingAndUnreadableFilesAsTheLoadingRulesGiveThem) {
    namespace fs = std::filesystem;
    const fs::path userWorld = userData() / "World";
    const fs::path gameWorld = gameData() / "World";
    // A link to itself, which cannot be looked through.
    const auto loop = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        // A relative link target is resolved from the folder of the link, so the bare file name
        // makes the link point to itself. Asking for its status then fails with an error, which is
        // different from a path that does not exist. The parent folder is made first because
        // create_symlink() does not create it.
        fs::create_symlink(path.filename(), path);
    };
    const std::string technology = "<technology category=\"Physics\" reward=\"Unit\"/>";
    // These capture this and not the world, because the world is replaced for each case; they read
    // whichever one is current when they are called.
    const auto technologies = [this] { return world->getTechnologyManager().getCount(); };
    // Tells which Trooper0 was loaded: the default definition gives tier 0, the user's definition
    // in the case below gives tier 1.
    const auto trooperTier = [this] { return world->getUnitTypeManager().get("Trooper0").getTier(); };

    // One arrangement of files with the outcome expected of loading it. A case either succeeds,
    // with last null and error empty, or fails, with last naming the final step logged.
    struct Case {
        const char* what;
        std::function<void()> layout;
        // The steps read from the user's copy.
        std::set<std::string> user;
        // The last line before the error; none when the loading succeeds.
        const char* last;
        // Parts that all have to occur in the error's text; mostly the path, so that the message
        // leads to the file or folder at fault.
        std::vector<std::string> error;
        // Looks at the loaded world or the log after a successful loading; null when there is
        // nothing further to look at.
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"no user copy, most game folders missing", [] {}, {}, nullptr, {},
         [&] {
             EXPECT_EQ(technologies(), 0u);
             EXPECT_EQ(trooperTier(), 0u);
         }},
        {"an empty user folder", [&] { fs::create_directories(userWorld / "Units"); }, {}, nullptr, {},
         [&] { EXPECT_EQ(trooperTier(), 0u); }},
        {"a file in place of the user folder", [&] { write(userWorld / "Units", "<unit/>"); }, {}, nullptr, {},
         [&] { EXPECT_EQ(trooperTier(), 0u); }},
        {"a user definition hides the game's file, which is never read",
         [&] {
             writeUser("Units/Trooper0.xml", unitText("Trooper", "tier=\"1\""));
             writeGame("Units/Trooper0.xml", "<unit");
         },
         {"units"}, nullptr, {},
         [&] {
             EXPECT_EQ(trooperTier(), 1u);
             EXPECT_THAT(world->getUnitTypeManager().get("Trooper0").getPath(), ::testing::HasSubstr("Tarsune/Data/"));
         }},
        {"an empty game folder", [&] { fs::create_directories(gameWorld / "Technologies"); }, {}, nullptr, {},
         [&] { EXPECT_EQ(technologies(), 0u); }},
        {"a file in place of the game folder", [&] { write(gameWorld / "Technologies", technology); }, {}, nullptr,
         {}, [&] { EXPECT_EQ(technologies(), 0u); }},
        {"files of other kinds, a folder and a link to nothing beside a definition",
         [&] {
             // Good.xml is the one definition to be loaded. The broken contents of Notes.txt and
             // Upper.XML would end the loading if they were read, so the extension is matched with
             // its case. Folder.xml and Gone.xml have the right ending but are a folder and a
             // dangling link.
             writeGame("Technologies/Good.xml", technology);
             writeGame("Technologies/Notes.txt", "<broken");
             writeGame("Technologies/Upper.XML", "<broken");
             fs::create_directories(gameWorld / "Technologies" / "Folder.xml");
             fs::create_symlink("Nowhere.xml", gameWorld / "Technologies" / "Gone.xml");
         },
         {}, nullptr, {},
         [&] {
             EXPECT_EQ(technologies(), 1u);
             EXPECT_NE(world->getTechnologyManager().contains("Good"), nullptr);
         }},
        {"a game definition that cannot be read", [&] { writeGame("Technologies/Bad.xml", "<technology"); }, {},
         "Loading technologies ...", {"../Data/World/Technologies/Bad.xml"}, nullptr},
        // A user's copy that cannot be read gives way to the game's files, with a
        // warning that names it: the world loads.
        {"a user definition that cannot be read", [&] { writeUser("Units/Bad.xml", "<unit"); }, {"units"},
         nullptr, {},
         [&] {
             // The loading goes on, so the log is the place where the unreadable file shows: some
             // line has to contain its path.
             const std::vector<std::string> lines = logLines();
             EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                 return line.find("Tarsune/Data/World/Units/Bad.xml") != std::string::npos;
             }));
         }},
        {"a user folder that cannot be inspected", [&] { loop(userWorld / "Units"); }, {}, nullptr, {},
         [&] {
             const std::vector<std::string> lines = logLines();
             EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                 return line.find("Tarsune/Data/World/Units") != std::string::npos;
             }));
         }},
        {"a game folder that cannot be inspected", [&] { loop(gameWorld / "Technologies"); }, {},
         "Loading technologies ...", {"../Data/World/Technologies/"}, nullptr},
        {"the user's generator settings in place of the game's missing copy",
         [&] {
             write(userWorld / "WorldGenerator.xml", testsupport::GENERATOR_SETTINGS);
             // The default settings are written before the layout runs, so the game's copy exists
             // by now and has to be taken away for the user's copy to stand alone.
             fs::remove(gameWorld / "WorldGenerator.xml");
         },
         {"world generator"}, nullptr, {}, nullptr},
        {"user parameters that cannot be read", [&] { write(userWorld / "WorldParameters.xml", "<broken"); },
         {"world parameters"}, "Loading user world parameters ...", {"Tarsune/Data/World/WorldParameters.xml"},
         nullptr},
        {"a folder at the user's path of the generator settings",
         [&] { fs::create_directories(userWorld / "WorldGenerator.xml" / "Inside"); }, {"world generator"},
         "Loading user world generator ...", {"Tarsune/Data/World/WorldGenerator.xml", "cannot read file"}, nullptr},
        {"a user path of the parameters that cannot be inspected", [&] { loop(userWorld / "WorldParameters.xml"); },
         {}, "Loading unit specs ...", {"Could not read", "Tarsune/Data/World/WorldParameters.xml"}, nullptr},
    };

    // Listed in the order in which the steps are logged. The comparison below is exact, so a step
    // added, dropped or moved in the loading has to be matched here.
    const std::vector<std::string> folders = {"advancements", "armors",      "buildings",    "devices",
                                              "factions",     "features",    "infinite producables",
                                              "operations",   "technologies", "units",        "weapons"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Begins each case with only the default files. Layouts add or remove files on top of
        // these, and leftovers such as a looping link would change the outcome of later cases.
        clearData();
        writeDefaultParts();
        writeSettings();
        c.layout();
        // Set anew for each case, before the world is made, because the steps read back below must
        // be those of this case alone.
        orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
        makeWorld(false);
        tarsune::testing::WorldLoader loader(*world);
        const std::string message = testsupport::thrownMessage([&] { loader.load(tarsune::core::Data::DIRECTORY); });

        std::vector<std::string> expected;
        // Folders can log two lines, since a user's folder is read in addition to the game's:
        // "Loading user units ..." comes right before "Loading units ...". A case lists in its
        // user set the steps for which the extra line is expected.
        for (const std::string& folder : folders) {
            if (c.user.count(folder) != 0) {
                expected.push_back("Loading user " + folder + " ...");
            }
            expected.push_back("Loading " + folder + " ...");
        }
        expected.push_back("Setting requirements ...");
        expected.push_back("Loading unit specs ...");
        // Settings log a single line, unlike folders, because the user's file takes the place of
        // the game's: the word "user" appears or it does not.
        for (const char* settings : {"world parameters", "world generator"}) {
            expected.push_back(std::string("Loading ") + (c.user.count(settings) != 0 ? "user " : "") + settings +
                               " ...");
        }
        // The list built so far describes a complete loading. For a failing case it is cut after
        // the last step reached, so the comparison also shows that no later step was started.
        if (c.last != nullptr) {
            const auto last = std::find(expected.begin(), expected.end(), c.last);
            ASSERT_NE(last, expected.end());
            expected.erase(last + 1, expected.end());
        }
        std::vector<std::string> steps;
        for (const std::string& line : logLines()) {
            // Keeps the step lines alone: those that begin with "Loading " and the one about
            // requirements. Warnings, as for an unreadable user copy, are left out of the
            // comparison and looked at by the case's own check.
            if (line.rfind("Loading ", 0) == 0 || line == "Setting requirements ...") {
                steps.push_back(line);
            }
        }
        EXPECT_EQ(steps, expected);

        // The text "<nothing thrown>" is what thrownMessage() hands back when the call ends
        // normally, so it stands for success here and in the condition below.
        if (c.last == nullptr) {
            EXPECT_EQ(message, "<nothing thrown>");
        }
        for (const std::string& part : c.error) {
            EXPECT_THAT(message, ::testing::HasSubstr(part));
        }
        // The check runs only if there is one, since calling an empty std::function throws, and
        // only after a successful loading, since it asks for entries of a complete world.
        if (c.check && message == "<nothing thrown>") {
            c.check();
        }
    }
}

// The game's own data set loads, and every name an entry refers to exists.
TEST_F(WorldTest, DataSetLoadsAndResolves) {
    // The fixture's files have to go first: they would mix with the real data, and copy() without
    // an overwrite option reports an error for a file that already exists.
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    // Switches to the data set's own English texts, so that the getInfo() and getHint() calls
    // below look their texts up there.
    language->setFromDirectory("../Data/Core/Languages/English/");
    makeWorld(false);
    ASSERT_NO_THROW(load());
    EXPECT_TRUE(world->getParameters().hasDimension());
    EXPECT_GE(world->getTechnologyManager().getCount(), 3u);
    EXPECT_GE(world->getBuildingTypeManager().getCount(), 1u);
    // Every text the definitions show exists in English.
    for (const auto* technology : world->getTechnologyManager().getAll()) {
        EXPECT_NO_THROW(technology->getInfo(nullptr, nullptr)) << technology->getName();
    }
    for (const auto* building : world->getBuildingTypeManager().getAll()) {
        EXPECT_NO_THROW(building->getInfo(nullptr, nullptr)) << building->getName();
        EXPECT_FALSE(building->getDescription().empty()) << building->getName();
    }
    // The names the code knows.
    for (const char* name : {"Headquarters", "BlackHoleBuilding", "NukeBuilding"}) {
        EXPECT_NE(world->getBuildingTypeManager().contains(name), nullptr) << name;
    }
    for (const char* name : {"None", "Best"}) {
        EXPECT_NE(world->getArmorTypeManager().contains(name), nullptr) << name;
    }
    EXPECT_NE(world->getDeviceTypeManager().contains("None"), nullptr);
    // The boat a land unit takes at sea, which every route search needs.
    ASSERT_NE(world->getUnitTypeManager().contains("Transport"), nullptr);
    EXPECT_EQ(world->getUnitTypeManager().get("Transport").getField(), tarsune::world::UnitType::WATER);
    {
        // A route search belongs to a player, so one is added just to ask for its pathfinder.
        auto* player = new tarsune::world::Player(*world, "Ada", "");
        world->getPlayerManager().add(player);
        EXPECT_NO_THROW(player->getPathfinder());
    }
    for (const char* name : {"CreditsInf", "GrowthInf"}) {
        EXPECT_NE(world->getInfiniteProducableManager().contains(name), nullptr) << name;
    }
    // Operation types: the starting colony pod and the drop pod the units
    // use, each deployed through its "Deploy" order.
    for (const auto* operation : world->getOperationTypeManager().getAll()) {
        EXPECT_NO_THROW(operation->getInfo(nullptr, nullptr)) << operation->getName();
        EXPECT_FALSE(operation->getDescription().empty()) << operation->getName();
        EXPECT_NE(operation->getOrder("Deploy"), nullptr) << operation->getName();
    }
    ASSERT_NE(world->getOperationTypeManager().contains("ColonyPod"), nullptr);
    EXPECT_EQ(world->getOperationTypeManager().get("ColonyPod").getCategory(),
              tarsune::world::OperationType::COLONY_POD);
    // A set holds each category once, so the count of 1 below means that at least one drop pod
    // exists, not exactly one.
    std::set<unsigned int> operationCategories;
    for (const auto* operation : world->getOperationTypeManager().getAll()) {
        operationCategories.insert(operation->getCategory());
    }
    EXPECT_EQ(operationCategories.count(tarsune::world::OperationType::DROP_POD), 1u);
    // The conditional expression in the loop picks one of these two variables itself, so a single
    // += 1 raises either the native or the playable count.
    unsigned int playable = 0;
    unsigned int native = 0;
    for (const auto* faction : world->getFactionManager().getAll()) {
        SCOPED_TRACE(faction->getName());
        (faction->isNative() ? native : playable) += 1;
        EXPECT_NO_THROW(faction->getInfo(nullptr, nullptr));
        EXPECT_NO_THROW(faction->getTheme());
        for (int draw = 0; draw < 6; ++draw) {
            EXPECT_NO_THROW(faction->formatDialogue("%4% %5% %7%", ""));
        }
    }
    EXPECT_GE(playable, 3u);
    EXPECT_GE(native, 1u);
    for (const auto* advancement : world->getAdvancementManager().getAll()) {
        EXPECT_NO_THROW(advancement->getInfo(nullptr, nullptr)) << advancement->getName();
    }
    for (const auto* armor : world->getArmorTypeManager().getAll()) {
        EXPECT_NO_THROW(armor->getInfo(nullptr, nullptr)) << armor->getName();
    }
    for (const auto* device : world->getDeviceTypeManager().getAll()) {
        EXPECT_NO_THROW(device->getInfo(nullptr, nullptr)) << device->getName();
    }
    for (const auto* item : world->getInfiniteProducableManager().getAll()) {
        EXPECT_NO_THROW(item->getInfo(nullptr, nullptr)) << item->getName();
    }
    // Unit types of every category, each mountable with the "None" weapon,
    // whose branches carry the weapon view's three states.
    std::set<std::string> categories;
    // Fetched once and kept by reference, as each unit type below is compared with the branches of
    // this same weapon.
    const auto& noWeapon = world->getWeaponTypeManager().get("None");
    for (const auto* unit : world->getUnitTypeManager().getAll()) {
        SCOPED_TRACE(unit->getName());
        categories.insert(unit->getCategoryName());
        EXPECT_NO_THROW(unit->getInfo(nullptr, nullptr));
        const auto* branch = noWeapon.getBranches().contains(unit->getCategoryName());
        // Has to be an ASSERT because the pointer is used in the loop that follows; a failure ends
        // the whole test at this unit type.
        ASSERT_NE(branch, nullptr);
        for (const char* state : {"Windup", "Fire", "Winddown"}) {
            EXPECT_NE(branch->getStates().contains(state), nullptr) << state;
        }
        // A reward is optional: an empty name means there is none, and only a name that is given
        // must belong to a technology.
        if (!unit->getTechnologyReward().empty()) {
            EXPECT_NE(world->getTechnologyManager().contains(unit->getTechnologyReward()), nullptr);
        }
        // Every order does something, names features that exist and has a
        // hint text.
        for (const auto* order : unit->getOrders()) {
            SCOPED_TRACE(order->getName());
            EXPECT_FALSE(order->getActions().isEmpty());
            EXPECT_NO_THROW(order->getHint(*language));
            for (std::size_t i = 0; i < order->getActions().getSize(); ++i) {
                const auto& action = order->getActions().getAction(i);
                // Stays empty for actions of other kinds, which are then skipped. Another kind of
                // action that names a feature needs its own branch here, or its name goes
                // unchecked.
                std::string feature;
                if (const auto* add = dynamic_cast<const tarsune::world::Actions::AddFeature*>(&action)) {
                    feature = add->getFeature();
                } else if (const auto* remove =
                               dynamic_cast<const tarsune::world::Actions::RemoveFeature*>(&action)) {
                    feature = remove->getFeature();
                }
                if (!feature.empty()) {
                    EXPECT_NE(world->getFeatureManager().contains(feature), nullptr) << feature;
                }
            }
        }
        // Restriction features resolve once the data set has features.
        if (world->getFeatureManager().getCount() != 0) {
            for (const std::string& feature : unit->getRestrictions().features) {
                EXPECT_NE(world->getFeatureManager().contains(feature), nullptr) << feature;
            }
        }
    }
    // The set drops repeated names, so equal sizes mean that there are as many different
    // categories in use as the map holds, with no category left without a unit type.
    EXPECT_EQ(categories.size(), tarsune::world::UnitType::CATEGORYMAP.size());
    EXPECT_NE(world->getUnitTypeManager().contains("Trooper0"), nullptr);
    for (const auto* weapon : world->getWeaponTypeManager().getAll()) {
        SCOPED_TRACE(weapon->getName());
        EXPECT_NO_THROW(weapon->getInfo(nullptr, nullptr));
        // Every branch serves a unit category that exists.
        EXPECT_FALSE(weapon->getBranches().isEmpty());
        for (const auto* branch : weapon->getBranches().getAll()) {
            // The reverse of the check on the unit types: there a category looks for its branch,
            // here a branch looks for its category, which catches a misspelt name that no unit
            // would ever ask for.
            EXPECT_EQ(tarsune::world::UnitType::CATEGORYMAP.count(branch->getUnitCategory()), 1u)
                << branch->getUnitCategory();
        }
    }
    // Every spec exists once per allowed combination and shows its texts.
    ASSERT_NE(world->getUnitSpecManager().contains("-Trooper0+None+None+None"), nullptr);
    // More specs than unit types shows that combinations beyond one per type were built.
    EXPECT_GT(world->getUnitSpecManager().getCount(), world->getUnitTypeManager().getCount());
    for (const auto* spec : world->getUnitSpecManager().getAll()) {
        EXPECT_NO_THROW(spec->getHint(&world->getParameters(), nullptr)) << spec->getName();
    }
}

} // namespace
