// The file and folder names of the game core: Config, Logs, ScreenShots,
// Binaries and Legal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Core/Project.h"
#include "game/Core/Binaries.h"
#include "game/Core/Config.h"
#include "game/Core/Legal.h"
#include "game/Core/Logs.h"
#include "game/Core/ScreenShots.h"

namespace {

using namespace tarsune::core;

// These are plain constants compared by value, so the test needs no setup and no files on disk.
// Folder names end in a slash, and the file names here start with that same folder.
TEST(FileNamesTest, ConfigNamesAreRelative) {
    EXPECT_EQ(Config::DIRECTORY, "Config/");
    EXPECT_EQ(Config::DIRECTORY_UNIT_DESIGNS, "Config/UnitDesigns/");
    EXPECT_EQ(Config::CLIENT, "Config/Tarsune.xml");
    EXPECT_EQ(Config::EDITOR, "Config/TarsuneEditor.xml");
    EXPECT_EQ(Config::MASTER_SERVER, "Config/TarsuneMasterServer.xml");
    EXPECT_EQ(Config::SERVER, "Config/TarsuneServer.xml");
    EXPECT_EQ(Config::UPDATER, "Config/TarsuneUpdater.xml");
}

// The leading "../" leads out of the working directory into a sibling folder, so these names
// resolve only from a folder that lies next to Binaries.
TEST(FileNamesTest, BinariesNamesAreRelativeWithoutExtension) {
    EXPECT_EQ(Binaries::DIRECTORY, "../Binaries/");
    EXPECT_EQ(Binaries::CLIENT, "../Binaries/Tarsune");
    EXPECT_EQ(Binaries::SERVER, "../Binaries/TarsuneServer");
    EXPECT_EQ(Binaries::UPDATER, "../Binaries/TarsuneUpdater");
}

TEST(FileNamesTest, ScreenShotBasesAndLegalTexts) {
    EXPECT_EQ(ScreenShots::CLIENTBASE, "Tarsune");
    EXPECT_EQ(ScreenShots::UPDATERBASE, "TarsuneUpdater");
    EXPECT_FALSE(Legal::COPYRIGHT.empty());
    EXPECT_EQ(Legal::COPYRIGHT.back(), '.');
    EXPECT_FALSE(Legal::ALL_RIGHTS_RESERVED.empty());
}

// Runs before and after the per-user data directory is set, in one test so
// that the order is fixed.
TEST(FileNamesTest, GettersFollowTheUserDataDirectoryInForce) {
    // An assertion rather than an expectation, because the relative names below hold only while no
    // user data path is in force. A test in the same process that set author and name earlier
    // would stop this one here.
    ASSERT_EQ(orvek::core::Project::getUserDataPath(), "");
    EXPECT_EQ(Logs::getDirectory(), "Logs/");
    EXPECT_EQ(Logs::getClienFile(), "Logs/Tarsune.log");
    EXPECT_EQ(ScreenShots::getDirectory(), "ScreenShots/");

    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/FileNamesTest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    // Both variables point into the temporary folder before the path is first derived from them,
    // which keeps the real user's data out of the test. The final 1 replaces values that are
    // already set.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    orvek::core::Project::setAuthor("Orvek Studios");
    orvek::core::Project::setName("Tarsune");
    const std::string user = orvek::core::Project::getUserDataPath();
    ASSERT_FALSE(user.empty());
    // The getters' results are compared with plain concatenation, so "Logs/" needs this slash
    // before it.
    ASSERT_EQ(user.back(), '/');

    EXPECT_EQ(Logs::getDirectory(), user + "Logs/");
    EXPECT_EQ(Logs::getClienFile(), Logs::getDirectory() + "Tarsune.log");
    EXPECT_EQ(Logs::getMasterServerFile(), user + "Logs/TarsuneMasterServer.log");
    EXPECT_EQ(Logs::getServerFile(), user + "Logs/TarsuneServer.log");
    EXPECT_EQ(Logs::getUpdaterFile(), user + "Logs/TarsuneUpdater.log");
    EXPECT_EQ(ScreenShots::getDirectory(), user + "ScreenShots/");

    // A later change of the product name is seen at the next call.
    orvek::core::Project::setBranch("Beta");
    EXPECT_EQ(Logs::getDirectory(), orvek::core::Project::getUserDataPath() + "Logs/");
    // Shows that the branch really changed the path, since the comparison above would also pass if
    // setBranch had no effect on it. The variable user still holds the path from before the
    // change.
    EXPECT_NE(Logs::getDirectory(), user + "Logs/");
    // Config names never take the directory in.
    EXPECT_EQ(Config::CLIENT, "Config/Tarsune.xml");

    // With an error code, remove_all reports a failed cleanup there instead of throwing out of the
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

} // namespace
