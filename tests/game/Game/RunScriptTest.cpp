// The run script waits for the game through its helper: the helper's tests,
// on stand-ins for the game's programs.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Process.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using orvek::core::Process;

const std::string HELPER = std::string(TEST_PROGRAMS_DIR) + "/WaitForGame";

// A folder with the stand-in under the names of the client, the updater and
// the game server, in which the helper runs "./Tarsune".
class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Tarsune", "TarsuneUpdater", "TarsuneServer"}) {
            fs::create_symlink(fs::path(TEST_PROGRAMS_DIR) / "GameChain", folder.path() / name);
        }
    }

    struct Run {
        int status;
        bool ended;
        std::chrono::milliseconds took;
    };

    // Runs the helper on ./Tarsune with the given steps, waiting at most a
    // minute for it.
    Run run(const std::vector<std::string>& steps, const std::string& program = "./Tarsune") {
        std::vector<std::string> line = {HELPER, "Tarsune", "TarsuneServer", "--", program};
        line.insert(line.end(), steps.begin(), steps.end());
        Process::Context context;
        context.workingDirectory = folder.path();
        const auto begin = std::chrono::steady_clock::now();
        Process helper(line, context);
        const auto deadline = begin + std::chrono::seconds(60);
        while (helper.isRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        const bool ended = !helper.isRunning();
        if (!ended) {
            helper.terminate(true);
        }
        return {ended ? helper.getExitStatus() : -1, ended, took};
    }

    std::string file(const std::string& name) const { return (folder.path() / name).string(); }

    testsupport::TemporaryDirectory folder{"RunScriptTest"};
};

TEST_F(RunScriptTest, ReturnsTheStatusOfTheLastClientToEnd) {
    struct Case {
        std::vector<std::string> steps;
        int status;
    };
    for (const Case& c : {
             // The client alone.
             Case{{"exit:5"}, 5},
             Case{{"kill"}, 128 + SIGKILL},
             // Handed over to the updater, which starts the client again and quits.
             Case{{"start:TarsuneUpdater", "sleep:200", "start:Tarsune", "sleep:300", "touch:" + file("ended"),
                   "exit:7"},
                  7},
             Case{{"start:TarsuneUpdater", "start:Tarsune", "sleep:100", "kill"}, 128 + SIGKILL},
             Case{{"start:TarsuneUpdater", "start:Tarsune", "exit:0"}, 0},
         }) {
        const std::string what = c.steps.front() + " ... " + c.steps.back();
        fs::remove(file("ended"));
        const Run result = run(c.steps);
        ASSERT_TRUE(result.ended) << what;
        EXPECT_EQ(result.status, c.status) << what;
        if (c.status == 7) {
            // It returned only once the restarted client had run to its end.
            EXPECT_TRUE(fs::exists(file("ended"))) << what;
            EXPECT_GE(result.took, std::chrono::milliseconds(500)) << what;
        }
    }
}

// A game server outlives the client that started it: the helper returns when
// the client has ended and leaves the server running.
TEST_F(RunScriptTest, DoesNotWaitForAGameServerLeftRunning) {
    const Run result = run({"start:TarsuneUpdater", "start:Tarsune", "server:" + file("server"), "sleep:300", "exit:4"});
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 4);
    EXPECT_LT(result.took, std::chrono::seconds(30));
    const pid_t server = static_cast<pid_t>(std::atol(testsupport::readFile(file("server")).c_str()));
    ASSERT_GT(server, 0);
    EXPECT_EQ(kill(server, 0), 0) << "the server should still run";
    kill(server, SIGKILL);
}

TEST_F(RunScriptTest, AProgramThatCannotBeStartedIsStatus127) {
    const Run result = run({}, "./Missing");
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 127);
}

} // namespace
