/*
 * Checks the shipped data directory itself rather than any class: it reads files under DATA as
 * plain text and asks the file system whether the pictures, shaders, sounds and fonts exist. The
 * skin and the language tables are searched with regular expressions and exact substrings, not
 * parsed as XML, so the spelling and order of attributes matter to the result. The three tests
 * share no state and can run in any order.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readFile;

using testsupport::DATA;

// Every picture the client's skin names is in the data set.
TEST(ShellDataSet, EveryTextureOfTheSkinExists) {
    const std::string skin = readFile(DATA / "GUI" / "Skins" / "Tarsune.xml");
    ASSERT_FALSE(skin.empty());
    // The bracketed first letter lets the pattern match a plain texture attribute as well as one
    // whose name merely ends in Texture. Group 1 is the name without its quotes, and an empty
    // attribute is skipped because at least one character is required.
    const std::regex texture("[tT]exture=\"([^\"]+)\"");
    int count = 0;
    for (auto it = std::sregex_iterator(skin.begin(), skin.end(), texture); it != std::sregex_iterator(); ++it) {
        // EXPECT lets the loop run on, so one run lists every missing picture. The extension is
        // added to the name before the paths are joined, and a name with a slash leads into a
        // subfolder.
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / ((*it)[1].str() + ".png"))) << (*it)[1];
        ++count;
    }
    // Without this, a skin in which the pattern matches nothing would pass the loop unnoticed.
    // Repeated names count each time.
    EXPECT_GT(count, 10);
    // Entries that end in ">" must appear as tags without attributes; the open ones, such as
    // "<button", may be followed by attributes.
    for (const char* entry : {"<pane>", "<panel>", "<button", "<field>", "<highlight", "<textBox", "<dropList",
                              "<hint>"}) {
        EXPECT_NE(skin.find(entry), std::string::npos) << entry;
    }
    for (const char* picture : {"SplashBackground", "BrellinGamesLogo", "OrvekStudiosLogo", "VelmorinLogo",
                                "MenuBackground", "TitleLogo"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (std::string(picture) + ".png"))) << picture;
    }
    for (const char* shader : {"MinimalTextured", "DefaultTextured", "Font", "GUI"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Shaders" / (std::string(shader) + ".xml"))) << shader;
    }
    EXPECT_TRUE(fs::is_regular_file(DATA / "Audio" / "Sounds" / "Interface" / "Chat.ogg"));
    for (const char* picture : {"Directory", "IncompatibleSaveGame", "Resources/Credits", "Resources/FoodColonist",
                                "Resources/MineralsColonist", "Resources/ProductionColonist",
                                "Resources/ResearchColonist"}) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (std::string(picture) + ".png"))) << picture;
    }
    for (const char* folder : {"SciFi", "Plain", "PlainLarge"}) {
        for (const char* style : {"Default", "Shadowed"}) {
            EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Fonts" / folder / (std::string(style) + ".xml")))
                << folder << "/" << style;
        }
    }
}

// Every text the shell looks up is written in English and in German.
TEST(ShellDataSet, EveryKeyOfTheShellIsWrittenInBothLanguages) {
    const struct {
        const char* file;
        const char* name;
    } keys[] = {
        {"Messages", "InitializingGame"}, {"Messages", "ConnectingToServer"}, {"Messages", "InitializingWorld"},
        {"Messages", "Error"},            {"Messages", "GameInitializationFailed"},
        {"Messages", "SavedGameUnreadable"},
        {"Messages", "NetworkError"},     {"Messages", "ServerUnreachable"},  {"GUI", "OK"},
        {"Messages", "AccountServiceUnreachable"}, {"Messages", "AccountServiceReplyTooLarge"},
        {"GUI", "Cancel"},                {"GUI", "All"},
        {"GUI", "Incompatible"},          {"GUI", "Directory"},               {"GUI", "Version"},
        {"GUI", "DeleteSavedGameTitle"},  {"GUI", "DeleteSavedGameMessage"},  {"GUI", "Provides"},
        {"GUI", "TURNS"},                 {"GUI", "(TURNS)"},                 {"GUI", "PurchaseProductionItem"},
        {"GUI", "XOutOfY"},
    };
    for (const char* language : {"English", "German"}) {
        for (const auto& key : keys) {
            const std::string table = readFile(DATA / "Core" / "Languages" / language / (std::string(key.file) + ".xml"));
            // The name must be followed by one space and then the value attribute. The quote
            // before the name keeps TURNS from being satisfied by the (TURNS) entry. The search
            // stops at the value's opening quote, so an empty text still counts as written.
            EXPECT_NE(table.find("name=\"" + std::string(key.name) + "\" value=\""), std::string::npos)
                << language << " " << key.file << "/" << key.name;
        }
    }
}

// The turns text takes exactly one number, in every language there is: a
// table with no slot or a second one would fail every production row.
TEST(ShellDataSet, TheTurnsTextHasExactlyOneSlotInEveryLanguage) {
    int languages = 0;
    // Languages are found by listing the folder, so a new one is covered without a change here,
    // and it must bring both keys in its GUI.xml.
    for (const auto& entry : fs::directory_iterator(DATA / "Core" / "Languages")) {
        const std::string table = readFile(entry.path() / "GUI.xml");
        for (const std::string key : {"TURNS", "(TURNS)"}) {
            std::smatch match;
            // Parentheses are escaped because a bare "(TURNS)" would be a group: it would match
            // the TURNS entry and make match[1] the key instead of the text.
            const std::regex value("name=\"" + std::regex_replace(key, std::regex("[()]"), "\\$&") +
                                   "\" value=\"([^\"]*)\"");
            ASSERT_TRUE(std::regex_search(table, match, value)) << entry.path() << " " << key;
            try {
                // The count is of arguments, not of places, so a text that repeats %1% still
                // expects one.
                EXPECT_EQ(boost::format(match[1].str()).expected_args(), 1) << entry.path() << " " << key;
                EXPECT_NO_THROW((boost::format(match[1].str()) % 3).str()) << entry.path() << " " << key;
            } catch (const boost::io::format_error& error) {
                // A malformed text makes the boost::format constructor throw; caught here, it is
                // reported with its language and key, and the loop goes on.
                ADD_FAILURE() << entry.path() << " " << key << ": " << error.what();
            }
        }
        ++languages;
    }
    EXPECT_GE(languages, 2);
}

} // namespace
