#include "game/World/Pollution.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Diplomacy.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "tests/game/World/EconomyTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Pollution;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

// The planet's pollution from the factions' cities, and the cities'
// pollution of their own tiles.
class PollutionTest : public tarsune::testing::EconomyMapTest {
protected:
    void SetUp() override {
        EconomyMapTest::SetUp();
        orvek::core::rng = std::make_unique<orvek::core::Rand>(5);
    }

    Pollution& pollution() { return world->getPollution(); }

    // Leaves the first count tiles in ID order land and makes the rest water.
    void keepLand(unsigned int count) {
        unsigned int kept = 0;
        for (Territory* each : world->getTerritoryManager().getItems()) {
            each->setLand(kept < count);
            kept += kept < count ? 1 : 0;
        }
    }

    std::size_t newsCount() const {
        std::size_t count = 0;
        for (const Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == Event::NewsGlobalPollutionThresholdReached) {
                EXPECT_EQ(event->getReceiver(), Event::EVERY_PLAYER);
                EXPECT_EQ(event->getTurn(), 20u);
                ++count;
            }
        }
        return count;
    }

    tarsune::world::SetByID<Territory> polluted() {
        tarsune::world::SetByID<Territory> result;
        for (Territory* each : world->getTerritoryManager().getItems()) {
            if (each->hasFeature("Pollution")) {
                result.insert(each);
            }
        }
        return result;
    }
};

TEST_F(PollutionTest, IntensityIsTheFactionsPollutionPerLandTile) {
    // A smelter's 12 with no colonist working.
    City& city = found(3, 2);
    staff(city, 0, 0, 0, 0, {"Smelter"}, 1);
    ASSERT_DOUBLE_EQ(city.getPollutionPerTurn(), 12.0);
    // The natives' hive would pollute as much; it never counts.
    City& hive = found(6, 5, natives);
    staff(hive, 0, 0, 0, 0, {"Smelter"}, 1);
    const struct {
        unsigned int land;
        double intensity;
    } cases[] = {
        {48, 0.25}, {24, 0.5}, {16, 0.75}, {12, 1.0}, {5, 1.0},
        // A planet without land has nothing to pollute.
        {0, 0.0},
    };
    for (const auto& c : cases) {
        keepLand(c.land);
        messages.clear();
        pollution().process();
        EXPECT_DOUBLE_EQ(pollution().getIntensity(), c.intensity) << c.land;
        EXPECT_EQ(messages.count(WorldMessage::POLLUTION_CHANGED), 1u);
    }
    // Without the faction's city only the hive is left, and it adds nothing.
    keepLand(48);
    city.raze(nullptr, "GUI/RazeOrder", pilgrims);
    pollution().process();
    EXPECT_DOUBLE_EQ(pollution().getIntensity(), 0.0);
}

TEST_F(PollutionTest, TheNewsComesEachTimeThreeQuartersAreReached) {
    City& city = found(3, 2);
    staff(city, 0, 0, 0, 0, {"Smelter"}, 1);
    ASSERT_DOUBLE_EQ(city.getPollutionPerTurn(), 12.0);
    const struct {
        unsigned int land;
        std::size_t news;
    } steps[] = {
        {17, 0},  // 0.71
        {16, 1},  // 0.75: reached
        {13, 1},  // 0.92: still above
        {16, 1},  // 0.75: staying
        {24, 1},  // 0.5: fallen back
        {15, 2},  // 0.8: reached again
    };
    for (const auto& step : steps) {
        keepLand(step.land);
        pollution().process();
        EXPECT_EQ(newsCount(), step.news) << "land " << step.land;
    }
}

TEST_F(PollutionTest, ACityPollutesOneHarvestedTilePerThreshold) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    at(2, 2).addFeature("Hills", 0);
    staff(city, 1, 1, 0, 0);
    ASSERT_DOUBLE_EQ(city.getPollutionPerTurn(), 1.0);
    tarsune::world::SetByID<Territory> harvested;
    for (const auto& [each, harvest] : city.getFoodHarvestingTerritories()) {
        harvested.insert(each);
    }
    for (const auto& [each, harvest] : city.getMineralHarvestingTerritories()) {
        harvested.insert(each);
    }
    ASSERT_EQ(harvested.size(), 2u);
    // At intensity 0.5 the threshold is 75: 160 + 1 gathered is two
    // thresholds and 11 over.
    pollution().apply(0.5);
    ASSERT_DOUBLE_EQ(city.getPollutionThreshold(), 75.0);
    rewrite(city, [](City::Record& record) { record.pollution = 160.0; });
    // The natives rest (counter above 0) or rage (below 0); either way each
    // threshold brings their next attack one step nearer.
    natives->getDiplomacy().setAggression(*pilgrims, -10.0);
    city.pollute();
    EXPECT_DOUBLE_EQ(city.getPollution(), 11.0);
    EXPECT_EQ(polluted(), harvested);
    EXPECT_DOUBLE_EQ(natives->getDiplomacy().getAggression(*pilgrims), -12.0);

    // With nothing left to pollute the threshold still drains and angers.
    // The polluted tiles moved the city's colonists, and with them what it
    // pollutes a turn.
    rewrite(city, [](City::Record& record) { record.pollution = 100.0; });
    const double perTurn = city.getPollutionPerTurn();
    ASSERT_GT(perTurn, 0.0);
    city.pollute();
    EXPECT_DOUBLE_EQ(city.getPollution(), 100.0 + perTurn - 75.0);
    EXPECT_EQ(polluted(), harvested);
    EXPECT_DOUBLE_EQ(natives->getDiplomacy().getAggression(*pilgrims), -13.0);

    // Below the threshold the pollution only gathers.
    city.pollute();
    EXPECT_DOUBLE_EQ(city.getPollution(), 100.0 + 2.0 * perTurn - 75.0);
    EXPECT_DOUBLE_EQ(natives->getDiplomacy().getAggression(*pilgrims), -13.0);
}

TEST_F(PollutionTest, TheThresholdFollowsThePlanetsIntensity) {
    City& city = found(3, 2);
    const struct {
        double intensity;
        double threshold;
    } cases[] = {{0.0, 100.0}, {0.5, 75.0}, {0.25, 88.0}, {0.9, 55.0}, {1.0, 50.0}};
    for (const auto& c : cases) {
        pollution().apply(c.intensity);
        EXPECT_DOUBLE_EQ(city.getPollutionThreshold(), c.threshold) << c.intensity;
    }
}

// The whole-world stream writes the intensity in its values pass only; the
// reference and link passes that follow must not undo it.
TEST_F(PollutionTest, TheIntensityComesBackFromTheWholeWorldStream) {
    using Pass = tarsune::world::Serializer::Pass;
    pollution().apply(0.4);
    orvek::core::Packet stream;
    for (const unsigned int pass : {Pass::VALUES, Pass::REFERENCES, Pass::LINKS}) {
        world->getSerializer().serializePollution(pollution(), stream, pass);
    }
    pollution().apply(0.1);
    world->getSerializer().deserialize(stream);
    EXPECT_DOUBLE_EQ(pollution().getIntensity(), 0.4);
}

TEST_F(PollutionTest, ANativeCityNeverPollutes) {
    City& hive = found(3, 2, natives);
    at(4, 2).addFeature("Plains", 0);
    staff(hive, 2, 0, 0, 0);
    rewrite(hive, [](City::Record& record) { record.pollution = 500.0; });
    hive.pollute();
    EXPECT_DOUBLE_EQ(hive.getPollution(), 500.0);
    EXPECT_TRUE(polluted().empty());
}

TEST_F(PollutionTest, TurnsLeftUntilTheNextPollutedTile) {
    City& city = found(3, 2);
    pollution().apply(0.0);
    const struct {
        const char* name;
        unsigned int farmers;
        double gathered;
        std::string turns;
    } cases[] = {
        // Two farmers gather 0.8 a turn toward a threshold of 100.
        {"far", 2, 60.2, "50"},
        {"next turn", 2, 99.5, "1"},
        {"past the threshold", 2, 150.0, "1"},
        {"beyond ninety-nine", 2, 0.0, "99"},
        // Nobody at work gathers nothing.
        {"idle", 0, 10.0, "Never"},
    };
    for (const auto& c : cases) {
        staff(city, c.farmers, 0, 0, 0, {}, 2);
        const double gathered = c.gathered;
        rewrite(city, [gathered](City::Record& record) { record.pollution = gathered; });
        EXPECT_EQ(city.getPollutionTurnsLeft(), c.turns) << c.name;
    }
}

} // namespace
