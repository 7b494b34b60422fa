#include "engine/Network/Network.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using networktest::next;
using networktest::waitUntil;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

const std::string PROGRAM = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneMasterServer";

unsigned short unusedPort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return probe.local_endpoint().port();
}

// The program as a child process, ended when the object goes.
class MasterServerProcess {
public:
    explicit MasterServerProcess(const std::vector<std::string>& arguments) {
        pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(PROGRAM.c_str()));
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(PROGRAM.c_str(), argv.data());
            _exit(127);
        }
    }
    ~MasterServerProcess() {
        if (pid > 0 && status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status once it ended within the limit, -1 otherwise.
    int wait(std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
        waitUntil(
            [&] {
                int raw = 0;
                if (waitpid(pid, &raw, WNOHANG) == pid) {
                    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                }
                return status >= 0;
            },
            limit);
        return status;
    }
    void stop() { kill(pid, SIGTERM); }

private:
    pid_t pid = -1;
    int status = -1;
};

// Connects the module's connection 1 to the master server, which may still be
// starting.
bool join(Network& network, unsigned short port) {
    return waitUntil([&] {
        network.getTCPClient().connect("127.0.0.1", port, 1, -1);
        const NetworkMessage message = next(network, network.getTCPClient(), 1, 1000ms);
        return message == ReservedCommand::CONNECTED;
    });
}

NetworkMessage pumpNext(std::initializer_list<Network*> modules, Network& network,
                        orvek::network::tcp::Communicator& communicator, int id = -1) {
    NetworkMessage found(ReservedCommand::NONE, Packet(), -1, -1);
    waitUntil([&] {
        for (Network* module : modules) {
            module->getTCP().sendMessages();
        }
        found = next(network, communicator, id, 0ms);
        return static_cast<bool>(found);
    });
    return found;
}

class MasterServer : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
};

TEST_F(MasterServer, AnswersPingsAndRelaysAHolePunchBetweenItsPeers) {
    const unsigned short port = unusedPort();
    MasterServerProcess master({"--address", "127.0.0.1", "--port", std::to_string(port)});
    Network a;
    Network b;
    ASSERT_TRUE(join(a, port));
    ASSERT_TRUE(join(b, port));
    // Its first two callers are its connections 0 and 1.
    a.getTCPClient().setRelay(1);
    b.getTCPClient().setRelay(1);
    a.getTCP().sendMessages();
    b.getTCP().sendMessages();
    bool ponged = false;
    waitUntil(
        [&] {
            ponged = a.getTCPClient().getMessage(1) == ReservedCommand::PONG;
            a.resetRunTime();
            return ponged;
        },
        3000ms);
    EXPECT_TRUE(ponged) << "the ping of the client's module is answered";

    a.getTCPClient().connect("127.0.0.1", unusedPort(), 0, 1);
    EXPECT_EQ(pumpNext({&a, &b}, a, a.getTCPClient(), 0), ReservedCommand::CONNECTED);
    EXPECT_EQ(pumpNext({&a, &b}, b, b.getTCPServer()), ReservedCommand::CONNECTED);

    master.stop();
    EXPECT_EQ(master.wait(), 0);
}

TEST_F(MasterServer, RefusesBadOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--port", "0"}, {"--port", "70000"}, {"--port", "12x"}, {"--connections", "0"},
          {"--colour", "red"}, {"--port"}}) {
        MasterServerProcess master(arguments);
        EXPECT_EQ(master.wait(), 2) << arguments[0];
    }
}

} // namespace
