// The real game server against peers that attack it with raw frames over
// loopback. While each attack runs, a well-behaved client must join and have
// its chat line answered within a couple of seconds; the offending
// connection is closed with a warning; and the server stays up and ends
// cleanly on SIGTERM (a sanitizer report, a leak included, would change its
// exit status). Every attack is bounded in frames and in time.

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Core/Command.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Server/HostileAttacks.h"
#include "tests/game/Server/RawFrameClient.h"
#include "tests/game/Server/ServerTesting.h"

namespace {

using namespace std::chrono_literals;
using orvek::network::ReservedCommand;
using tarsune::core::Command;
using tarsune::testing::RawFrameClient;
using tarsune::testing::TestClient;
using Clock = std::chrono::steady_clock;

using tarsune::testing::Attack;
using tarsune::testing::AttackTarget;
using tarsune::testing::HostileCase;
namespace attacks = tarsune::testing::attacks;

// How long a well-behaved client may take to join and have its chat line
// answered while an attack runs.
constexpr std::chrono::milliseconds JOIN_LIMIT(2000);

AttackTarget gameServer(unsigned short port) {
    AttackTarget target;
    target.port = port;
    target.greeting = RawFrameClient::version() + RawFrameClient::name("Attacker");
    orvek::core::Packet line;
    line << static_cast<signed char>(-1) << std::string("spam");
    target.request = Command::CHAT;
    target.requestPayload = line.getData();
    return target;
}

// The attacks' requests are chat lines: the chat's rate closes a flood of
// them before the count of commands a second does.
const HostileCase HOSTILE_CASES[] = {
    {"FloodThenHugeFrames", attacks::floodThenHugeFrames,
     "floods the server with commands; closing it.|floods the chat; closing it.", true},
    {"ResetCallers", attacks::resetCallers, "was reset as it came; dropped.", false},
    // The open second batch is closed at its time bound, or sooner when the
    // caller's time to join is up.
    {"SecondBatch", attacks::unannounced(attacks::secondBatch), "kept a batch open for more than|did not join within",
     true},
    {"CommandZeroFlood", attacks::commandZeroFlood, "Frame with the reserved command 0", true},
    {"BatchThatNeverEnds", attacks::batchThatNeverEnds, "holds a batch of more than", true},
    // Whichever guard takes the flood first closes the peer: the count of
    // its commands a second, or the bound of its messages waiting to be
    // dispatched when the network thread reads faster than the loop works
    // them off (a loaded machine).
    {"StopsReadingAndFloods", attacks::stopsReadingAndFloods,
     "floods the server with commands; closing it.|floods the chat; closing it.|bytes waiting; closing it.", true},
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
        if (!chats(client)) {
            return 600s;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // As joinAndChat, trying again while the server turns the caller away,
    // up to the limit.
    std::chrono::milliseconds joinAndChatRetrying(const std::string& playerName, std::chrono::milliseconds limit) {
        const auto start = Clock::now();
        while (Clock::now() - start < limit) {
            auto client = std::make_unique<TestClient>();
            client->getTCP().connect("127.0.0.1", port, 0, -1);
            client->waitUntilTrue([&] { return client->connected || client->disconnected; }, limit);
            if (client->connected) {
                client->sendVersion();
                client->sendName(playerName);
                // A full server takes the connection and closes it at once;
                // on a loaded machine its CONNECTED can be read before the
                // close. Turned away before any answer: the next attempt.
                client->waitUntilTrue([&] { return client->controller >= 0 || client->disconnected; }, limit);
                if (client->controller < 0 && client->disconnected) {
                    std::this_thread::sleep_for(100ms);
                    continue;
                }
                const bool joined = client->waitFor(Command::CONTROLLER_ID).has_value() &&
                                    client->waitFor(Command::WORLD).has_value() && chats(*client);
                clients.push_back(std::move(client));
                return joined ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start) : 600s;
            }
            // Turned away: every slot is taken. The next attempt a little later.
            std::this_thread::sleep_for(100ms);
        }
        return 600s;
    }

    // A joined client's chat line comes back to it.
    bool chats(TestClient& client, std::chrono::milliseconds limit = 30s) {
        const std::string text = "hello " + std::to_string(++lines);
        orvek::core::Packet line;
        line << static_cast<signed char>(-1) << text;
        client.send(Command::CHAT, line);
        return client.waitUntilTrue(
            [&] {
                for (auto it = client.queue.begin(); it != client.queue.end(); ++it) {
                    if (it->getCommand() == Command::CHAT && it->getPayload().find(text) != std::string::npos) {
                        client.queue.erase(it);
                        return true;
                    }
                }
                return false;
            },
            limit);
    }

    // The server ends on SIGTERM with status 0: no sanitizer found anything,
    // leaks at exit included.
    void expectCleanExit() {
        ASSERT_TRUE(serverRuns());
        kill(server->getID(), SIGTERM);
        ASSERT_TRUE(tarsune::testing::waitUntil([&] { return !server->isRunning(); }));
        EXPECT_EQ(server->getExitStatus(), 0) << log();
    }

    int lines = 0;
};

class HostilePeersCaseTest : public HostilePeersTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePeersCaseTest, AnotherClientJoinsAndChatsWhileTheAttackRuns) {
    const HostileCase& attackCase = GetParam();
    Attack attack(attackCase.attack, gameServer(port));
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return attack.state.underWay.load(); }));
    EXPECT_LT(joinAndChat("Ada").count(), JOIN_LIMIT.count()) << log();
    EXPECT_TRUE(tarsune::testing::waitUntil([&] { return tarsune::testing::showsWarning(log(), attackCase.warning); }))
        << log();
    if (attackCase.closes) {
        EXPECT_TRUE(tarsune::testing::waitUntil([&] { return attack.state.closedByServer.load() > 0; })) << log();
    }
    attack.stop();
    ASSERT_TRUE(serverRuns());
    EXPECT_LT(joinAndChat("Bo").count(), JOIN_LIMIT.count()) << log();
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostilePeersCaseTest, ::testing::ValuesIn(HOSTILE_CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST_F(HostilePeersTest, AClientThatStopsReadingAndFloodsDelaysNoJoinedPlayer) {
    TestClient* ada = join("Ada", true);
    ASSERT_NE(ada, nullptr);
    Attack attack(attacks::stopsReadingAndFloods, gameServer(port));
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return attack.state.underWay.load(); }));
    // While the answers pile up, once the flooder is being closed (its
    // writes still waiting), and after it has gone, the others are answered
    // at once. Ada's request is a new name for the game, which she sets as
    // the admin and which comes back in the parameters' record (her chat
    // lines and her ready state would soon be beyond their rates).
    int probe = 0;
    auto answeredAtOnce = [&] {
        const auto start = Clock::now();
        tarsune::world::World& mirror = ada->getMirror()->getWorld();
        tarsune::world::WorldParameters& parameters = mirror.getParameters();
        const std::string name = "Probe " + std::to_string(++probe);
        const std::string before = parameters.getName();
        parameters.setName(name);
        orvek::core::Packet records;
        mirror.getSerializer().serializeWorldParameters(records);
        parameters.setName(before);
        ada->send(Command::RECORDS, records);
        return ada->waitUntilTrue([&] { return parameters.getName() == name; }, 10s) &&
               Clock::now() - start < JOIN_LIMIT;
    };
    // Whichever guard takes the flood first, as in the case of the table
    // above: the count of commands, the chat's rate, or the bound of the
    // messages waiting when the loop works them off slower than they come.
    const std::string flooding =
        "floods the server with commands; closing it.|floods the chat; closing it.|bytes waiting; closing it.";
    for (int line = 0; line < 50 && !tarsune::testing::showsWarning(log(), flooding); ++line) {
        EXPECT_TRUE(answeredAtOnce());
    }
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return tarsune::testing::showsWarning(log(), flooding); })) << log();
    EXPECT_TRUE(answeredAtOnce());
    EXPECT_TRUE(tarsune::testing::waitUntil([&] { return attack.state.closedByServer.load() > 0; })) << log();
    EXPECT_TRUE(answeredAtOnce());
    attack.stop();
    expectCleanExit();
}

// What a caller that never joins sends first: a keep-alive ping, or the
// start of a batch that holds its arrival back from the session.
struct IdleCaller {
    const char* name;
    std::string firstFrames;
};

const IdleCaller IDLE_CALLERS[] = {
    {"Pinging", RawFrameClient::frame(ReservedCommand::PING)},
    {"InAnOpenBatch",
     RawFrameClient::frame(ReservedCommand::BEGIN_BATCH) + RawFrameClient::frame(ReservedCommand::PING)},
};

class HostileIdleTest : public HostilePeersTest, public ::testing::WithParamInterface<IdleCaller> {};

INSTANTIATE_TEST_SUITE_P(Callers, HostileIdleTest, ::testing::ValuesIn(IDLE_CALLERS),
                         [](const ::testing::TestParamInfo<IdleCaller>& info) { return info.param.name; });

TEST_P(HostileIdleTest, CallersThatNeverJoinLoseTheirSlotsInAFewSeconds) {
    // A joined player is not held to the deadline.
    TestClient* bo = join("Bo");
    ASSERT_NE(bo, nullptr);
    const auto boJoined = Clock::now();
    std::vector<std::unique_ptr<RawFrameClient>> idle;
    for (unsigned int i = 0; i + 1 < tarsune::server::Server::CONNECTIONS_MAX; ++i) {
        idle.push_back(std::make_unique<RawFrameClient>());
        ASSERT_TRUE(idle.back()->connect(port));
        idle.back()->write(GetParam().firstFrames);
    }
    // A caller that said VERSION only is no player either.
    idle.front()->write(RawFrameClient::version());
    const auto start = Clock::now();
    // Every slot is held: one of the callers that have not joined gives its
    // slot up to the next client at once, the others go at their deadline.
    const std::chrono::milliseconds joined =
        joinAndChatRetrying("Ada", std::chrono::milliseconds(tarsune::server::Session::JOIN_TIME_MAX) + 10s);
    EXPECT_LT(joined.count(), JOIN_LIMIT.count()) << log();
    EXPECT_TRUE(logShows("gives its slot up to a caller from 127.0.0.1")) << log();
    for (auto& caller : idle) {
        EXPECT_TRUE(caller->waitClosed(10s));
    }
    EXPECT_TRUE(logShows("did not join within")) << log();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(tarsune::server::Session::JOIN_TIME_MAX - 1500));
    EXPECT_GE(Clock::now() - boJoined, std::chrono::milliseconds(tarsune::server::Session::JOIN_TIME_MAX));
    bo->pump();
    EXPECT_FALSE(bo->disconnected);
    EXPECT_TRUE(chats(*bo, 5s));
    expectCleanExit();
}

// Another host holds at most its share of the slots: a caller beyond it is
// closed at once, and players go on joining from elsewhere.
TEST_F(HostilePeersTest, AnotherHostHoldsNoMoreThanItsShareOfTheSlots) {
    std::vector<std::unique_ptr<RawFrameClient>> held;
    for (unsigned int i = 0; i < tarsune::server::Server::CONNECTIONS_PER_ADDRESS; ++i) {
        held.push_back(std::make_unique<RawFrameClient>());
        ASSERT_TRUE(held.back()->connectFrom("127.0.0.2", port));
        held.back()->write(RawFrameClient::frame(ReservedCommand::PING));
    }
    RawFrameClient beyond;
    ASSERT_TRUE(beyond.connectFrom("127.0.0.2", port));
    EXPECT_TRUE(beyond.waitClosed(3s)) << log();
    EXPECT_TRUE(tarsune::testing::waitUntil([&] { return logShows("Caller from 127.0.0.2 refused"); })) << log();
    for (auto& caller : held) {
        EXPECT_FALSE(caller->waitClosed(10ms)) << "the host's share stays until its deadline";
    }
    TestClient* ada = join("Ada");
    ASSERT_NE(ada, nullptr);
    EXPECT_TRUE(chats(*ada, 5s));
    expectCleanExit();
}

// A stranger who keeps joining from one host once it is barred is
// refused at every call, and the log says so once with a count, not once a
// call: the barred joins of a flood grow it by some lines, where each call
// wrote two.
TEST_F(HostilePeersTest, AStrangersBarredJoinsGrowTheLogByABoundedAmount) {
    // The answer to one join from the address within the limit: the reason
    // of its refusal, empty when seated, "no answer" when none came.
    const auto joinFrom = [&](const std::string& name, std::chrono::milliseconds limit) {
        RawFrameClient caller;
        if (!caller.connectFrom("127.0.0.2", port)) {
            return std::string("no connection");
        }
        caller.write(RawFrameClient::version() + RawFrameClient::name(name));
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            for (const RawFrameClient::Frame& frame : caller.receive()) {
                if (frame.command == Command::SERVER_INFO) {
                    orvek::core::Packet read;
                    read.getData() = frame.payload;
                    std::string key;
                    read >> key;
                    return key;
                }
                if (frame.command == Command::CONTROLLER_ID) {
                    return std::string();
                }
            }
            if (caller.isClosed()) {
                break;
            }
        }
        return std::string("no answer");
    };
    std::string answer;
    for (unsigned int call = 0; call < 400 && answer != "HostBarred"; ++call) {
        answer = joinFrom("Stranger " + std::to_string(call), 2s);
    }
    ASSERT_EQ(answer, "HostBarred") << log();
    const std::size_t before = log().size();
    constexpr unsigned int BARRED_CALLS = 300;
    // A call may also be closed unanswered: its host holds its share of the
    // callers already.
    unsigned int barred = 0;
    for (unsigned int call = 0; call < BARRED_CALLS; ++call) {
        const std::string refusal = joinFrom("Stranger", 10s);
        ASSERT_TRUE(refusal == "HostBarred" || refusal == "no answer") << call << ": " << refusal;
        barred += refusal == "HostBarred" ? 1u : 0u;
    }
    EXPECT_GE(barred, BARRED_CALLS / 4);
    const std::size_t grown = log().size() - before;
    // Each barred call wrote about 200 bytes of its own.
    EXPECT_LT(grown, 8u * 1024u) << log().substr(before, 4000);
    // A player of another host still joins and chats.
    TestClient* ada = join("Ada");
    ASSERT_NE(ada, nullptr);
    EXPECT_TRUE(chats(*ada, 5s));
    expectCleanExit();
}

// The game server published to a real master server, which relays hole
// punching to it: the server's facilitator connects out to whatever endpoint
// the asking peer reported and listens on the port of its master-server
// connection.
class HostilePunchTest : public HostilePeersTest {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        masterPort = tarsune::testing::freePort();
        master = tarsune::testing::startMasterServer(masterPort);
        ASSERT_NE(startServer({"--port=0", "--address=127.0.0.1", "--no-update",
                               "--master-server=127.0.0.1:" + std::to_string(masterPort)}),
                  0);
    }
    void TearDown() override {
        ServerFixture::TearDown();
        if (master && master->isRunning()) {
            kill(master->getID(), SIGTERM);
            if (!tarsune::testing::waitUntil([&] { return !master->isRunning(); })) {
                master->terminate(true);
            }
        }
    }

    // The game's ID at the master server once it is listed; 65535 when it
    // is not listed in time.
    unsigned short listedID(RawFrameClient& asker) {
        unsigned short id = 65535;
        tarsune::testing::waitUntil([&] {
            asker.write(RawFrameClient::frame(Command::GAME_LIST));
            const auto list = asker.waitFor(Command::GAME_LIST, 1s);
            if (!list || list->payload.empty()) {
                // The master server counts queries as commands.
                std::this_thread::sleep_for(100ms);
                return false;
            }
            orvek::core::Packet payload;
            payload.getData() = list->payload;
            payload >> id;
            return true;
        });
        return id;
    }

    unsigned short masterPort = 0;
    std::unique_ptr<orvek::core::Process> master;
};

TEST_F(HostilePunchTest, PunchedConnectionsWithWrongBytesAndSurplusCallersLeaveTheServerSound) {
    RawFrameClient asker;
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return asker.connect(masterPort); }));
    // The private endpoint the asker reports is a port where it takes the
    // server's connection itself.
    RawFrameClient outgoing;
    const unsigned short privatePort = outgoing.listen();
    ASSERT_NE(privatePort, 0);
    orvek::core::Packet endpoint;
    endpoint << std::string("127.0.0.1") << privatePort;
    asker.write(RawFrameClient::version() + RawFrameClient::frame(ReservedCommand::PRIVATE_ENDPOINT, endpoint));
    const unsigned short id = listedID(asker);
    ASSERT_NE(id, 65535) << log();

    orvek::core::Packet target;
    target << id;
    asker.write(RawFrameClient::frame(ReservedCommand::PUNCH_HOLE, target));
    const auto answer = asker.waitFor(ReservedCommand::PUNCH_HOLE_ENDPOINTS, 5s);
    ASSERT_TRUE(answer.has_value());
    orvek::core::Packet endpoints;
    endpoints.getData() = answer->payload;
    std::string address;
    unsigned short punchPort = 0;
    endpoints >> address >> punchPort;
    ASSERT_EQ(address, "127.0.0.1");
    ASSERT_NE(punchPort, 0);

    // The server's connection to the reported endpoint opens the exchange;
    // a wrong byte ends it.
    ASSERT_TRUE(outgoing.accept(5s));
    const auto opening = outgoing.waitFor(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 5s);
    ASSERT_TRUE(opening.has_value());
    ASSERT_EQ(opening->payload.size(), 1u);
    const std::string wrong(1, static_cast<char>(opening->payload[0] + 1));
    outgoing.write(RawFrameClient::frame(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, wrong));
    EXPECT_TRUE(outgoing.waitClosed(5s));

    // Three callers at the port the server listens on, each taking the
    // place of the one before; the first also answers wrongly.
    std::vector<std::unique_ptr<RawFrameClient>> callers;
    for (int i = 0; i < 3; ++i) {
        callers.push_back(std::make_unique<RawFrameClient>());
        ASSERT_TRUE(callers.back()->connect(punchPort));
    }
    if (const auto first = callers.front()->waitFor(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 2s)) {
        callers.front()->write(RawFrameClient::frame(ReservedCommand::PUNCH_HOLE_AUTHENTICATED,
                                                     std::string(1, static_cast<char>(first->payload[0] + 1))));
    }
    EXPECT_LT(joinAndChat("Ada").count(), JOIN_LIMIT.count()) << log();
    // The exchange ends within its time limit: every caller is dropped.
    for (auto& caller : callers) {
        EXPECT_TRUE(caller->waitClosed(10s));
    }
    ASSERT_TRUE(serverRuns());
    EXPECT_LT(joinAndChat("Bo").count(), JOIN_LIMIT.count()) << log();
    expectCleanExit();
}

} // namespace
