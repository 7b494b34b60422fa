// The real game server against peers that attack it with raw frames over
// loopback: it must stay up, close the offending connection with a warning,
// and let a well-behaved client join and chat within a couple of seconds
// while the attack runs. Every attack is bounded in frames and in time.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Network/Command.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "tests/game/Server/RawFrameClient.h"
#include "tests/game/Server/ServerTesting.h"

namespace {

using namespace std::chrono_literals;
using orvek::network::ReservedCommand;
using tarsune::network::Command;
using tarsune::testing::RawFrameClient;
using tarsune::testing::TestClient;
using Clock = std::chrono::steady_clock;

// How long a well-behaved client may take to join and have its chat line
// answered while an attack runs.
constexpr std::chrono::milliseconds JOIN_LIMIT(2500);

// Runs the attack on a thread of its own until it ends by itself or the test
// stops it.
class Attack {
public:
    explicit Attack(std::function<void(const std::atomic<bool>&)> body)
        : worker([this, body] { body(stopped); }) {}
    ~Attack() { stop(); }
    void stop() {
        stopped.store(true);
        if (worker.joinable()) {
            worker.join();
        }
    }

private:
    std::atomic<bool> stopped{false};
    std::thread worker;
};

class HostilePeersTest : public tarsune::testing::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_NE(startServer(), 0);
    }

    // A new client joins and chats; how long it took, or a value past the
    // limit when it did not manage.
    std::chrono::milliseconds joinAndChat(const std::string& playerName) {
        const auto start = Clock::now();
        TestClient& client = newClient();
        if (!client.join(port, playerName)) {
            return 600s;
        }
        orvek::core::Packet line;
        line << static_cast<signed char>(-1) << std::string("hello from " + playerName);
        client.send(Command::CHAT, line);
        if (!client.receives(Command::CHAT, 30s)) {
            return 600s;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // The server survived: still running, and a client joins in time.
    void expectServing(const std::string& playerName) {
        ASSERT_TRUE(serverRuns());
        EXPECT_LT(joinAndChat(playerName).count(), JOIN_LIMIT.count()) << log();
        EXPECT_TRUE(serverRuns());
    }
};

TEST_F(HostilePeersTest, AFlooderClosedWhileItsHugeFramesArriveLeavesTheServerSound) {
    for (int round = 0; round < 3; ++round) {
        RawFrameClient attacker;
        ASSERT_TRUE(attacker.connect(port));
        attacker.write(RawFrameClient::version() + RawFrameClient::name("Flood" + std::to_string(round)));
        attacker.write(RawFrameClient::repeat(RawFrameClient::chat("spam"), 600));
        const std::string huge = RawFrameClient::frame(Command::CHAT, std::string(4 << 20, 'h'));
        for (int i = 0; i < 6 && attacker.write(huge); ++i) {
        }
        EXPECT_TRUE(attacker.waitClosed(10s));
    }
    EXPECT_TRUE(logShows("floods the server with commands; closing it.")) << log();
    expectServing("Ada");
}

TEST_F(HostilePeersTest, CallersThatResetTheirSocketsAreDroppedAndTheServerRuns) {
    const auto end = Clock::now() + 2s;
    for (int i = 0; i < 60 && Clock::now() < end; ++i) {
        RawFrameClient caller;
        if (caller.connect(port)) {
            caller.reset();
        }
    }
    std::this_thread::sleep_for(300ms);
    expectServing("Ada");
}

TEST_F(HostilePeersTest, ASecondBatchStillArrivingFreezesNoOtherPlayer) {
    RawFrameClient attacker;
    ASSERT_TRUE(attacker.connect(port));
    attacker.write(RawFrameClient::frame(ReservedCommand::BEGIN_BATCH) +
                   RawFrameClient::repeat(RawFrameClient::frame(ReservedCommand::PING), 5000) +
                   RawFrameClient::frame(ReservedCommand::END_BATCH));
    // Once the server has taken the first batch's start, a second batch
    // begins and never ends.
    std::this_thread::sleep_for(300ms);
    attacker.write(RawFrameClient::frame(ReservedCommand::BEGIN_BATCH) +
                   RawFrameClient::repeat(RawFrameClient::frame(ReservedCommand::PING), 100));
    expectServing("Ada");
    expectServing("Bo");
}

TEST_F(HostilePeersTest, ACommandZeroFloodDoesNotStallJoining) {
    Attack attack([this](const std::atomic<bool>& stopped) {
        RawFrameClient attacker;
        if (!attacker.connect(port)) {
            return;
        }
        const std::string empty = std::string("\x01\x00\x00\x00", 4) + "x";
        // About 400 frames a second for at most 10 s.
        for (int i = 0; i < 1000 && !stopped.load(); ++i) {
            attacker.write(RawFrameClient::repeat(empty, 4));
            std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    expectServing("Ada");
    attack.stop();
    EXPECT_TRUE(logShows("reserved command 0")) << log();
}

TEST_F(HostilePeersTest, ABatchThatNeverEndsIsClosedAtItsBound) {
    RawFrameClient attacker;
    ASSERT_TRUE(attacker.connect(port));
    attacker.write(RawFrameClient::version() + RawFrameClient::frame(ReservedCommand::BEGIN_BATCH));
    const std::string held = RawFrameClient::repeat(RawFrameClient::frame(Command::CHAT, "held"), 1000);
    for (int i = 0; i < 30 && attacker.write(held); ++i) {
    }
    EXPECT_TRUE(attacker.waitClosed(10s));
    EXPECT_TRUE(logShows("holds a batch of more than")) << log();
    expectServing("Ada");
}

TEST_F(HostilePeersTest, AClientThatStopsReadingAndFloodsFreezesNoOneElse) {
    TestClient* ada = join("Ada");
    ASSERT_NE(ada, nullptr);
    RawFrameClient attacker;
    ASSERT_TRUE(attacker.connect(port, 1024));
    attacker.write(RawFrameClient::version() + RawFrameClient::name("Stuck"));
    // Answers pile up for a reader that never reads, then it floods.
    const std::string pings = RawFrameClient::repeat(RawFrameClient::frame(ReservedCommand::PING), 5000);
    for (int i = 0; i < 20 && attacker.write(pings); ++i) {
        std::this_thread::sleep_for(20ms);
    }
    attacker.write(RawFrameClient::repeat(RawFrameClient::chat("spam"), 600));
    EXPECT_TRUE(logShows("floods the server with commands; closing it.")) << log();
    // The others are answered at once.
    const auto start = Clock::now();
    orvek::core::Packet line;
    line << static_cast<signed char>(-1) << std::string("still there?");
    ada->send(Command::CHAT, line);
    EXPECT_TRUE(ada->receives(Command::CHAT, 10s));
    EXPECT_LT(Clock::now() - start, JOIN_LIMIT);
    expectServing("Bo");
}

TEST_F(HostilePeersTest, CallersThatNeverJoinLoseTheirSlotsInAFewSeconds) {
    std::vector<std::unique_ptr<RawFrameClient>> idle;
    for (unsigned int i = 0; i < tarsune::server::Server::CONNECTIONS_MAX; ++i) {
        idle.push_back(std::make_unique<RawFrameClient>());
        ASSERT_TRUE(idle.back()->connect(port));
        idle.back()->write(RawFrameClient::frame(ReservedCommand::PING));
    }
    // A caller that said VERSION only is no player either.
    idle.front()->write(RawFrameClient::version());
    const auto start = Clock::now();
    EXPECT_TRUE(logShows("did not join within")) << log();
    for (auto& caller : idle) {
        EXPECT_TRUE(caller->waitClosed(10s));
    }
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(tarsune::server::Session::JOIN_TIME_MAX - 1500));
    expectServing("Ada");
}

} // namespace
