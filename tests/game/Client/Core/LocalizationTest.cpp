/*
 * Checks that the lists of written and spoken languages come from folder names found under the
 * game data and under the user data. Each test builds small folder trees through the fixture's
 * path helpers, then compares the whole returned list, so order and duplicates count too. The game
 * folders exist before each test body runs, while user folders exist only where a test makes them.
 */
#include "game/Client/Core/Localization.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/Core/DataFolderTesting.h"
#include "tests/support/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tarsune::client::core::Localization;

class LocalizationTest : public tarsune::testing::DataFolderTest {
protected:
    void SetUp() override {
        clearData();
        fs::create_directories(written());
        fs::create_directories(spoken());
    }

    static fs::path written() { return gameData() / "Core" / "Languages"; }
    static fs::path spoken() { return gameData() / "Audio" / "Sounds" / "Languages"; }
    // Mirrors a game path under the user data by its part relative to gameData(): the written
    // folder becomes Core/Languages below userData().
    static fs::path user(const fs::path& game) { return userData() / fs::relative(game, gameData()); }

    static void folders(const fs::path& parent, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            fs::create_directories(parent / name);
        }
    }

};

TEST_F(LocalizationTest, GameAndUserLanguagesAreMergedAndSorted) {
    folders(written(), {"German", "Spanish"});
    // German is in both places and must be listed once.
    folders(user(written()), {"French", "German"});
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("French", "German", "Spanish"));
    EXPECT_THAT(Localization::getAvailableSpokenLanguages(), IsEmpty());
}

TEST_F(LocalizationTest, SpokenLanguagesComeFromTheSoundFolders) {
    folders(spoken(), {"English"});
    folders(user(spoken()), {"German"});
    folders(written(), {"Spanish"});
    EXPECT_THAT(Localization::getAvailableSpokenLanguages(), ElementsAre("English", "German"));
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("Spanish"));
}

// Stems that are no plain language name (dots, other signs) cannot be chosen
// and are left out.
TEST_F(LocalizationTest, OnlyFoldersCountAndNamesAreStems) {
    // German.old has the stem German and merges with the plain folder, while Old.German.bak keeps
    // a dot in its stem, Old.German, and drops out. The order is by character code, so lowercase
    // spanish follows Zulu.
    folders(written(), {"German", "German.old", "spanish", "Zulu", "Old.German.bak", ".hidden", "Bad$Name"});
    std::ofstream(written() / "Readme.txt") << "not a language";
    std::ofstream(written() / "Italian") << "a file, not a folder";
    // A link to a folder counts as a folder and is listed under the link's own name.
    fs::create_directory_symlink(written() / "Zulu", written() / "Linked");
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(),
                ElementsAre("German", "Linked", "Zulu", "spanish"));
}

TEST_F(LocalizationTest, UserCopyThatIsNoFolderIsIgnored) {
    folders(written(), {"English"});
    // Only the parent is made, so that the stream below can create a file where the languages
    // folder would be.
    fs::create_directories(user(written()).parent_path());
    std::ofstream(user(written())) << "not a folder";
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English"));
}

TEST_F(LocalizationTest, MissingGameFolderFailsEvenWithUserLanguages) {
    // SetUp made this folder, so it has to go before the lookup can fail.
    fs::remove_all(spoken());
    folders(user(spoken()), {"German"});
    folders(written(), {"English"});
    const std::string text = testsupport::thrownText<fs::filesystem_error>([] { Localization::getAvailableSpokenLanguages(); });
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
    EXPECT_NE(text.find("Audio/Sounds/Languages"), std::string::npos) << text;
    // The missing sound folder must not affect the written list.
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English"));
}

TEST_F(LocalizationTest, DataSetOffersEnglishAndGerman) {
    // Removes the empty folders from SetUp, so the result rests on the copied data alone.
    fs::remove_all(gameData());
    fs::copy(fs::path(TARSUNE_SOURCE_DIR) / "Data", gameData(), fs::copy_options::recursive);
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English", "German"));
}

} // namespace
