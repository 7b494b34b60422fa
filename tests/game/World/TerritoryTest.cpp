/*
 * Checks a world's grid of six-sided tiles, which wraps at its edges, and the records that carry a
 * tile from one world to another. The fixture generates all tiles before each test, and a test
 * then changes the few it needs. The grid tests read neighbours, distances and water counts off
 * those tiles. The record tests write a tile of world into a packet and read it back into a
 * free-standing tile of mirror, while ChangeLog listens on world to learn which kind of record
 * goes with a change.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::world::Serializer;
using tarsune::world::Territory;

// Keeps the iteration order of the set and does no sorting, so callers check that order along with
// the contents.
std::vector<unsigned int> idsOf(const Territory::Set& set) {
    std::vector<unsigned int> ids;
    for (const Territory* territory : set) {
        ids.push_back(territory->getID());
    }
    return ids;
}

// A generated 8 x 6 grid on the server world.
class TerritoryTest : public tarsune::testing::MapTest {
protected:
    // The generator comes last because it fills the 8 by 6 map that loadWorlds() sets up; without
    // it at() would have no tile to return. It runs for world alone, and mirror merely serves
    // tiles that the tests build themselves.
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
    }

    Territory& at(int x, int y) { return tile(*world, x, y); }
};

TEST_F(TerritoryTest, GridTakesRowMajorIDsAndWrapsSixNeighboursInIDOrder) {
    const auto& items = world->getTerritoryManager().getItems();
    ASSERT_EQ(items.size(), 48u);
    for (Territory* territory : items) {
        // IDs run as y * 8 + x, so tile (3, 2) has 19 and the last tile, (7, 5), has 47.
        const unsigned int expected =
            static_cast<unsigned int>(territory->getCoordinates().getY()) * 8 +
            static_cast<unsigned int>(territory->getCoordinates().getX());
        EXPECT_EQ(territory->getID(), expected);
        ASSERT_EQ(territory->getNeighbors().size(), 6u) << territory->getCoordinatesString();
        const std::vector<unsigned int> ids = idsOf(territory->getNeighbors());
        // The set must iterate by ID; an order by pointer would depend on the memory layout and
        // could differ between runs.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        // Adjacency is mutual, and every neighbour lies one tile away.
        for (Territory* neighbor : territory->getNeighbors()) {
            EXPECT_EQ(neighbor->getNeighbors().count(territory), 1u);
            EXPECT_EQ(world->getTileDistance(*territory, *neighbor), 1u);
        }
        EXPECT_EQ(territory->getNeighbors().count(territory), 0u);
    }
}

// Odd rows sit half a tile further east than even rows, so the x step of a diagonal direction
// depends on the row. Direction 0 leads from (3, 3) to (3, 4) with x unchanged, but from (0, 2) to
// (-1, 3), which wraps to (7, 3). Directions 2 and 5 stay in the row. A direction above 5 gives
// back the tile itself, as 6 and 99 show.
TEST_F(TerritoryTest, NeighbourDirectionsWrapAtBothEdges) {
    const struct {
        int x, y;
        unsigned int direction;
        int toX, toY;
    } cases[] = {
        {0, 2, 0, 7, 3}, {0, 2, 5, 7, 2}, {7, 3, 1, 0, 4}, {0, 2, 1, 0, 3}, {0, 2, 2, 1, 2}, {0, 2, 3, 0, 1},
        {0, 2, 4, 7, 1}, {3, 0, 4, 2, 5}, {3, 5, 1, 4, 0}, {7, 5, 2, 0, 5}, {3, 3, 0, 3, 4}, {3, 3, 3, 4, 2},
        {3, 3, 6, 3, 3}, {3, 3, 99, 3, 3},
    };
    for (const auto& c : cases) {
        const Territory& neighbor = at(c.x, c.y).getNeighbor(c.direction);
        EXPECT_EQ(&neighbor, &at(c.toX, c.toY))
            << c.x << "," << c.y << " direction " << c.direction << " gave " << neighbor.getCoordinatesString();
    }
    // The six directions are the linked neighbours.
    Territory& centre = at(4, 3);
    Territory::Set around;
    for (unsigned int direction = 0; direction < 6; ++direction) {
        around.insert(&centre.getNeighbor(direction));
    }
    EXPECT_EQ(around, centre.getNeighbors());
}

// The neighbour sets leave out the centre while the region counts it, which is why the region
// reaches 48 and not 47. Range 0 gives an empty set, not the tile itself.
TEST_F(TerritoryTest, RangesAndTheDistantSets) {
    Territory& centre = at(4, 3);
    EXPECT_TRUE(centre.getNeighborsInRange(0).empty());
    EXPECT_EQ(centre.getNeighborsInRange(1), centre.getNeighbors());
    // Rings of 6 and 12 tiles; nothing of the set lies farther than its range.
    EXPECT_EQ(centre.getNeighborsNearby().size(), 18u);
    for (const Territory* territory : centre.getNeighborsNearby()) {
        EXPECT_LE(world->getTileDistance(centre, *territory), 2u);
    }
    EXPECT_EQ(centre.getNeighborsNearby().count(&centre), 0u);
    EXPECT_EQ(centre.getNeighborsInTheArea().count(&centre), 0u);
    EXPECT_EQ(centre.getTerritoriesInTheRegion().count(&centre), 1u);
    // On an 8 x 6 map ten steps reach every tile.
    EXPECT_EQ(centre.getTerritoriesInTheRegion().size(), 48u);
}

// A water tile reports the size of its own body of water, a land tile the sum over the different
// bodies it touches. Tile (6, 2) touches the lake at (5, 2) and the ocean at (7, 2), hence 3 + 6 =
// 9. Tile (4, 3) touches two lake tiles, yet the lake counts once and gives 3.
TEST_F(TerritoryTest, WaterCountsFollowTheBodiesOfWater) {
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        territory->setLand(true);
    }
    // A lake of three tiles in a row and an ocean of one column.
    for (int x : {3, 4, 5}) {
        at(x, 2).setLand(false);
    }
    for (int y = 0; y < 6; ++y) {
        at(7, y).setLand(false);
    }
    // The counts are worked out here for the whole map, so the call has to follow the last
    // setLand().
    world->getTerritoryManager().setAccessibleWaterTerritories();
    const struct {
        int x, y;
        unsigned int expected;
    } cases[] = {
        {3, 2, 3}, {4, 2, 3}, {5, 2, 3}, // the lake
        {4, 3, 3},                       // land on the lake shore
        {7, 0, 6},                       // the ocean
        {6, 0, 6},                       // land on the ocean shore
        {6, 2, 9},                       // land between lake and ocean
        {0, 5, 6},                       // land touching the ocean across the wrapped edge
        {2, 4, 0},                       // land inland
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.x, c.y).getAccessibleWaterTerritories(), c.expected) << c.x << "," << c.y;
    }
    // Connected ranges stay on the same surface.
    const Territory::Set lake = at(4, 2).getConnectedNeighborsInRange(3);
    // The start tile, 20, belongs to this set, unlike in getNeighborsNearby(). Ocean tile (7, 2)
    // is also three tiles away but missing, because land at (6, 2) separates it from the lake.
    EXPECT_EQ(idsOf(lake), (std::vector<unsigned int>{19, 20, 21}));
}

// The edge distance is the smallest distance to a border of the map, ignoring the wrap: (3, 2) has
// 3, 4, 2 and 3 and gets 2.
TEST_F(TerritoryTest, TextsEdgeDistanceAndWrappedPosition) {
    EXPECT_EQ(at(3, 0).getCoordinatesString(), "(3, 0)");
    EXPECT_EQ(at(3, 0).getCoordinatesStringAlt(), "X3Y0");
    EXPECT_EQ(at(3, 0).getEdgeDistance(), 0);
    EXPECT_EQ(at(3, 2).getEdgeDistance(), 2);
    EXPECT_EQ(at(6, 3).getEdgeDistance(), 1);
    // Tile (0, 5) seen from (7, 5) lies one map width further east.
    const Vector wrapped = at(0, 5).getPositionWrapped(at(7, 5));
    // A tile is 256 units wide, so one map width adds 8 * 256 = 2048 to x. In the second case the
    // two tiles already lie side by side and nothing is added.
    EXPECT_FLOAT_EQ(wrapped.getX(), at(0, 5).getPosition().getX() + 8.0f * 256.0f);
    EXPECT_FLOAT_EQ(wrapped.getY(), at(0, 5).getPosition().getY());
    const Vector near = at(3, 2).getPositionWrapped(at(4, 2));
    EXPECT_FLOAT_EQ(near.getX(), at(3, 2).getPosition().getX());
}

// A name takes its length plus one byte, so Forest fills 7 bytes and Grassland 10, and the full
// record comes to 38. A partial record holds the timed features; with none set, its 2 bytes are a
// count of zero.
TEST_F(TerritoryTest, RecordBodiesByPass) {
    Territory& source = at(5, 4);
    source.setLand(true);
    source.setWaterNeighbor(true);
    auto& features = world->getFeatureManager();
    // Not in any display order: the record keeps the order.
    source.setFeatures({&features.get("Forest"), &features.get("Grassland")});
    const struct {
        unsigned int pass;
        std::size_t size;
    } cases[] = {
        // x, y, three flags, the minerals factor, the count and two names.
        {Serializer::Pass::FULL, 2 + 2 + 3 + 8 + 2 + 7 + 10 + 4},
        {Serializer::Pass::VALUES, 2 + 2 + 3 + 8 + 2 + 7 + 10 + 2},
        {Serializer::Pass::REFERENCES, 4},
        {Serializer::Pass::PARTIAL, 2},
        {Serializer::Pass::LINKS, 0},
        {Serializer::Pass::REMOVE, 0},
    };
    for (const auto& c : cases) {
        orvek::core::Packet packet;
        source.serialize(packet, c.pass);
        EXPECT_EQ(packet.getData().size(), c.size) << "pass " << c.pass;
    }
    orvek::core::Packet full;
    source.serialize(full, Serializer::Pass::FULL);
    // Without city and controller the record ends with two 0xFFFF.
    EXPECT_EQ(full.getData().substr(full.getData().size() - 4), std::string(4, '\xFF'));

    Territory copy(*mirror);
    copy.deserialize(full, Serializer::Pass::FULL);
    EXPECT_EQ(copy.getCoordinates().getX(), 5.0f);
    EXPECT_EQ(copy.getCoordinates().getY(), 4.0f);
    EXPECT_TRUE(copy.isLand());
    EXPECT_FALSE(copy.hasLandNeighbor());
    EXPECT_TRUE(copy.hasWaterNeighbor());
    ASSERT_EQ(copy.getFeatures().size(), 2u);
    EXPECT_EQ(copy.getFeatures()[0]->getName(), "Forest");
    EXPECT_EQ(copy.getFeatures()[1]->getName(), "Grassland");
    EXPECT_EQ(copy.getCity(), nullptr);
    EXPECT_EQ(copy.getControllingCity(), nullptr);
}

// A body has to be read and checked as a whole before the tile is touched. The source lies at (2,
// 1), so a reader that stored x and failed later would leave 2 where the fresh target has 0.
TEST_F(TerritoryTest, ReadingRefusesBadBodiesAndChangesNothing) {
    Territory& source = at(2, 1);
    source.setFeatures({&world->getFeatureManager().get("Grassland")});
    orvek::core::Packet good;
    source.serialize(good, Serializer::Pass::FULL);
    std::string unknown = good.getData();
    // The wrong name has the same length, so the body stays well formed and it is the lookup of
    // the name that fails.
    unknown.replace(unknown.find("Grassland"), 9, "Glassland");
    std::string outside = good.getData();
    // The low byte comes first, so this one write turns x from 2 into 9.
    outside[0] = 9; // x = 9 on a map 8 wide
    const std::string cases[] = {
        good.getData().substr(0, good.getData().size() - 1),
        good.getData().substr(0, 3),
        unknown,
        outside,
    };
    for (const std::string& bytes : cases) {
        Territory target(*mirror);
        orvek::core::Packet packet(bytes);
        EXPECT_THROW(target.deserialize(packet, Serializer::Pass::FULL), orvek::core::Exception);
        EXPECT_EQ(target.getCoordinates().getX(), 0.0f);
        EXPECT_TRUE(target.getFeatures().empty());
    }
}

// Notes each change of the tile and whether it was announced as a partial record.
class ChangeLog : public orvek::core::Messenger {
public:
    explicit ChangeLog(tarsune::world::World& world) : world(world) {}
    void onMessage(const orvek::core::Message& message) override {
        if (message == tarsune::world::WorldMessage::TERRITORY_CHANGED) {
            // The pass has to be read during delivery, because the serializer is back at FULL once
            // a partial change is done.
            passes.push_back(world.getSerializer().getPass());
        }
    }
    tarsune::world::World& world;
    std::vector<unsigned int> passes;
};

// Adding a timed feature sends two records, a full one and then a partial one with the countdown.
// From 3, process() counts to 2, to 1 and then to 0, where the feature goes, so it lasts three
// turn steps.
TEST_F(TerritoryTest, TimedFeaturesCountDownInPartialRecords) {
    Territory& territory = at(3, 3);
    territory.setLand(true);
    ChangeLog changes(*world);
    world->addReceiver(&changes);
    territory.addFeature("Crater", 3);
    EXPECT_TRUE(territory.hasFeature("Crater"));
    EXPECT_EQ(changes.passes, (std::vector<unsigned int>{Serializer::Pass::FULL, Serializer::Pass::PARTIAL}));
    // A partial pass left in place would make the next ordinary change go out as a mere countdown
    // record.
    EXPECT_EQ(world->getSerializer().getPass(), Serializer::Pass::FULL);
    const auto& crater = world->getFeatureManager().get("Crater");
    for (unsigned int left : {2u, 1u}) {
        changes.passes.clear();
        territory.process();
        EXPECT_TRUE(territory.hasFeature("Crater")) << left;
        EXPECT_EQ(territory.getFeatureDuration(crater), left);
        EXPECT_EQ(changes.passes, (std::vector<unsigned int>{Serializer::Pass::PARTIAL})) << left;
    }
    changes.passes.clear();
    territory.process();
    EXPECT_FALSE(territory.hasFeature("Crater"));
    EXPECT_TRUE(territory.getFeatureDurations().empty());
    // The last countdown goes out before the removal.
    EXPECT_EQ(changes.passes, (std::vector<unsigned int>{Serializer::Pass::PARTIAL, Serializer::Pass::FULL}));
    // Adding what is there, or an unknown name, changes nothing.
    territory.addFeature("Grassland", 0);
    changes.passes.clear();
    territory.addFeature("Grassland", 0);
    EXPECT_TRUE(changes.passes.empty());
    EXPECT_THROW(territory.addFeature("Lava", 0), orvek::core::Exception);
    EXPECT_EQ(territory.getFeatures().size(), 1u);
}

// A countdown that a record brings at 0 expires at the next turn step, with
// no further decrement.
TEST_F(TerritoryTest, ACountdownOfZeroExpiresAtTheNextTurnStep) {
    Territory& territory = at(3, 3);
    territory.setLand(true);
    territory.addFeature("Crater", 5);
    orvek::core::Packet record;
    record << static_cast<unsigned short>(1) << std::string("Crater") << 0u;
    territory.deserialize(record, Serializer::Pass::PARTIAL);
    ASSERT_EQ(territory.getFeatureDurations().size(), 1u);
    ASSERT_EQ(territory.getFeatureDuration(world->getFeatureManager().get("Crater")), 0u);
    ChangeLog changes(*world);
    world->addReceiver(&changes);
    // Zero has to be tested before subtracting: an unsigned 0 lowered by one would wrap to
    // 4294967295 and the crater would stay.
    territory.process();
    world->removeReceiver(&changes);
    EXPECT_FALSE(territory.hasFeature("Crater"));
    EXPECT_TRUE(territory.getFeatureDurations().empty());
    EXPECT_EQ(changes.passes, (std::vector<unsigned int>{Serializer::Pass::PARTIAL, Serializer::Pass::FULL}));
}

// addFeature() puts a feature at its display position and not at the end: Forest is added second
// and still comes first.
TEST_F(TerritoryTest, FeaturesKeepDisplayOrderAndFoldIntoTheTile) {
    Territory& territory = at(1, 4);
    territory.setLand(true);
    // A tile without features yields 1 credit, production and research.
    EXPECT_DOUBLE_EQ(territory.getCredits(), 1.0);
    EXPECT_DOUBLE_EQ(territory.getProduction(), 1.0);
    EXPECT_DOUBLE_EQ(territory.getResearch(), 1.0);
    EXPECT_DOUBLE_EQ(territory.getFood(nullptr), 0.0);
    territory.addFeature("Grassland", 0);
    territory.addFeature("Forest", 0);
    ASSERT_EQ(territory.getFeatures().size(), 2u);
    EXPECT_EQ(territory.getFeatures()[0]->getName(), "Forest");
    EXPECT_TRUE(territory.isObstructingSight());
    territory.removeFeature("Forest");
    EXPECT_FALSE(territory.isObstructingSight());
    // Pollution lands on dry land once, never on water.
    territory.pollute();
    territory.pollute();
    EXPECT_EQ(territory.getFeatures().size(), 2u);
    // Tile (2, 4) was not made land and is still water from the generator, so polluting it does
    // nothing and raises no error.
    at(2, 4).pollute();
    EXPECT_TRUE(at(2, 4).getFeatures().empty());
}

} // namespace
