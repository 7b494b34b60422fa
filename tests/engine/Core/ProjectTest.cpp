/*
 * Checks how Project composes a user data path from author, name and branch, and how it finds the
 * base folder from XDG_DATA_HOME or, when that gives no absolute folder, from HOME. The suite
 * makes one temporary root, and the expected paths are built on it. Project keeps its state for
 * the whole process, so the first test needs to run before any name is set, and the later ones
 * look the base up again themselves.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Project.h"
#include "tests/support/Exceptions.h"

using orvek::core::Project;

namespace {

// A fresh folder of this test process; HOME and XDG_DATA_HOME point into it so
// that no test touches the real user's folders.
class ProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the generated name over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ProjectTest.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root); }

    static std::string root;
};

std::string ProjectTest::root;

// The permission bits must be exactly 0700, so a folder with 0755 gives false. A path that does
// not exist fails in stat and also gives false.
bool isPrivateFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & 0777) == 0700;
}

} // namespace

// Runs first: nothing has set a name yet, and nothing has asked for the base.
TEST_F(ProjectTest, NamesComposeTheUserDataPathAndTheBaseIsAskedOnce) {
    EXPECT_EQ(Project::getUserDataPath(), "");
    EXPECT_FALSE(std::filesystem::exists(root + "/home"));

    ::setenv("XDG_DATA_HOME", (root + "/data//").c_str(), 1);
    // XDG_DATA_HOME has to be in place before these calls, because the base found first is kept.
    Project::setAuthor("Orvek Studios");
    Project::setName("Tarsune");
    Project::setBranch("");
    EXPECT_EQ(Project::getAuthor(), "Orvek Studios");
    EXPECT_EQ(Project::getName(), "Tarsune");
    EXPECT_EQ(Project::getBranch(), "");
    EXPECT_EQ(Project::getUserDataBasePath(), root + "/data/");
    // An empty branch adds neither text nor a space after the name; the branch "Beta" below turns
    // "Tarsune/" into "Tarsune Beta/".
    EXPECT_EQ(Project::getUserDataPath(), root + "/data/Orvek Studios/Tarsune/");
    EXPECT_TRUE(isPrivateFolder(root + "/data"));
    // Only the base folder is created here.
    EXPECT_FALSE(std::filesystem::exists(root + "/data/Orvek Studios"));

    // Later setters reuse the base found first.
    ::setenv("XDG_DATA_HOME", (root + "/other").c_str(), 1);
    Project::setBranch("Beta");
    EXPECT_EQ(Project::getUserDataPath(), root + "/data/Orvek Studios/Tarsune Beta/");
    // Setting the same branch twice must not append it twice.
    Project::setBranch("Beta");
    EXPECT_EQ(Project::getUserDataPath(), root + "/data/Orvek Studios/Tarsune Beta/");
    EXPECT_FALSE(std::filesystem::exists(root + "/other"));
    Project::setBranch("");
    EXPECT_EQ(Project::getUserDataPath(), root + "/data/Orvek Studios/Tarsune/");
}

TEST_F(ProjectTest, BaseFallsBackToTheHomeFolder) {
    struct Case {
        const char* xdgDataHome;  // null: unset
        std::string expected;
    };
    // HOME still points to the home folder under root, so the first three cases fall back to it.
    // The "/" case must stay one slash.
    const Case cases[] = {
        {nullptr, root + "/home/.local/share/"},
        {"", root + "/home/.local/share/"},
        // A relative folder is not a valid XDG folder.
        {"relative/data", root + "/home/.local/share/"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        if (c.xdgDataHome == nullptr) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
        }
        // Unlike the setters for the names, this call reads the environment again, so each case
        // takes effect.
        Project::setUserDataBasePath();
        EXPECT_EQ(Project::getUserDataBasePath(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
    EXPECT_TRUE(isPrivateFolder(root + "/home/.local/share"));
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST_F(ProjectTest, MissingOrUnusableBaseThrowsAndKeepsTheOldOne) {
    ::setenv("XDG_DATA_HOME", (root + "/kept").c_str(), 1);
    Project::setUserDataBasePath();
    ASSERT_EQ(Project::getUserDataBasePath(), root + "/kept/");

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(testsupport::thrownMessage([&] { Project::setUserDataBasePath(); }), "Neither XDG_DATA_HOME nor HOME names an absolute folder.");
    EXPECT_EQ(Project::getUserDataBasePath(), root + "/kept/");

    // A file standing where a folder must be.
    const std::string file = root + "/file";
    { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    ::setenv("XDG_DATA_HOME", (file + "/data").c_str(), 1);
    // No folder can be created beneath a regular file. The rest of the message is left open, and
    // just the path of the file is looked for.
    try {
        Project::setUserDataBasePath();
        FAIL() << "no exception";
    } catch (const orvek::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(Project::getUserDataBasePath(), root + "/kept/");
    ::setenv("HOME", (root + "/home").c_str(), 1);
}
