#include "game/Client/Core/Localization.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Project.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tarsune::client::core::Localization;

// Runs from <root>/Binaries: the game data is <root>/Data, the user's copy
// <root>/xdg/Orvek Studios/Tarsune/Data.
class LocalizationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/LocalizationTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "Binaries");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
        savedDirectory = fs::current_path();
        fs::current_path(root / "Binaries");
    }

    static void TearDownTestSuite() {
        fs::current_path(savedDirectory);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void SetUp() override {
        fs::remove_all(root / "Data");
        fs::remove_all(root / "xdg");
        fs::create_directories(written());
        fs::create_directories(spoken());
    }

    static fs::path written() { return root / "Data" / "Core" / "Languages"; }
    static fs::path spoken() { return root / "Data" / "Audio" / "Sounds" / "Languages"; }
    static fs::path user(const fs::path& game) { return root / "xdg" / "Orvek Studios" / "Tarsune" / fs::relative(game, root); }

    static void folders(const fs::path& parent, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            fs::create_directories(parent / name);
        }
    }

    static fs::path root;
    static fs::path savedDirectory;
};

fs::path LocalizationTest::root;
fs::path LocalizationTest::savedDirectory;

TEST_F(LocalizationTest, GameAndUserLanguagesAreMergedAndSorted) {
    folders(written(), {"German", "Spanish"});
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
    folders(written(), {"German", "German.old", "spanish", "Zulu", "Old.German.bak", ".hidden", "Bad$Name"});
    std::ofstream(written() / "Readme.txt") << "not a language";
    std::ofstream(written() / "Italian") << "a file, not a folder";
    fs::create_directory_symlink(written() / "Zulu", written() / "Linked");
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(),
                ElementsAre("German", "Linked", "Zulu", "spanish"));
}

TEST_F(LocalizationTest, UserCopyThatIsNoFolderIsIgnored) {
    folders(written(), {"English"});
    fs::create_directories(user(written()).parent_path());
    std::ofstream(user(written())) << "not a folder";
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English"));
}

TEST_F(LocalizationTest, MissingGameFolderFailsEvenWithUserLanguages) {
    fs::remove_all(spoken());
    folders(user(spoken()), {"German"});
    folders(written(), {"English"});
    EXPECT_THROW(Localization::getAvailableSpokenLanguages(), fs::filesystem_error);
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English"));
}

TEST_F(LocalizationTest, DataSetOffersEnglishAndGerman) {
    fs::remove_all(root / "Data");
    fs::copy(fs::path(TARSUNE_SOURCE_DIR) / "Data", root / "Data", fs::copy_options::recursive);
    EXPECT_THAT(Localization::getAvailableWrittenLanguages(), ElementsAre("English", "German"));
}

} // namespace
