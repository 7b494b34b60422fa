// The data the turn report, the game-over panel, the military panel, the
// compendium and the tips read: every language key they form, filled with as
// many arguments as the panels give, and every picture, piece of music and
// sound they name.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Vector.h"
#include "engine/Video/PNG.h"
#include "game/World/Event.h"

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tarsune::world::Event;

using testsupport::DATA;
// Each name is a part of two language keys and one texture path: "Forge" stands for the texts
// "Factions/ForgeWelcome" and "Factions/ForgeProperties" and for the picture "Factions/Forge.png".
// A name added here therefore needs both texts and the PNG.
const std::vector<std::string> FACTIONS = {"Bastion", "Concord", "Forge", "Tideborn", "Verdant", "Wayfarers"};
// Used in two ways: alone after "Reports/", as a text with two arguments, and as a suffix to the
// name of a reward event, as a text shown unformatted.
const std::vector<std::string> REWARDS = {"CreditsReward",  "FoodReward",       "MineralsReward",
                                          "PolluteReward",  "ResearchReward",   "TechnologyReward",
                                          "UnitReward",     "UnitDamageReward", "UnitRankReward"};

// Negative because 0 is a real count: a text with 0 arguments still goes through the formatter,
// one with UNFORMATTED never does.
constexpr int UNFORMATTED = -1;

// How many arguments the report panel gives the text of a report type;
// UNFORMATTED for a text shown as it is.
int argumentsOf(unsigned int type) {
    switch (type) {
    case Event::FlavorEconomyVictory:
    case Event::FlavorMilitaryVictory:
    case Event::FlavorResearchVictory:
    case Event::FlavorEliminationDefeat:
        return 3;
    case Event::FlavorEconomyDefeat:
    case Event::FlavorMilitaryDefeat:
    case Event::FlavorResearchDefeat:
    case Event::NewsBlackHoleGeneratorBuilt:
    case Event::NewsEconomyVictoryNear:
    case Event::NewsFactionEliminated:
    case Event::NewsMilitaryVictoryNear:
    case Event::NewsNuclearLaunchCenterBuilt:
    case Event::NewsResearchVictoryNear:
        return 5;
    case Event::FlavorWelcome:
        return 1;
    case Event::FlavorEra1Entered:
    case Event::FlavorEra2Entered:
        return 0;
    default:
        // Types not listed above get only the check that their key exists. A report whose text
        // starts to take arguments needs a case here, or a wrong placeholder in it goes unnoticed.
        return UNFORMATTED;
    }
}

// Whether the text takes the arguments: every placeholder is filled.
bool fills(const std::string& text, int count) {
    // Parsing the text, feeding the arguments and building the result all stand inside the try,
    // since a text that does not fit may show itself at any of these steps. With a count of 0 the
    // loop is skipped and only the parsing and str() decide.
    try {
        orvek::core::Formatter formatter(text);
        for (int i = 0; i < count; ++i) {
            // The same "x" stands for each argument, so the number of arguments is tested and not
            // the values the panels pass.
            formatter % "x";
        }
        formatter.str();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The tests share the English table and expectKey. GoogleTest builds a new fixture for each test,
// so the table is loaded afresh each time and nothing carries over.
class WorldPanelsDataSet : public ::testing::Test {
protected:
    void SetUp() override { table.setFromDirectory((DATA / "Core" / "Languages" / "English").string() + "/"); }

    // The ASSERT leaves only this helper, not the test that called it: a missing key is reported,
    // its null text is not dereferenced, and the caller goes on to its next key.
    void expectKey(const std::string& key, int arguments) {
        const std::string* text = table.contains(key);
        ASSERT_NE(text, nullptr) << key;
        // Without this guard, -1 would run the loop in fills zero times but still parse the text
        // as a format, although the panels show it raw.
        if (arguments != UNFORMATTED) {
            EXPECT_TRUE(fills(*text, arguments)) << key << ": " << *text;
        }
    }

    orvek::core::LanguageManager table{"language"};
};

TEST_F(WorldPanelsDataSet, EveryReportTextExistsAndTakesItsArguments) {
    // The loop steps through the numeric values of the enumeration, so each number between the two
    // ends must have a name in NAME_MAP. A report type placed outside these ends is not checked.
    for (unsigned int type = Event::FlavorAlienAggressionImminent; type <= Event::RewardSunkenRuinExplored; ++type) {
        expectKey("Reports/" + Event::NAME_MAP.at(type), argumentsOf(type));
    }
    // Reward events need one more text for each pairing of event and reward, keyed by the event's
    // name directly followed by the reward's, with no separator.
    for (unsigned int type = Event::RewardHiveDestroyed; type <= Event::RewardSunkenRuinExplored; ++type) {
        for (const std::string& reward : REWARDS) {
            expectKey("Reports/" + Event::NAME_MAP.at(type) + reward, UNFORMATTED);
        }
    }
    for (const std::string& reward : REWARDS) {
        expectKey("Reports/" + reward, 2);
    }
    for (const std::string& faction : FACTIONS) {
        expectKey("Factions/" + faction + "Welcome", 2);
        expectKey("Factions/" + faction + "Properties", UNFORMATTED);
    }
    expectKey("GUI/NewTypeDiscovered", 1);
    for (const char* category : {"Advancement", "Armor", "Building", "Device", "Operation", "Unit", "Weapon"}) {
        expectKey(std::string("GUI/") + category, UNFORMATTED);
    }
}

TEST_F(WorldPanelsDataSet, EveryPanelTextExists) {
    std::vector<std::string> keys = {"GUI/Report", "GUI/Background", "GUI/Workshop", "GUI/Close",
                                     "GUI/GameOver", "GUI/ContinuePlaying", "GUI/ExitToMainMenu",
                                     "GUI/Demographics", "GUI/Total", "GUI/Diplomacy", "GUI/Economy",
                                     "GUI/Military", "GUI/Research", "WorldParameters/Difficulty",
                                     "GUI/Compendium", "GUI/Tip", "GUI/OK", "GUI/DisableTips",
                                     "GUI/DisableTipsHint", "Orders/Refit", "Timeline/Count"};
    // Grades run from 0 to 5 inclusive, which gives six advisor texts and six difficulty names.
    for (unsigned int grade = 0; grade <= 5; ++grade) {
        keys.push_back("Advisors/Military" + std::to_string(grade));
        keys.push_back("WorldParameters/Difficulty" + std::to_string(grade));
    }
    for (unsigned int victory = 0; victory <= 3; ++victory) {
        keys.push_back("WorldParameters/Victory" + std::to_string(victory));
    }
    for (const char* category : {"Advancements", "Armors", "Buildings", "Devices", "Factions", "Features",
                                 "Operations", "Technologies", "Timeline", "Tips", "Units", "Weapons"}) {
        keys.push_back(std::string("GUI/") + category);
        keys.push_back(std::string("GUI/") + category + "Help");
    }
    for (const char* sort : {"Class", "Device", "Design", "Health", "Movement", "Order", "Power", "Sight", "Upkeep",
                             "Weapon"}) {
        keys.push_back(std::string("GUI/SortBy") + sort);
    }
    // Tips are numbered from 0, so this asks for "Tips/0Name" to "Tips/24Description", 50 keys.
    // The bound is fixed here, so a further tip is checked only once it is raised.
    for (unsigned int tip = 0; tip < 25; ++tip) {
        keys.push_back("Tips/" + std::to_string(tip) + "Name");
        keys.push_back("Tips/" + std::to_string(tip) + "Description");
    }
    // The number of timeline entries is itself a text in the language table. A count of "3" adds
    // entries 0, 1 and 2, each with a name and a description, six keys in all.
    const std::string* count = table.contains("Timeline/Count");
    ASSERT_NE(count, nullptr);
    // Keeps the loop below from passing with nothing to check. std::stoul throws on a text that
    // does not start with a number, which also fails the test.
    ASSERT_GT(std::stoul(*count), 0u);
    for (unsigned long entry = 0; entry < std::stoul(*count); ++entry) {
        keys.push_back("Timeline/" + std::to_string(entry) + "Name");
        keys.push_back("Timeline/" + std::to_string(entry) + "Description");
    }
    // The keys are gathered first and checked here with EXPECT, so one run lists all the missing
    // ones.
    for (const std::string& key : keys) {
        EXPECT_NE(table.contains(key), nullptr) << key;
    }
    // German is only sampled with five keys; the full list above is checked in English.
    orvek::core::LanguageManager german("language");
    german.setFromDirectory((DATA / "Core" / "Languages" / "German").string() + "/");
    for (const char* key : {"GUI/Report", "GUI/GameOver", "GUI/Compendium", "GUI/Tip", "GUI/Close"}) {
        EXPECT_NE(german.contains(key), nullptr) << key;
    }
}

TEST_F(WorldPanelsDataSet, EveryPictureMusicAndSoundExists) {
    std::vector<std::string> textures = {"Reports/FlavorDefeat", "Reports/NewsReporter", "Advisors/Military"};
    // These are file names and must match exactly, also in case on a case-sensitive file system:
    // most are singular, but "Tips" is not.
    for (const char* category : {"Advancement", "Armor", "Building", "Device", "Faction", "Feature", "Operation",
                                 "Technology", "Timeline", "Tips", "Unit", "Weapon"}) {
        textures.push_back(std::string("Reports/ResearchComplete/") + category);
    }
    for (unsigned int type = Event::FlavorAlienAggressionImminent; type <= Event::RewardSunkenRuinExplored; ++type) {
        // Defeats and the news range have no picture under their own name; the shared ones are in
        // the list at the top of the test. The news part is a range over enumeration values, so a
        // type inserted between its two ends is exempted too.
        const bool ownPicture = !(type == Event::FlavorEconomyDefeat || type == Event::FlavorMilitaryDefeat ||
                                  type == Event::FlavorResearchDefeat || type == Event::FlavorEliminationDefeat ||
                                  (type >= Event::NewsBlackHoleGeneratorBuilt && type <= Event::NewsResearchVictoryNear));
        if (ownPicture) {
            textures.push_back("Reports/" + Event::NAME_MAP.at(type));
        }
    }
    for (const std::string& faction : FACTIONS) {
        textures.push_back("Factions/" + faction);
    }
    for (const std::string& texture : textures) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (texture + ".png"))) << texture;
    }
    for (const char* music : {"Victory", "Defeat"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Audio" / "Music" / (std::string(music) + ".ogg"))) << music;
    }
    EXPECT_TRUE(fs::is_regular_file(DATA / "Audio" / "Sounds" / "Interface" / "Discovery.ogg"));
}

TEST_F(WorldPanelsDataSet, EveryTextAndPictureOfTheMapSidePanelsExists) {
    struct Key {
        const char* name;
        int arguments;
    };
    const Key keys[] = {{"GUI/VS", UNFORMATTED},
                        {"GUI/VictoryChance", UNFORMATTED},
                        {"GUI/Efficiency", UNFORMATTED},
                        {"GUI/EstimatedCasualties", UNFORMATTED},
                        {"GUI/Players", UNFORMATTED},
                        {"GUI/Ready", UNFORMATTED},
                        {"GUI/NotReady", UNFORMATTED},
                        {"GUI/LastPing", UNFORMATTED},
                        {"GUI/(TURNS)", 1},
                        {"GUI/Refit", UNFORMATTED},
                        {"GUI/CompatibleDesigns", UNFORMATTED},
                        {"GUI/Workshop", UNFORMATTED},
                        {"GUI/Cancel", UNFORMATTED},
                        {"GUI/NoValidUnitsSelected", UNFORMATTED},
                        {"GUI/NoCompatibleDesigns", UNFORMATTED},
                        {"GUI/RefitUnits", 3},
                        {"GUI/SelectCompatibleDesign", UNFORMATTED},
                        {"GUI/Army", UNFORMATTED}};
    // Both languages are held to the same argument counts, because the code that fills a text
    // passes the same arguments whatever the language.
    orvek::core::LanguageManager german("language");
    german.setFromDirectory((DATA / "Core" / "Languages" / "German").string() + "/");
    for (const Key& key : keys) {
        expectKey(key.name, key.arguments);
        const std::string* text = german.contains(key.name);
        // Unlike the ASSERT inside expectKey, this one ends the whole test, so the keys and
        // pictures after a missing German text are not looked at in that run.
        ASSERT_NE(text, nullptr) << key.name;
        if (key.arguments != UNFORMATTED) {
            EXPECT_TRUE(fills(*text, key.arguments)) << key.name << ": " << *text;
        }
    }
    // A score grade shows a GUI/Point for each of its points (the own
    // faction's grades in the diplomacy panel).
    for (const char* texture : {"Attributes/Power", "GUI/Latency", "GUI/Bullet", "GUI/Point",
                                "Resources/PositiveGrowth", "Resources/Food", "Resources/Minerals",
                                "Resources/Production", "Resources/Research", "Resources/Credits", "Resources/Morale",
                                "Resources/Pollution"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (std::string(texture) + ".png"))) << texture;
    }
}

// A window (the compendium over the turn report) and a list (an open drop
// list over the rows beneath) hide what lies under them: inside the skin's
// 4-pixel frame their backgrounds are opaque.
TEST_F(WorldPanelsDataSet, WindowAndListBackgroundsHideWhatLiesUnderThem) {
    for (const char* texture : {"GUI/Panel", "GUI/Field"}) {
        SCOPED_TRACE(texture);
        std::vector<unsigned char> pixels;
        orvek::core::Vector dimension;
        unsigned int bits = 0;
        ASSERT_TRUE(orvek::video::PNG::read((DATA / "Video" / "Textures" / (std::string(texture) + ".png")).string(),
                                            pixels, dimension, bits));
        // The index below counts four bytes a pixel with alpha as the fourth, which holds only for
        // 32-bit images.
        ASSERT_EQ(bits, 32u);
        const auto width = static_cast<unsigned int>(dimension.getX());
        const auto height = static_cast<unsigned int>(dimension.getY());
        unsigned int seeThrough = 0;
        // Written as y + 4 < height because the values are unsigned: height - 4 would wrap to a
        // huge number for an image under 4 pixels high. At a height of 16 the rows 4 to 11 are
        // read.
        for (unsigned int y = 4; y + 4 < height; ++y) {
            for (unsigned int x = 4; x + 4 < width; ++x) {
                // At a width of 16, the pixel x = 5, y = 4 has its alpha at (4 * 16 + 5) * 4 + 3 =
                // 279. Even an alpha of 254 counts as see-through. Summing gives one failure with
                // the number of such pixels instead of one failure for each.
                seeThrough += pixels[(std::size_t(y) * width + x) * 4 + 3] < 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(seeThrough, 0u);
    }
}

} // namespace
