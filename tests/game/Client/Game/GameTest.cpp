#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/LexicalCast.h"
#include "game/Core/ProcessControl.h"
#include "tests/support/TestFiles.h"
#include "tests/game/Core/ProcessTableTesting.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using tarsune::core::ProcessControl;

const std::string CLIENT = std::string(TARSUNE_BINARIES_DIR) + "/Tarsune";

// The process table's record exactly as the shared object holds it.
struct RawRecord {
    int clientIDs[6];
    int serverID;
    unsigned short serverPort;
    unsigned short padding;
};

// Runs the client in a home of its own, from <root>/Binaries with a copy of
// the game's data set in <root>/Data, on a process table of its own.
class ClientGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::make_unique<testsupport::TemporaryDirectory>("ClientGameTest");
        root = directory->path();
        fs::create_directories(root / "Binaries");
        fs::copy(fs::path(TARSUNE_SOURCE_DIR) / "Data", root / "Data", fs::copy_options::recursive);
        userData = root / "data" / "Orvek Studios" / "Tarsune";
        suffix = tarsune::testing::useOwnProcessTable("ClientGameTest");
        tableName = ProcessControl::getSharedMemoryName();
    }

    void TearDown() override {
        shm_unlink(("/" + tableName).c_str());
        shm_unlink(("/" + tableName + ".lock").c_str());
        directory.reset();
    }

    // OpenAL Soft's null driver gives the client a device without output.
    int runClient(const std::string& arguments, const std::string& audioDrivers = "null") {
        const std::string command = "cd '" + (root / "Binaries").string() + "' && env ALSOFT_DRIVERS='" +
                                    audioDrivers + "' HOME='" + root.string() +
                                    "' XDG_DATA_HOME='" + (root / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (root / "config").string() + "' " + ProcessControl::NAME_SUFFIX_VARIABLE +
                                    "='" + suffix + "' '" + CLIENT + "' " + arguments + " > '" +
                                    (root / "stdout.txt").string() + "' 2> '" + (root / "stderr.txt").string() +
                                    "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The log's messages without their time stamps.
    std::vector<std::string> logLines() const {
        std::ifstream stream(userData / "Logs" / "Tarsune.log");
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(stream, line)) {
            const std::string::size_type end = line.find("] ");
            lines.push_back(line.rfind("[", 0) == 0 && end != std::string::npos ? line.substr(end + 2) : line);
        }
        return lines;
    }

    // The lines that follow one another in the log, in this order (others may
    // lie between them).
    static void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        auto position = lines.begin();
        for (const std::string& text : expected) {
            position = std::find(position, lines.end(), text);
            ASSERT_NE(position, lines.end()) << "missing in order: " << text;
            ++position;
        }
    }

    bool tableExists() const { return fs::exists("/dev/shm/" + tableName); }

    RawRecord readTable() const {
        RawRecord record;
        std::memset(&record, 0xff, sizeof(record));
        std::ifstream file("/dev/shm/" + tableName, std::ios::binary);
        file.read(reinterpret_cast<char*>(&record), sizeof(record));
        EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(sizeof(record)));
        return record;
    }

    std::unique_ptr<testsupport::TemporaryDirectory> directory;
    fs::path root;
    fs::path userData;
    std::string suffix;
    std::string tableName;
};

TEST_F(ClientGameTest, RunLoadsTheLanguageTablesAndQuitsInOrder) {
    ASSERT_EQ(runClient("--no-update"), 0);

    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), CLIENT);
    expectInOrder(lines, {"Initializing config ...", "Loading config ...", "Initializing process control ...",
                          "Initializing network ...", "Initializing audio ...", "Initializing cinematics ...",
                          "Initializing GUI ...", "Loading language ...", "Loading sounds ...",
                          "Loading cinematics audio ...", "Loading music ...", "Loading music ...",
                          "Loading cinematics video ..."});
    ASSERT_GE(lines.size(), 2u);
    // Between the loading time and "Quit." only the network module's shutdown
    // lines (its communicators emptying their tables) may stand.
    const auto loading = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return ::testing::Matches(MatchesRegex("Loading: [0-9]+ ms"))(line);
    });
    ASSERT_NE(loading, lines.rend());
    for (auto line = lines.rbegin() + 1; line != loading; ++line) {
        EXPECT_THAT(*line, HasSubstr("Debug: CLEANUP"));
    }
    EXPECT_EQ(lines.back(), "Quit.");
    EXPECT_THAT(lines, Not(Contains("Loading user language ...")));
    // The client was the table's only user: it left and removed the table.
    EXPECT_FALSE(tableExists());
}

// Without an audio device the client warns and runs on silently.
TEST_F(ClientGameTest, RunsWithoutAnAudioDevice) {
    ASSERT_EQ(runClient("--no-update", "no-such-driver"), 0);
    const std::vector<std::string> lines = logLines();
    auto warns = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(warns("Warning: Could not initialize audio system."), 1);
    EXPECT_EQ(warns("Warning: Could not close audio device."), 1);
    expectInOrder(lines, {"Initializing audio ...", "Initializing cinematics ...", "Loading sounds ...", "Quit."});
}

TEST_F(ClientGameTest, UserCopyOfTheChosenLanguageIsLoadedFirst) {
    fs::create_directories(userData / "Config");
    std::ofstream(userData / "Config" / "Tarsune.xml")
        << "<config><entry name=\"WrittenLanguage\" value=\"German\"/></config>\n";
    fs::create_directories(userData / "Data" / "Core" / "Languages" / "German");
    std::ofstream(userData / "Data" / "Core" / "Languages" / "German" / "Messages.xml")
        << "<language><entry name=\"Error\" value=\"Fehler\"/></language>\n";

    ASSERT_EQ(runClient("--no-update"), 0);
    expectInOrder(logLines(), {"Initializing GUI ...", "Loading user language ...", "Loading language ...", "Quit."});
}

// A language file that cannot be read fails on the loading thread after the
// client has registered: the crash path takes the client out of the table
// and exits with status 3.
TEST_F(ClientGameTest, CrashAfterRegistrationLeavesTheProcessTable) {
    fs::create_directories(userData / "Data" / "Core" / "Languages" / "English");
    std::ofstream(userData / "Data" / "Core" / "Languages" / "English" / "Broken.xml") << "<language><entry";

    EXPECT_EQ(runClient("--no-update"), 3);

    const std::vector<std::string> lines = logLines();
    expectInOrder(lines, {"Initializing process control ...", "Initializing GUI ...", "Loading user language ..."});
    EXPECT_THAT(lines, Not(Contains("Quit.")));
    EXPECT_TRUE(fs::exists(userData / "Logs" / "Tarsune.error.log"));
    // The table outlives the crashed client, without the client in it.
    ASSERT_TRUE(tableExists());
    const RawRecord record = readTable();
    for (int slot : record.clientIDs) {
        EXPECT_EQ(slot, 0);
    }
}

TEST_F(ClientGameTest, SeventhClientIsRefused) {
    const std::vector<int> others = {2000001, 2000002, 2000003, 2000004, 2000005, 2000006};
    {
        ProcessControl table(tableName);
        for (int id : others) {
            ASSERT_TRUE(table.addClient(id));
        }

        EXPECT_EQ(runClient("--no-update"), 3);

        const std::vector<std::string> lines = logLines();
        expectInOrder(lines, {"Initializing config ...", "Initializing process control ..."});
        EXPECT_THAT(lines, Not(Contains("Initializing GUI ...")));
        bool refused = false;
        for (const std::string& line : lines) {
            refused = refused || line.find("Error: Maximum number of clients running.") != std::string::npos;
        }
        EXPECT_TRUE(refused);
        const RawRecord record = readTable();
        EXPECT_THAT(record.clientIDs, ElementsAreArray(others));
    }
}

} // namespace
