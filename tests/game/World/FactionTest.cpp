/*
 * Checks how a faction is read from its XML file and how its texts are put together. Each test
 * writes a small file, builds a Faction from it and looks at the attributes, the AI and report
 * records, the error message or the formatted texts. Reading happens during construction, so a bad
 * file shows up as an exception from the constructor. Texts come from the fixture's language
 * object, which the tests fill by key. Random dialogue draws on the global generator, which is
 * replaced by a seeded one for each test.
 */
#include "game/World/Faction.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::world::Faction;

// Fixture that writes faction files into the test's data folder and keeps the global random
// generator apart from that of other tests.
class FactionTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        // The global generator is moved aside, not copied, so it is null until the next line puts
        // a seeded one in its place.
        savedRandom = std::move(orvek::core::rng);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(3);
    }
    void TearDown() override {
        // Whatever generator a test left in the global is destroyed by this assignment, so tests
        // may replace it freely and need not put it back.
        orvek::core::rng = std::move(savedRandom);
        WorldFolderTest::TearDown();
    }

    // Writes the text to World/Factions/<name>.xml and builds the faction from that file. The name
    // also forms the language keys, such as "Factions/F", and the default image. A second call
    // with the same name overwrites the file.
    std::unique_ptr<Faction> faction(const std::string& text, const std::string& name = "F") {
        const std::string path = (gameData() / "World" / "Factions" / (name + ".xml")).string();
        write(path, text);
        return std::make_unique<Faction>(*language, name, path);
    }

    // Returns the message of the exception thrown while building the faction. The fallback text
    // contains none of the expected parts, so a file that loads by mistake fails with a readable
    // result. Exceptions of another type are not caught and fail the test by themselves.
    std::string failure(const std::string& text) {
        try {
            faction(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }

    // Fills in the texts for a faction named "F" only. The quote's %1% is later replaced by the
    // leader's title and full name.
    void leaderTexts() {
        language->set("Factions/F", "Folk");
        language->set("Factions/FLeaderTitle", "T");
        language->set("Factions/FLeaderPrename", "P");
        language->set("Factions/FLeaderSurname", "S");
        language->set("Factions/FQuote", "Onward. - %1%");
        language->set("Factions/FTheme", "Hope");
        for (const char* kind : {"Insult", "Crime", "Compliment"}) {
            for (int i = 0; i < 3; ++i) {
                // Gives nine dialogue texts, such as "F/Crime2" with "Crime2(%3%)". The number
                // shows which text was drawn, and the %3% shows that the drawn text is formatted
                // in turn, giving "Crime2(T S)".
                language->set(std::string("F/") + kind + std::to_string(i),
                              std::string(kind) + std::to_string(i) + "(%3%)");
            }
        }
    }

    std::unique_ptr<orvek::core::Rand> savedRandom;
};

TEST_F(FactionTest, Attributes) {
    const auto plain = faction("<faction color=\"Red\"/>");
    EXPECT_DOUBLE_EQ(plain->getAggressiveness(), 0.5);
    EXPECT_TRUE(plain->hasAttackTargetsOnLand());
    EXPECT_FALSE(plain->isNative());
    EXPECT_EQ(plain->getSex(), "");
    EXPECT_EQ(plain->getAI(), nullptr);
    EXPECT_TRUE(plain->getReports().empty());
    EXPECT_EQ(plain->getColor(), orvek::core::Color::RED);
    EXPECT_EQ(plain->getImage(), "Factions/F");

    const auto other = faction("<faction color=\"rgba(0.1 0.2 0.3 1)\" aggressiveness=\"high\" native=\"1\" "
                               "attackTargetsOnLand=\"0\" sex=\"Male\"/>");
    // "high" is not a number, so the value stays at the default of 0.5 and the file still loads.
    EXPECT_DOUBLE_EQ(other->getAggressiveness(), 0.5);
    EXPECT_TRUE(other->isNative());
    EXPECT_FALSE(other->hasAttackTargetsOnLand());
    EXPECT_EQ(other->getSex(), "Male");
    EXPECT_EQ(other->getColor(), orvek::core::Color(0.1f, 0.2f, 0.3f, 1.0f));
    // "yes" does not count as true, unlike the "1" above, and raises no error either.
    EXPECT_FALSE(faction("<faction color=\"Red\" native=\"yes\"/>")->isNative());
}

// Repeated elements follow two rules. The last <ai>, and within it the last <attackAgent>, wins,
// which gives the rest range 4 to 5. The reports of both <reports> elements are gathered in file
// order, 2 + 2 = 4, and the <note/> between them is skipped.
TEST_F(FactionTest, AIAndReports) {
    const auto natives = faction(
        "<faction color=\"Red\"><ai><attackAgent initialRestMin=\"1\" initialRestMax=\"2\"/></ai>"
        "<ai><attackAgent initialRestMin=\"3\" initialRestMax=\"9\"/><attackAgent initialRestMin=\"4\" "
        "initialRestMax=\"5\"/></ai>"
        "<reports><report caption=\"A\" initialRestOffset=\"-2\" texture=\"X\"/><note/>"
        "<report caption=\"B\" initialRestOffset=\"0\" texture=\"Y\"/></reports>"
        "<reports><report caption=\"C\" initialRestOffset=\"1\" texture=\"Z\"/>"
        "<report caption=\"D\" initialRestOffset=\"2\" texture=\"W\"/></reports></faction>");
    ASSERT_NE(natives->getAI(), nullptr);
    ASSERT_NE(natives->getAI()->getAttackAgent(), nullptr);
    EXPECT_EQ(natives->getAI()->getAttackAgent()->getInitialRestMin(), 4u);
    EXPECT_EQ(natives->getAI()->getAttackAgent()->getInitialRestMax(), 5u);
    ASSERT_EQ(natives->getReports().size(), 4u);
    EXPECT_EQ(natives->getReports()[0].getCaption(), "A");
    EXPECT_EQ(natives->getReports()[0].getInitialRestOffset(), -2);
    EXPECT_EQ(natives->getReports()[3].getTexture(), "W");
    // An empty <ai/> still creates the AI record, only without an attack agent. A file with no
    // <ai> gives a null AI, so callers have to test both pointers.
    const auto idle = faction("<faction color=\"Red\"><ai/></faction>");
    ASSERT_NE(idle->getAI(), nullptr);
    EXPECT_EQ(idle->getAI()->getAttackAgent(), nullptr);
}

TEST_F(FactionTest, ReadingErrors) {
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"<faction/>", "No such node (<xmlattr>.color)"},
        {"<faction color=\"Mauve\"/>", "Mauve"},
        {"<faction color=\"rgba(1 1 1\"/>", "Invalid color"},
        {"<faction color=\"Red\"><ai><attackAgent initialRestMin=\"5\" initialRestMax=\"4\"/></ai></faction>",
         "initialRestMin \"5\" is above initialRestMax \"4\""},
        {"<faction color=\"Red\"><ai><attackAgent initialRestMin=\"5\"/></ai></faction>", "initialRestMax"},
        {"<faction color=\"Red\"><reports><report caption=\"A\" texture=\"X\"/></reports></faction>",
         "initialRestOffset"},
        {"<faction color=\"Red\"><leader/></faction>", "Invalid tag: \"leader\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr(c.part));
        // The signature of load() is expected in every message, also when the fault lies in a
        // color, an attack agent or a report.
        EXPECT_THAT(message, HasSubstr("virtual void tarsune::world::Faction::load()"));
    }
}

TEST_F(FactionTest, Texts) {
    leaderTexts();
    const auto folk = faction("<faction color=\"Red\" icon=\"Factions/Icon\"/>");
    EXPECT_EQ(folk->getLeaderName(), "P S");
    EXPECT_EQ(folk->getLeaderTitleAndSurname(), "T S");
    EXPECT_EQ(folk->getLeaderTitleAndName(), "T P S");
    EXPECT_EQ(folk->getTheme(), "<style name='Small'/>Hope<style name='Default'/>");
    // These texts are set after the faction was built and still appear below, so they are looked
    // up on each call and not stored at construction.
    language->set("Factions/FProperties", "Strong");
    language->set("Factions/FDescription", "They came first.");
    const std::string hint = "<icon color='Red' texture='Factions/Icon' width='16'/> <style name='Large'/>Folk"
                             "<style name='Default'/><br/>Strong<br/><br/>Onward. - T P S";
    EXPECT_EQ(folk->getHint(nullptr, nullptr), hint);
    EXPECT_EQ(folk->getInfo(nullptr, nullptr), hint + "<br/><br/>They came first.");

    // Placeholder 8 gives an empty text, and 6 passes the caller's argument through.
    EXPECT_EQ(folk->formatDialogue("%8%", "arg"), "");
    EXPECT_EQ(folk->formatDialogue("%6%", "arg"), "arg");
    EXPECT_EQ(folk->formatDialogue("%1%|%2%|%3%|%9%|%10%", "x"), "T|S|T S|P|P S");

    // The crime is drawn first, then the compliment, then the insult.
    orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    const std::string line = folk->formatDialogue("%7%/%5%/%4%", "");
    // A second generator with the same seed repeats the draws made by formatDialogue(), so the
    // expected numbers are computed and not written down.
    orvek::core::Rand same(11);
    const int crime = same._get(0, 2);
    const int compliment = same._get(0, 2);
    const int insult = same._get(0, 2);
    EXPECT_EQ(line, "Crime" + std::to_string(crime) + "(T S)/Compliment" + std::to_string(compliment) +
                        "(T S)/Insult" + std::to_string(insult) + "(T S)");
    // Seeding again rewinds the sequence. The first draw is now used for the insult, so its number
    // equals the one that went to the crime before.
    orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    EXPECT_EQ(folk->getRandomInsult(), "Insult" + std::to_string(crime) + "(T S)");

    language->set("Factions/FLeaderTitle", "");
    // The separating space stays even when the title is empty.
    EXPECT_EQ(folk->getLeaderTitleAndSurname(), " S");
    // No texts were set for "G". Building the faction works without them, and the failure comes
    // only when the quote is asked for.
    const auto unnamed = faction("<faction color=\"Red\"/>", "G");
    EXPECT_THROW(unnamed->getQuote(), orvek::core::Exception);
}

} // namespace
