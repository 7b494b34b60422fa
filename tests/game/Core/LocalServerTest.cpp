#include "game/Core/LocalServer.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Process.h"
#include "tests/game/Core/ProcessTableTesting.h"

namespace {

using orvek::core::Process;
using tarsune::core::LocalServer;
using tarsune::testing::waitUntil;

TEST(LocalServerTest, AProcessIDIsDecimalAndAboveZero) {
    struct Case {
        const char* text;
        int id;
    };
    for (const Case& c : {Case{"1234", 1234}, Case{"1", 1}, Case{"0", 0}, Case{"", 0}, Case{"-5", 0},
                          Case{"12a", 0}, Case{" 12", 0}, Case{"1234567890", 0}}) {
        EXPECT_EQ(LocalServer::parseProcessID(c.text), c.id) << c.text;
    }
}

// Shells that wait and carry a server's options among their arguments stand
// in for the client and its server.
class LocalServerProcesses : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& process : processes) {
            process->terminate(true);
        }
    }

    Process& start(const std::vector<std::string>& options) {
        // The shell waits for a line on its input, a pipe nobody writes to.
        std::vector<std::string> line = {"/bin/sh", "-c", "read line", "stand-in"};
        line.insert(line.end(), options.begin(), options.end());
        Process::Context context;
        context.stdIn = Process::Context::STREAM_PIPE;
        processes.push_back(std::make_unique<Process>(line, context));
        Process& process = *processes.back();
        // Until the shell has started, the system shows the parent's arguments.
        const std::string last = line.back();
        waitUntil([&] {
            const std::vector<std::string> arguments = Process::getArguments(process.getID());
            return !arguments.empty() && arguments.back() == last;
        });
        return process;
    }

    std::vector<std::unique_ptr<Process>> processes;
};

TEST_F(LocalServerProcesses, AServerIsAbandonedOnceTheClientItWasStartedForIsGone) {
    Process& client = start({});
    const int clientID = client.getID();
    Process& server = start({"--port=0", "--client=" + std::to_string(clientID), "--no-dedicated"});
    const int serverID = server.getID();
    EXPECT_EQ(LocalServer::getClientOf(serverID), clientID);
    EXPECT_TRUE(LocalServer::isClientRunning(clientID, serverID));
    EXPECT_FALSE(LocalServer::isAbandoned(serverID));

    client.terminate(true);
    EXPECT_FALSE(LocalServer::isClientRunning(clientID, serverID));
    EXPECT_TRUE(LocalServer::isAbandoned(serverID));

    // A process that started after the server is never its client, even
    // under a reused ID.
    // Start times count in ticks of the system's clock: the later process is
    // one of a later tick.
    Process* later = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        later = &start({});
        return Process::getStartTime(later->getID()) > Process::getStartTime(serverID);
    }));
    EXPECT_FALSE(LocalServer::isClientRunning(later->getID(), serverID));
    EXPECT_TRUE(LocalServer::isClientRunning(serverID, later->getID()));

    // Gone itself, the server is nobody's to end.
    server.terminate(true);
    EXPECT_FALSE(LocalServer::isAbandoned(serverID));
}

TEST_F(LocalServerProcesses, AServerThatNamesNoClientIsNeverAbandoned) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--port=0", "--no-dedicated"}, std::vector<std::string>{"--client=me"},
          std::vector<std::string>{"--client=0"}}) {
        const int serverID = start(options).getID();
        EXPECT_EQ(LocalServer::getClientOf(serverID), 0) << options.back();
        EXPECT_FALSE(LocalServer::isAbandoned(serverID)) << options.back();
    }
    EXPECT_EQ(LocalServer::getClientOf(0), 0);
    EXPECT_FALSE(LocalServer::isClientRunning(0, static_cast<int>(Process::getSelfID())));
}

} // namespace
