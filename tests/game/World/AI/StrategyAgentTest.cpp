/*
 * Checks how the strategy agent turns a player's situation into named weights. Two plain tests
 * call the static factor functions with fixed numbers. The fixture tests place units, cities and
 * stocks in a small world, run process() through strategiesOf() and read the resulting map.
 * Changes to the world must therefore come before that call, and expected values are often written
 * out as the sum that leads to them.
 */
#include "game/World/AI/StrategyAgent.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Unit;
using tarsune::world::ai::StrategyAgent;

// The rows cover the middle of each factor and both of its ends, as the results are held between 0
// and 1. For operations the excess over the need counts as a share of the need: 6 of 4 gives 6 / 4
// - 1 = 0.5, and 12 of 4 would give 2 and is cut to 1. A need of 0 is a case apart: one operation
// gives 1, none gives 0.
TEST(StrategyFactors, FollowTheirFormulas) {
    // The values are computed while the table is built, so the name is what identifies a failing
    // row.
    const struct {
        const char* name;
        double value;
        double expected;
    } rows[] = {
        {"build of 0", StrategyAgent::getBuildFactor(0.0), 1.0},
        {"build of 0.25 clamped", StrategyAgent::getBuildFactor(0.25), 1.0},
        {"build of 2", StrategyAgent::getBuildFactor(2.0), 0.25},
        {"fight with too few units", StrategyAgent::getFightFactor(2.0, 3, 4), 1.0},
        {"fight of 0", StrategyAgent::getFightFactor(0.0, 6, 4), 1.0},
        {"fight of 2", StrategyAgent::getFightFactor(2.0, 6, 4), 0.25},
        {"fight of 0.1 clamped", StrategyAgent::getFightFactor(0.1, 4, 4), 1.0},
        {"habitat 2", StrategyAgent::getImproveHabitatFactor(2.0), 0.5},
        {"habitat 6", StrategyAgent::getImproveHabitatFactor(6.0), 0.0},
        {"habitat -3", StrategyAgent::getImproveHabitatFactor(-3.0), 1.0},
        {"morale -2", StrategyAgent::getImproveMoraleFactor(-2.0), 0.5},
        {"morale 1", StrategyAgent::getImproveMoraleFactor(1.0), 0.0},
        {"morale -9", StrategyAgent::getImproveMoraleFactor(-9.0), 1.0},
        {"pollution 3", StrategyAgent::getImprovePollutionFactor(3.0), 0.25},
        {"pollution 1", StrategyAgent::getImprovePollutionFactor(1.0), 0.0},
        {"pollution 7", StrategyAgent::getImprovePollutionFactor(7.0), 1.0},
        {"operations below need", StrategyAgent::getOperationsFactor(3, 4), 0.0},
        {"operations at need", StrategyAgent::getOperationsFactor(4, 4), 0.0},
        {"operations 6 of 4", StrategyAgent::getOperationsFactor(6, 4), 0.5},
        {"operations 12 of 4", StrategyAgent::getOperationsFactor(12, 4), 1.0},
        {"operations none needed", StrategyAgent::getOperationsFactor(1, 0), 1.0},
        {"operations none at all", StrategyAgent::getOperationsFactor(0, 0), 0.0},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(row.value, row.expected) << row.name;
    }
}

// The modifier: 1 plus a random part below 0.1 plus 0.0125 a tier, scaled by
// 6 / t beyond six turns; a zero rate with something left gives 0.
TEST(StrategyFactors, ScoreModifierScalesByTurnsAndTier) {
    // The modifier draws from this global generator, which has to exist before the first call. The
    // fixed seed makes each run of the test repeat the same draws.
    orvek::core::rng = std::make_unique<orvek::core::Rand>(7);
    const double infinity = std::numeric_limits<double>::infinity();
    // Turns are the remaining cost divided by the rate. In the first row 120 / 10 = 12 turns scale
    // by 6 / 12, so the range from 1 to 1.1 becomes 0.5 to 0.55. A stock above the cost gives -5
    // turns, which is not beyond six and so is not scaled. Tier 8 adds 8 * 0.0125 = 0.1.
    const struct {
        double remaining, rate, tier, low, high;
    } rows[] = {
        {120.0, 10.0, 0.0, 0.5, 0.55},   // 12 turns: halved
        {60.0, 10.0, 0.0, 1.0, 1.1},     // 6 turns: not scaled
        {-50.0, 10.0, 0.0, 1.0, 1.1},    // stock above the cost
        {10.0, 10.0, 8.0, 1.1, 1.2},     // the highest tier adds 0.1
        {10.0, 0.0, 0.0, 0.0, 0.0},      // endless turns
        {0.0, 0.0, 0.0, 1.0, 1.1},       // nothing left, no rate
        {infinity, 10.0, 0.0, 0.0, 0.0}, // endless cost
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.remaining) + " / " + std::to_string(row.rate));
        for (int draw = 0; draw < 20; ++draw) {
            const double value = StrategyAgent::getScoreModifier(row.remaining, row.rate, row.tier);
            EXPECT_GE(value, row.low);
            EXPECT_LE(value, row.high);
            // The upper end is never reached where there is a random part. In the rows that give
            // exactly 0 both ends are equal, so the strict check would fail there.
            if (row.high > row.low) {
                EXPECT_LT(value, row.high);
            }
        }
    }
    // The random part differs between draws.
    std::set<double> values;
    // The set drops equal values, so more than one entry means that the draws did differ.
    for (int draw = 0; draw < 5; ++draw) {
        values.insert(StrategyAgent::getScoreModifier(1.0, 1.0, 0.0));
    }
    EXPECT_GT(values.size(), 1u);
}

// The route world with units that carry the attributes the census weighs.
class StrategyAgentTest : public tarsune::testing::MoveTest {
protected:
    // The base content is written first and kept; these types come on top of it.
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        // The types differ in nothing but their one attribute, so a change in the weights can be
        // traced to that attribute.
        const auto withAttribute = [](const std::string& attribute) {
            return "<unit category=\"Tank\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
                   "<attributes><attribute name=\"" +
                   attribute + "\"/></attributes></unit>";
        };
        writeGame("Units/Boat.xml", withAttribute("Waterborne"));
        writeGame("Units/Flier.xml", withAttribute("Airborne"));
        writeGame("Units/Flak.xml", withAttribute("AntiAirborne"));
    }

    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        world->getParameters().setTurn(10);
        // The shape decides how much of the own power should be at sea: the census test expects
        // 0.75 for shape 0 and 0.5 for shape 1.
        world->getParameters().setShape(0);
    }

    // Registers the unit with the world's manager and places it on one fixed tile whoever owns it.
    // Enemies may share the tile, since these tests count units and do not move them.
    Unit& unit(const std::string& type, Player& owner) {
        auto* made = new Unit(*world, spec(type), at(5, 5), owner);
        world->getUnitManager().add(made);
        return *made;
    }

    // Returns the agent's own map, not a copy. Another call for the same player changes what an
    // earlier reference shows, so values have to be checked before the next run.
    const std::map<std::string, double>& strategiesOf(Player& player) {
        StrategyAgent& agent = player.getAI().getStrategyAgent();
        agent.process();
        return agent.getStrategies();
    }

    // Comparing whole key sets makes a surplus strategy fail the test as well as a missing one.
    static std::set<std::string> keysOf(const std::map<std::string, double>& strategies) {
        std::set<std::string> keys;
        for (const auto& entry : strategies) {
            keys.insert(entry.first);
        }
        return keys;
    }
};

// Without cities: neither the build weights nor "Landscape"; everything else.
TEST_F(StrategyAgentTest, PlayerWithoutCities) {
    ASSERT_FALSE(computer->hasTravelOnWater());
    const auto& strategies = strategiesOf(*computer);
    const std::set<std::string> expected = {"",           "Explore",       "Transport",      "Expand",
                                            "Fight",      "Operations",    "Waterborne",     "Airborne",
                                            "Biological", "Mechanical",    "AntiAirborne",   "AntiBiological",
                                            "AntiMechanical"};
    EXPECT_EQ(keysOf(strategies), expected);
    EXPECT_DOUBLE_EQ(strategies.at(""), 1.0);
    EXPECT_DOUBLE_EQ(strategies.at("Explore"), 0.0);
    EXPECT_DOUBLE_EQ(strategies.at("Transport"), 0.2);
    EXPECT_DOUBLE_EQ(strategies.at("Expand"), 0.0);
    EXPECT_DOUBLE_EQ(strategies.at("Fight"), 1.0);
    EXPECT_DOUBLE_EQ(strategies.at("Operations"), 0.0);
    // Without own or foreign units the unit weights follow "Fight".
    for (const char* name : {"Waterborne", "Airborne", "AntiMechanical"}) {
        EXPECT_DOUBLE_EQ(strategies.at(name), 1.0) << name;
    }

    // Half the map unexplored.
    std::set<unsigned int> half;
    const auto count = static_cast<unsigned int>(world->getTerritoryManager().getItems().size());
    // Explores the lower half of the IDs, which are taken to count up from 0. With an odd number
    // the half is rounded down, so the expected weight is built from count / 2: 50 of 101
    // territories would give 1 - 50 / 101, not 0.5.
    for (unsigned int id = 0; id < count / 2; ++id) {
        half.insert(id);
    }
    computer->setExploredTerritoriesByID(half);
    EXPECT_DOUBLE_EQ(strategiesOf(*computer).at("Explore"), 1.0 - static_cast<double>(count / 2) / count);
}

// Own waterborne share against the shape's wish; foreign power weighed by
// enmity, its attributes shared out.
TEST_F(StrategyAgentTest, CensusWeighsOwnAndForeignUnits) {
    unit("Boat", *computer);
    unit("Marine", *computer);
    enterWar(*computer, *third);
    unit("Flier", *third);  // an enemy's: 8
    unit("Flak", *human);   // a human's: 2
    unit("Settler", *human); // civilian: not counted
    const auto& strategies = strategiesOf(*computer);
    // One of two own units is waterborne, a share of 0.5 against a wish of 0.75, which leaves a
    // third of the wish open.
    EXPECT_NEAR(strategies.at("Waterborne"), (0.75 - 0.5) / 0.75, 1e-12);
    // Foreign power adds up to 8 + 2 = 10. The Flak's share of 0.2 counts fourfold against
    // aircraft and leaves 0.2, while the Flier's share of 0.8 becomes the wish for defence against
    // them.
    EXPECT_DOUBLE_EQ(strategies.at("Airborne"), 1.0 - 4.0 * 0.2);
    EXPECT_DOUBLE_EQ(strategies.at("AntiAirborne"), 0.8);
    EXPECT_DOUBLE_EQ(strategies.at("Biological"), 1.0);
    EXPECT_DOUBLE_EQ(strategies.at("Mechanical"), 1.0);
    // No foreign unit counted here carries either attribute, so there is nothing to counter.
    EXPECT_DOUBLE_EQ(strategies.at("AntiBiological"), 0.0);
    EXPECT_DOUBLE_EQ(strategies.at("AntiMechanical"), 0.0);

    // On continents half the power at sea is all that is wanted.
    world->getParameters().setShape(1);
    // The share of 0.5 now meets the wish exactly.
    EXPECT_NEAR(strategiesOf(*computer).at("Waterborne"), 0.0, 1e-12);
}

// A computer player at peace counts (2 - s) p, s the lower of the two
// standings; a human counts 2p.
TEST_F(StrategyAgentTest, CensusWeighsComputerNeighboursByTheLowerStanding) {
    // The third player has to be computer-controlled, since a human counts 2 whatever the
    // standings are.
    third->setHumanControlled(false);
    third->setAIControlled(true);
    // changeStanding takes a difference, so the gap to the wanted value is passed: from 0.75 to
    // 0.25 that is -0.5. Only one direction changes, hence the calls in pairs.
    const auto setStanding = [](Player& from, Player& to, double value) {
        from.getDiplomacy().changeStanding(value - from.getDiplomacy().getStanding(to), to);
    };
    setStanding(*computer, *third, 0.75);
    setStanding(*third, *computer, 0.25);
    unit("Marine", *computer);
    unit("Flak", *third);  // 2 - 0.25 = 1.75
    unit("Flier", *human); // 2
    const auto& strategies = strategiesOf(*computer);
    // The total is 1.75 + 2 = 3.75, of which the Flier holds 2. The Flak's share, taken fourfold,
    // pushes "Airborne" to about -0.87; the weight is not cut off at 0.
    EXPECT_NEAR(strategies.at("AntiAirborne"), 2.0 / 3.75, 1e-12);
    EXPECT_NEAR(strategies.at("Airborne"), 1.0 - 4.0 * 1.75 / 3.75, 1e-12);
    // The standings the other way round weigh the same.
    setStanding(*computer, *third, 0.25);
    setStanding(*third, *computer, 0.75);
    // If only the computer's own standing or the higher one counted, one of the two set-ups would
    // weigh the Flak with 2 - 0.75 = 1.25 and miss this value.
    EXPECT_NEAR(strategiesOf(*computer).at("AntiAirborne"), 2.0 / 3.75, 1e-12);
}

// With a city: the build weights and "Landscape"; stocks lower their wishes
// without limit; every run starts from scratch.
TEST_F(StrategyAgentTest, PlayerWithCities) {
    addCity(4, 4, *computer);
    computer->setFood(15);
    computer->setMinerals(0);
    unit("Former", *computer);
    const auto& strategies = strategiesOf(*computer);
    EXPECT_DOUBLE_EQ(strategies.at("Build"), 1.0);
    EXPECT_DOUBLE_EQ(strategies.at("ImproveFood"), -0.5);
    EXPECT_DOUBLE_EQ(strategies.at("ImproveMinerals"), 1.0);
    // With one Former and one city this comes to 1 - 2 = -1, so the wish for more of them turns
    // negative.
    EXPECT_DOUBLE_EQ(strategies.at("Landscape"), 1.0 - 1.0 / 0.5);
    // Only the presence of these three is checked here; their formulas have rows in the factor
    // test.
    EXPECT_EQ(strategies.count("ImproveHabitat"), 1u);
    EXPECT_EQ(strategies.count("ImprovePollution"), 1u);
    EXPECT_EQ(strategies.count("ImproveMorale"), 1u);
    // One city of tier 0 needs two defenders and has none.
    EXPECT_DOUBLE_EQ(strategies.at("Fight"), 1.0);
    EXPECT_DOUBLE_EQ(strategies.at("Operations"), 0.0);
    // addStrategy sums, so a second run on a map that had not been emptied would give 2 here.
    EXPECT_DOUBLE_EQ(strategiesOf(*computer).at(""), 1.0);
}

// Natives keep an empty map; a name added twice sums; a human-controlled
// player's weights are traced.
TEST_F(StrategyAgentTest, NativesSumsAndTraces) {
    auto* natives = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    // Not even the "" entry, which the other players get with weight 1, is added.
    EXPECT_TRUE(strategiesOf(*natives).empty());

    StrategyAgent& agent = computer->getAI().getStrategyAgent();
    testing::internal::CaptureStdout();
    agent.addStrategy("Fight", 0.25);
    agent.addStrategy("Fight", 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // process() has not run on this agent, so the sum 0.25 + 0.5 comes from the two calls above
    // alone.
    EXPECT_DOUBLE_EQ(agent.getStrategies().at("Fight"), 0.75);

    // Control is looked up when a weight is added, so switching the player over is enough for the
    // same agent to start tracing.
    computer->setHumanControlled(true);
    testing::internal::CaptureStdout();
    agent.addStrategy("Build", 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "StrategyAgent: Build 0.5\n");
}

} // namespace
