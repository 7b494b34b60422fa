/*
 * Checks the settings of a game: which values their setters take, how texts and dates are built
 * from the language table, how map dimensions come from an XML file, and how the settings travel
 * as a byte record. The fixture's world owns the settings under test, and a generator of known
 * seed stands in for the global one while a test runs. The language texts are checked without that
 * fixture, on the game's own folders. Malformed records are made from a good one by changing or
 * cutting its bytes; a second world holding a marker value then shows whether a refused record
 * left something behind.
 */
#include "game/World/WorldParameters.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::world::WorldParameters;

// Adds a seeded generator to the base fixture's world, so that a test can compare the next draw
// with that of a second generator built from the same seed.
class WorldParametersTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        // The generator is global and outlives the test, so it is moved aside, not dropped. The
        // seeded one goes in after the base SetUp, so nothing done there can advance its sequence.
        savedRandom = std::move(orvek::core::rng);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(7);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the assignment destroys the seeded generator and gives the
        // earlier one back before the base fixture takes its own things down. Without it, later
        // tests would go on drawing from this sequence.
        orvek::core::rng = std::move(savedRandom);
        WorldFolderTest::TearDown();
    }

    WorldParameters& parameters() { return world->getParameters(); }

    std::unique_ptr<orvek::core::Rand> savedRandom;
};

// Paces 0 to 3 scale by 0.5, 1.0, 1.5 and 2.0. Pace 4 and aggression 5 are the lobby's random
// values; as long as they are unresolved their modifier is 1.0.
TEST_F(WorldParametersTest, Modifiers) {
    const struct {
        unsigned int pace;
        unsigned int aggression;
        double paceModifier;
        double aggressionModifier;
    } cases[] = {
        {0, 0, 0.5, 1.0}, {1, 1, 1.0, 0.67}, {2, 4, 1.5, 2.0 * 2.0 / 3.0}, {3, 3, 2.0, 0.75},
        {4, 5, 1.0, 1.0}, {1, 2, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        // Puts both settings into one number for the failure message: pace 2 with aggression 4
        // shows as 24.
        SCOPED_TRACE(c.pace * 10 + c.aggression);
        parameters().setPace(c.pace);
        parameters().setAlienAggression(c.aggression);
        EXPECT_DOUBLE_EQ(parameters().getPaceModifier(), c.paceModifier);
        // The comparison allows only a few units in the last place, which is why the table spells
        // out 2.0 * 2.0 / 3.0; a rounded 1.33 would fail.
        EXPECT_DOUBLE_EQ(parameters().getAlienAggressionModifier(), c.aggressionModifier);
    }
}

// The natives' hint tells what the pace gives where it is not the usual one.
TEST_F(WorldParametersTest, TheNativesHintTellsWhatThePaceGives) {
    // The texts are set here, so the expected hints do not depend on the wording of the language
    // files. The pace's sentence is looked up by its number and joined to the aggression's hint
    // with one space; at pace 1 the hint stays as it is, with no trailing space.
    language->set("WorldParameters/AlienAggression2Hint", "They raid after some thirty turns.");
    language->set("WorldParameters/AlienAggressionAtPace0", "Fast: half as many.");
    language->set("WorldParameters/AlienAggressionAtPace3", "Very slow: twice as many.");
    const struct {
        unsigned int pace;
        std::string hint;
    } cases[] = {
        {0, "They raid after some thirty turns. Fast: half as many."},
        {1, "They raid after some thirty turns."},
        {3, "They raid after some thirty turns. Very slow: twice as many."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        EXPECT_EQ(WorldParameters::getAlienAggressionHint(*language, 2, c.pace), c.hint);
    }
}

// The game's own texts: at the fast pace, in English and German, the hint of
// every aggression tells the pace's share.
TEST(WorldParametersTexts, EveryAggressionsHintTellsWhatTheFastPaceGives) {
    for (const char* tongue : {"English", "German"}) {
        SCOPED_TRACE(tongue);
        orvek::core::LanguageManager table("language");
        table.setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/" + tongue + "/");
        // Aggressions 0 to 4 are the real ones; 5 stands for a random choice and is left out.
        for (unsigned int aggression = 0; aggression < 5; ++aggression) {
            const std::string usual = WorldParameters::getAlienAggressionHint(table, aggression, 1);
            const std::string fast = WorldParameters::getAlienAggressionHint(table, aggression, 0);
            EXPECT_EQ(fast, usual + " " + table.get("WorldParameters/AlienAggressionAtPace0"));
            // For these paces it is enough that something is added to the usual hint. Pace 4, the
            // random value, is among them, so it needs a text of its own in both languages.
            for (const unsigned int pace : {2u, 3u, 4u}) {
                EXPECT_NE(WorldParameters::getAlienAggressionHint(table, aggression, pace), usual) << pace;
            }
        }
    }
}

// Months count from 0 and turn 1 is the first month of 2107, so from there on the month is (turn -
// 1) % 12 and the year 2107 + (turn - 1) / 12: turn 25 gives 24 % 12 = 0 and 2107 + 2 = 2109. Turn
// 0 shares the date of turn 1; with unsigned numbers a plain turn - 1 would wrap there.
TEST_F(WorldParametersTest, Calendar) {
    const struct {
        unsigned int turn;
        unsigned int month;
        unsigned int year;
    } cases[] = {{0, 0, 2107}, {1, 0, 2107}, {12, 11, 2107}, {13, 0, 2108}, {25, 0, 2109}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorldParameters::getMonth(c.turn), c.month) << c.turn;
        EXPECT_EQ(WorldParameters::getYear(c.turn), c.year) << c.turn;
    }
    language->set("GUI/Month11", "December");
    language->set("GUI/Date", "%1% of %2%");
    EXPECT_EQ(WorldParameters::getDate(*language, 12), "December of 2107");
    parameters().setTurn(12);
    EXPECT_EQ(parameters().getDate(*language), "December of 2107");
    // Turn 13 falls in month 0, whose name has not been put in the table. A missing month name
    // throws instead of giving a date with a gap.
    EXPECT_THROW(WorldParameters::getDate(*language, 13), orvek::core::Exception);
}

TEST_F(WorldParametersTest, Properties) {
    // Labels and values both come from the table, so the "Shape" label can read "Land". The value
    // keys carry the default settings: size 2, shape 1, aggression 2 and pace 1.
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"WorldParameters/Size", "Size"}, {"WorldParameters/Size2", "Medium"},
             {"WorldParameters/Shape", "Land"}, {"WorldParameters/Shape1", "Continents"},
             {"WorldParameters/AlienAggression", "Natives"}, {"WorldParameters/AlienAggression2", "Normal"},
             {"WorldParameters/Pace", "Pace"}, {"WorldParameters/Pace1", "Normal"}, {"GUI/Players", "Players"},
             {"GUI/Turn", "Turn"}}) {
        language->set(key, value);
    }
    parameters().setTurn(4);
    EXPECT_EQ(parameters().getProperties(),
              "<style name='Small'/>Size: Medium<br/>Land: Continents<br/>Natives: Normal<br/>Pace: Normal<br/>"
              "Players: 0<br/>Turn: 4<style name='Default'/>");
}

// The lobby's random values are accepted and resolved before a map is made;
// values that ask for nothing draw nothing.
TEST_F(WorldParametersTest, RandomSettings) {
    // The defaults hold no random value, so this call must leave the generator alone. A new
    // generator of SetUp's seed 7 therefore gives the same next number as the global one; a single
    // draw in between would shift the sequence.
    parameters().resolveRandomSettings();
    orvek::core::Rand fresh(7);
    EXPECT_EQ(orvek::core::rng->_get(0u, 1000000u), fresh._get(0u, 1000000u)) << "a number was drawn";
    EXPECT_EQ(parameters().getSize(), 2u);

    // Each value is one past the last real choice of its setting, which is how the lobby asks for
    // a random one: sizes run from 0 to 4, so 5 is random.
    parameters().setSize(5);
    parameters().setShape(3);
    parameters().setPace(4);
    parameters().setAlienAggression(5);
    parameters().setTemperature(3);
    parameters().setRevealedResearchTiers(5);
    EXPECT_EQ(parameters().getSize(), 5u);
    // A random size has no table entry yet. The dimension reads as zero, and hasDimension() tells
    // callers to wait until the settings are resolved.
    EXPECT_EQ(parameters().getDimension(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(parameters().hasDimension());
    parameters().resolveRandomSettings();
    // The results are unsigned, so the upper bound alone proves that a real choice was made. The
    // exact draws are left open, so a change in their order does not break the test.
    EXPECT_LE(parameters().getSize(), 4u);
    EXPECT_LE(parameters().getShape(), 2u);
    EXPECT_LE(parameters().getPace(), 3u);
    EXPECT_LE(parameters().getAlienAggression(), 4u);
    EXPECT_LE(parameters().getTemperature(), 2u);
    EXPECT_LE(parameters().getRevealedResearchTiers(), 4u);
}

// Size, shape and temperature pick entries of the map tables: a value
// outside them is refused and the current one kept. Every other setting
// stores its argument at the field's width (one byte), so 300 is kept as 44,
// and the modifiers fall back to 1 for a value they do not know.
TEST_F(WorldParametersTest, OutOfRangeValuesIndexingTablesAreRefusedTheOthersStored) {
    using Parameters = tarsune::world::WorldParameters;
    // Each row pairs a setter with its getter through member pointers. For the first three rows
    // the expected number is the default that a refused value leaves in place; 300 is 256 + 44, so
    // one byte keeps 44.
    const struct {
        const char* setting;
        void (Parameters::*set)(unsigned int);
        unsigned int (Parameters::*get)() const;
        unsigned int value;
        unsigned int expected;
    } cases[] = {
        {"size", &Parameters::setSize, &Parameters::getSize, 6, 2},
        {"shape", &Parameters::setShape, &Parameters::getShape, 4, 1},
        {"temperature", &Parameters::setTemperature, &Parameters::getTemperature, 4, 1},
        {"pace", &Parameters::setPace, &Parameters::getPace, 5, 5},
        {"pace", &Parameters::setPace, &Parameters::getPace, 300, 44},
        {"aggression", &Parameters::setAlienAggression, &Parameters::getAlienAggression, 6, 6},
        {"tiers", &Parameters::setRevealedResearchTiers, &Parameters::getRevealedResearchTiers, 6, 6},
        {"victory", &Parameters::setVictory, &Parameters::getVictory, 4, 4},
        {"player count", &Parameters::setPlayerCount, &Parameters::getPlayerCount, 17, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.value));
        // Back to the defaults before each row, so that a refused value is compared with the
        // default and not with what an earlier row stored.
        parameters().reset();
        (parameters().*c.set)(c.value);
        EXPECT_EQ((parameters().*c.get)(), c.expected);
    }
    parameters().reset();
    parameters().setPace(5);
    parameters().setAlienAggression(6);
    EXPECT_EQ(parameters().getPaceModifier(), 1.0);
    EXPECT_EQ(parameters().getAlienAggressionModifier(), 1.0);
    // Asking for a size by number is stricter than setting it: setSize(6) is ignored, but a lookup
    // of entry 6 throws.
    EXPECT_THROW(parameters().getDimension(6), orvek::core::Exception);
}

TEST_F(WorldParametersTest, DimensionsFromFile) {
    const std::string path = (root / "Params.xml").string();
    writeParameters(path);
    parameters().setFromFile(path);
    EXPECT_EQ(parameters().getDimension(), orvek::core::Vector(12.0f, 10.0f, 0.0f, 1.0f));
    EXPECT_EQ(parameters().getDimension(4), orvek::core::Vector(16.0f, 14.0f, 0.0f, 1.0f));
    EXPECT_TRUE(parameters().hasDimension());

    write(path, "<worldParameters><size><tiny dimension=\"1 2\"/><small dimension=\"3 4\"/>"
                "<medium dimension=\"5 6\"/><large dimension=\"7 8\"/></size></worldParameters>");
    // The file has no entry for the fifth size. The four entries before it have been taken when
    // the call throws, so size 3 now reads 7 by 8 while size 4 keeps 16 by 14 from the first file:
    // a failed read does not roll back.
    EXPECT_THROW(parameters().setFromFile(path), orvek::core::Exception);
    EXPECT_EQ(parameters().getDimension(3), orvek::core::Vector(7.0f, 8.0f, 0.0f, 1.0f));
    EXPECT_EQ(parameters().getDimension(4), orvek::core::Vector(16.0f, 14.0f, 0.0f, 1.0f));

    // In turn: a zero side, a missing second number, a negative side, a fraction, and text that is
    // no number. A dimension must be two whole numbers above zero.
    for (const char* huge : {"0 14", "16", "-3 4", "2.5 3", "x y"}) {
        SCOPED_TRACE(huge);
        writeParameters(path, huge);
        EXPECT_THROW(parameters().setFromFile(path), orvek::core::Exception);
    }
    EXPECT_THROW(parameters().setFromFile((root / "Missing.xml").string()), orvek::core::Exception);
}

TEST_F(WorldParametersTest, RecordRoundTrip) {
    parameters().setMultiplayer(true);
    // A turn above 255 shows that the field is wider than the one byte the small settings use.
    parameters().setTurn(300);
    parameters().setShape(2);
    parameters().setSize(4);
    parameters().setTemperature(0);
    parameters().setAlienAggression(4);
    parameters().setRevealedResearchTiers(3);
    // Only one of the three victory flags is switched off, so flags swapped between writer and
    // reader would show below.
    parameters().setAllowMilitaryVictory(false);
    parameters().setSeed(123456789u);
    parameters().setVictory(2);
    parameters().setName("Nowhere");
    parameters().setPace(3);
    auto human = std::make_unique<tarsune::world::Player>(*world, "H", "");
    human->setHumanControlled(true);
    // The manager takes over the raw pointer, hence the release(). Two players are added but one
    // is human, and the record's player count comes out as 1: it counts human players and is not
    // taken from setPlayerCount.
    world->getPlayerManager().add(human.release());
    world->getPlayerManager().add(new tarsune::world::Player(*world, "Open", ""));
    orvek::core::Packet packet;
    parameters().serialize(packet, 0);
    // Pins the record's length for a name of seven letters. A field added, dropped or widened
    // changes it, and with it the offsets that MalformedRecordsAreRefused relies on.
    EXPECT_EQ(packet.getData().size(), 26u);

    tarsune::world::World other(*language, false);
    WorldParameters& read = other.getParameters();
    read.deserialize(packet, 0);
    EXPECT_TRUE(read.isMultiplayer());
    EXPECT_EQ(read.getTurn(), 300u);
    EXPECT_EQ(read.getShape(), 2u);
    EXPECT_EQ(read.getSize(), 4u);
    EXPECT_EQ(read.getTemperature(), 0u);
    EXPECT_EQ(read.getAlienAggression(), 4u);
    EXPECT_EQ(read.getRevealedResearchTiers(), 3u);
    EXPECT_TRUE(read.hasAllowEconomyVictory());
    EXPECT_FALSE(read.hasAllowMilitaryVictory());
    EXPECT_TRUE(read.hasAllowResearchVictory());
    EXPECT_EQ(read.getPlayerCount(), 1u);
    EXPECT_EQ(read.getSeed(), 123456789u);
    EXPECT_EQ(read.getVictory(), 2u);
    EXPECT_EQ(read.getName(), "Nowhere");
    EXPECT_EQ(read.getPace(), 3u);
}

// A peer's record with a size, shape or temperature outside the map tables,
// or cut short, is refused and changes nothing; the other settings out of
// range are stored and sent as they came, and the modifiers fall back to 1.
TEST_F(WorldParametersTest, MalformedRecordsAreRefused) {
    orvek::core::Packet good;
    parameters().serialize(good, 0);
    const std::string bytes = good.getData();
    // Offsets: shape 3, size 4, temperature 5.
    for (std::size_t offset : {3u, 4u, 5u}) {
        SCOPED_TRACE(offset);
        std::string bad = bytes;
        // 200 lies beyond both the real choices and the random value of all three settings.
        bad[offset] = static_cast<char>(200);
        orvek::core::Packet packet(bad);
        tarsune::world::World other(*language, false);
        other.getParameters().setName("Kept");
        EXPECT_THROW(other.getParameters().deserialize(packet, 0), orvek::core::Exception);
        // The name and the size were there before the read. Both must survive, so the values have
        // to be checked before the first one is stored.
        EXPECT_EQ(other.getParameters().getName(), "Kept");
        EXPECT_EQ(other.getParameters().getSize(), 2u);
    }
    // Offsets: aggression 6, tiers 7, player count 11, victory 16, pace last.
    using Parameters = tarsune::world::WorldParameters;
    // Pace is addressed from the end of the record because the name, whose length varies, lies
    // ahead of it.
    const struct {
        std::size_t offset;
        unsigned int (Parameters::*get)() const;
    } stored[] = {
        {6, &Parameters::getAlienAggression}, {7, &Parameters::getRevealedResearchTiers},
        {11, &Parameters::getPlayerCount},    {16, &Parameters::getVictory},
        {bytes.size() - 1, &Parameters::getPace},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.offset);
        std::string odd = bytes;
        odd[c.offset] = static_cast<char>(200);
        orvek::core::Packet packet(odd);
        tarsune::world::World other(*language, false);
        ASSERT_NO_THROW(other.getParameters().deserialize(packet, 0));
        EXPECT_EQ((other.getParameters().*c.get)(), 200u);
        // The player count sent is the writer's own player set's.
        if (c.offset != 11) {
            orvek::core::Packet again;
            other.getParameters().serialize(again, 0);
            // Where char is signed, the byte 200 reads as -56; the cast brings it back before the
            // comparison.
            EXPECT_EQ(static_cast<unsigned char>(again.getData()[c.offset]), 200u);
        }
    }
    {
        std::string odd = bytes;
        odd[6] = static_cast<char>(9);
        odd[bytes.size() - 1] = static_cast<char>(9);
        orvek::core::Packet packet(odd);
        tarsune::world::World other(*language, false);
        other.getParameters().deserialize(packet, 0);
        EXPECT_EQ(other.getParameters().getPaceModifier(), 1.0);
        EXPECT_EQ(other.getParameters().getAlienAggressionModifier(), 1.0);
    }
    // Tries each proper prefix, from the empty record to one that lacks just the final pace byte.
    // Seed 5 must still be there afterwards, so nothing may be stored until the whole record has
    // been read.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        orvek::core::Packet packet(bytes.substr(0, length));
        tarsune::world::World other(*language, false);
        other.getParameters().setSeed(5);
        EXPECT_THROW(other.getParameters().deserialize(packet, 0), orvek::core::Exception) << length;
        EXPECT_EQ(other.getParameters().getSeed(), 5u);
    }
}

} // namespace
