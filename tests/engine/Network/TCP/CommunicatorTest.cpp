#include "engine/Network/TCP/Communicator.h"

#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "engine/Network/TCP/Utilities.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using networktest::bytes;
using networktest::logged;
using networktest::next;
using networktest::RawPeer;
using networktest::take;
using networktest::waitUntil;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::NetworkClock;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

// A frame as the wire carries it.
std::string frame(unsigned short command, const std::string& payload = "") {
    const unsigned int length = static_cast<unsigned int>(payload.size()) + 2;
    std::string result = bytes({length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, length >> 24,
                                command & 0xFFu, static_cast<unsigned int>(command) >> 8});
    return result + payload;
}

// Every test owns its clock and keeps the log quiet.
class CommunicatorTest : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
};

// A server module listening on 127.0.0.1 with raw peers as its callers.
class CommunicatorServer : public CommunicatorTest {
protected:
    void listen(unsigned int slots) {
        network.getTCPServer().listen("127.0.0.1", 0, slots);
        port = network.getTCPServer().getLocalPort();
    }
    // Connects the peer and returns the server's ID for it, -1 on failure.
    int join(RawPeer& peer) {
        if (!peer.connect(port)) {
            return -1;
        }
        const NetworkMessage message = next(network, server());
        return message == ReservedCommand::CONNECTED ? message.getSenderID() : -1;
    }
    orvek::network::tcp::Server& server() { return network.getTCPServer(); }

    Network network;
    unsigned short port = 0;
};

// A client module whose connection 0 goes to a raw peer.
class CommunicatorClient : public CommunicatorTest {
protected:
    void SetUp() override {
        const unsigned short port = peer.listen();
        client().connect("127.0.0.1", port, 0, -1);
        ASSERT_TRUE(peer.accept());
        ASSERT_EQ(next(network, client(), 0), ReservedCommand::CONNECTED);
    }
    orvek::network::tcp::Client& client() { return network.getTCPClient(); }

    RawPeer peer;
    Network network;
};

// ---------------------------------------------------------------- table

using CommunicatorTable = CommunicatorTest;

TEST_F(CommunicatorTable, InvalidIDsGiveEmptyValuesWithTheWarning) {
    Network network;
    auto& client = network.getTCPClient();
    EXPECT_EQ(logged([&] { EXPECT_FALSE(client.isConnected(0)); }), "");
    EXPECT_EQ(logged([&] { EXPECT_FALSE(client.isConnecting(7)); }), "");
    for (unsigned int id : {0u, 1u, 5u}) {
        EXPECT_NE(logged([&] { EXPECT_EQ(client.getRemoteAddress(id), ""); }).find("Invalid connection ID."),
                  std::string::npos);
        EXPECT_NE(logged([&] { EXPECT_EQ(client.getRemotePort(id), 0); }).find("Invalid connection ID."),
                  std::string::npos);
        EXPECT_NE(logged([&] { EXPECT_EQ(client.getLocalPort(id), 0); }).find("Invalid connection ID."),
                  std::string::npos);
        EXPECT_NE(logged([&] { EXPECT_EQ(client.getLastPingDelay(id), 0.0); }).find("Invalid connection ID."),
                  std::string::npos);
        EXPECT_NE(logged([&] { EXPECT_EQ(client.getAveragePingDelay(id), 0.0); }).find("Invalid connection ID."),
                  std::string::npos);
    }
    const NetworkMessage empty = take(network, client, -1);
    EXPECT_EQ(empty.getCommand(), 0);
    EXPECT_EQ(empty.getSenderID(), -1);
    EXPECT_EQ(empty.getReceiverID(), -1);
    EXPECT_NE(logged([&] { client.changeConnectionID(0, 9); }).find("Invalid connection ID."), std::string::npos);
    EXPECT_EQ(logged([&] { client.changeConnectionID(3, 3); }), "");
    EXPECT_THROW(network.getTCPServer().getLocalPort(), boost::system::system_error);
}

TEST_F(CommunicatorTable, ConnectGrowsTheTableAndReplacesWhatTheSlotHeld) {
    Network network;
    auto& client = network.getTCPClient();
    RawPeer closed;
    const unsigned short unused = closed.listen();
    // Nothing accepts: the attempts stay pending.
    client.connect("127.0.0.1", unused, 4, -1);
    EXPECT_TRUE(client.isConnecting(4));
    EXPECT_FALSE(client.isConnecting(2));
    EXPECT_FALSE(client.isConnecting(3));
    EXPECT_EQ(client.getRemoteAddress(4), "127.0.0.1");
    EXPECT_EQ(client.getRemotePort(4), unused);
    EXPECT_NE(logged([&] { client.getRemoteAddress(3); }), "");
    // A second connect on the same ID leaves one attempt and no DISCONNECTED
    // for the first.
    client.connect("localhost", unused, 4, -1);
    EXPECT_EQ(client.getRemoteAddress(4), "localhost");
    ASSERT_TRUE(closed.accept());
    EXPECT_EQ(next(network, client, 4), ReservedCommand::CONNECTED);
    EXPECT_EQ(client.getActiveConnectionIDs(), std::set<unsigned int>{4});
    EXPECT_EQ(client.countActiveConnections(), 1u);
    client.disconnect(4);
    EXPECT_FALSE(client.isConnecting(4));
    EXPECT_EQ(next(network, client, -1, 200ms).getCommand(), 0);
    EXPECT_TRUE(closed.waitClosed());
}

TEST_F(CommunicatorTable, ABadHostOrARefusedPortGivesOneDisconnected) {
    Network network;
    auto& client = network.getTCPClient();
    struct Case {
        std::string host;
        unsigned short port;
    };
    std::vector<Case> cases = {{"::1", 80}, {"no-such-host.invalid", 80}};
    // A port that was just free: nothing listens there.
    cases.push_back({"127.0.0.1", networktest::freePort()});
    for (const Case& c : cases) {
        client.connect(c.host, c.port, 0, -1);
        const NetworkMessage message = next(network, client);
        EXPECT_EQ(message, ReservedCommand::DISCONNECTED) << c.host;
        EXPECT_EQ(message.getSenderID(), 0);
        EXPECT_EQ(message.getReceiverID(), -1);
        EXPECT_EQ(next(network, client, -1, 300ms).getCommand(), 0) << "one message only for " << c.host;
        EXPECT_FALSE(client.isConnecting(0)) << "removed once its DISCONNECTED was taken";
    }
}

TEST_F(CommunicatorTable, AConnectThatIsNeverAnsweredIsGivenUpAfterThreeSeconds) {
    // A listener whose accept queue is full lets further connects hang.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor full(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    full.listen(0);
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> fillers;
    for (int i = 0; i < 8; ++i) {
        auto socket = std::make_unique<boost::asio::ip::tcp::socket>(io);
        socket->open(boost::asio::ip::tcp::v4());
        socket->non_blocking(true);
        // A plain non-blocking connect: it never waits for the answer.
        const auto endpoint = full.local_endpoint();
        [[maybe_unused]] const int started = ::connect(socket->native_handle(), endpoint.data(), endpoint.size());
        fillers.push_back(std::move(socket));
    }
    Network network;
    auto& client = network.getTCPClient();
    client.connect("127.0.0.1", full.local_endpoint().port(), 0, -1);
    EXPECT_EQ(next(network, client, 0, 300ms).getCommand(), 0) << "still trying";
    // Real time passes too: 0.3 s of waiting, then 2 s more, then 0.2 s.
    NetworkClock::advance(2000ms);
    EXPECT_EQ(next(network, client, 0, 200ms).getCommand(), 0) << "not yet given up";
    NetworkClock::advance(1500ms);
    const NetworkMessage lost = next(network, client, 0);
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(lost.getSenderID(), 0);
}

// ---------------------------------------------------------------- wire

using CommunicatorWire = CommunicatorClient;

TEST_F(CommunicatorWire, AMessageIsOneFrameOnTheWire) {
    Packet packet;
    packet << 'a' << static_cast<unsigned short>(0x0201);
    client().addMessage(13, packet, 0);
    network.getTCP().sendMessages();
    EXPECT_EQ(peer.readFrame(), bytes({0x05, 0x00, 0x00, 0x00, 0x0D, 0x00, 'a', 0x01, 0x02}));
    // To every connected connection with -1, here the one.
    client().addMessage(300, Packet(), -1);
    network.getTCP().sendMessages();
    EXPECT_EQ(peer.readFrame(), bytes({0x02, 0x00, 0x00, 0x00, 0x2C, 0x01}));
}

TEST_F(CommunicatorWire, FramesOfLengthZeroAndOneAndLongerReachTheInboxAsTheyShould) {
    // Length 1 and a whole command 0 name the empty message: a peer's frame
    // must not read as "inbox empty", so both are dropped like fake notices.
    std::string flood;
    for (int i = 0; i < 200; ++i) {
        flood += bytes({1, 0, 0, 0, 'x'}) + frame(ReservedCommand::NONE, "y");
    }
    peer.write(bytes({0, 0, 0, 0}) + flood + frame(13, "abc") + frame(14));
    std::vector<NetworkMessage> got;
    ASSERT_TRUE(waitUntil([&] {
        for (;;) {
            const NetworkMessage message = take(network, client(), 0);
            if (!message) {
                return !got.empty() && got.back() == 14;
            }
            if (message.getSenderID() == 0 && !networktest::isKeepAlive(message)) {
                got.push_back(message);
            }
        }
    }));
    ASSERT_EQ(got.size(), 2u) << "the empty frame and the command-0 frames yield nothing";
    EXPECT_EQ(got[0], 13);
    EXPECT_EQ(got[0].getPayload(), "abc");
    EXPECT_EQ(got[0].getReceiverID(), -1);
    EXPECT_EQ(got[1], 14);
    EXPECT_NE(logged([&] {
                  peer.write(frame(ReservedCommand::NONE));
                  peer.write(frame(15));
                  EXPECT_EQ(next(network, client(), 0), 15);
              }).find("reserved command 0"),
              std::string::npos);
}

// The receiver closes a connection that announces a frame over its bound:
// the sender never writes one, says so in the log, and goes on.
TEST_F(CommunicatorWire, AMessageOverTheFrameLimitIsNotWrittenAndTheLogSaysSo) {
    using orvek::network::tcp::Utilities;
    const std::string said = logged([&] {
        client().addMessage(13, Packet(std::string(Utilities::MAXPAYLOADSIZE + 1, 'x')), 0);
        client().addMessage(14, Packet(std::string("yyy")), 0);
        network.getTCP().sendMessages();
    });
    EXPECT_NE(said.find("over the frame limit of " + std::to_string(Utilities::MAXFRAMESIZE) + " bytes; it is not sent"),
              std::string::npos)
        << said;
    EXPECT_EQ(peer.readFrame(), frame(14, "yyy"));
    EXPECT_TRUE(client().isConnected(0));
}

TEST_F(CommunicatorWire, MessagesForAConnectionNotYetConnectedAreDropped) {
    client().addMessage(20, Packet(), 1);
    client().sendMessages();
    RawPeer second;
    client().connect("127.0.0.1", second.listen(), 1, -1);
    ASSERT_TRUE(second.accept());
    ASSERT_EQ(next(network, client(), 1), ReservedCommand::CONNECTED);
    client().addMessage(21, Packet(), 1);
    client().sendMessages();
    EXPECT_EQ(second.readFrame(), frame(21));
}

TEST_F(CommunicatorWire, QueuingByHostAndPortNeedsThatExactConnection) {
    const unsigned short port = client().getRemotePort(0);
    EXPECT_NE(logged([&] { client().addMessage(13, Packet(), "localhost", port); })
                  .find("Not connected to \"localhost:" + std::to_string(port) + "\"."),
              std::string::npos);
    client().addMessage(14, Packet(), "127.0.0.1", port);
    client().sendMessages();
    EXPECT_EQ(peer.readFrame(), frame(14)) << "the unknown host's message was not queued";
}

// ---------------------------------------------------------------- keep-alive

using CommunicatorKeepAlive = CommunicatorClient;

TEST_F(CommunicatorKeepAlive, APingIsAnsweredAtOnceWithEverythingQueued) {
    client().addMessage(15, Packet(), 0);
    peer.write(frame(ReservedCommand::PING));
    // No sendMessages: the answer takes the queued message along.
    std::string frames = peer.read(12);
    EXPECT_EQ(frames, frame(15) + frame(ReservedCommand::PONG));
    bool sawPing = false;
    waitUntil([&] {
        sawPing = take(network, client(), 0) == ReservedCommand::PING;
        return sawPing;
    });
    EXPECT_TRUE(sawPing) << "a PING also reaches the inbox";
}

TEST_F(CommunicatorKeepAlive, PingsEverySecondAndMeasuresThePongDelay) {
    NetworkClock::setTicks(5000);
    EXPECT_EQ(peer.read(6, 3000ms), frame(ReservedCommand::PING)) << "the ping cycle";
    NetworkClock::setTicks(5250);
    peer.write(frame(ReservedCommand::PONG));
    ASSERT_TRUE(waitUntil([&] { return client().getLastPingDelay(0) > 0; }));
    EXPECT_DOUBLE_EQ(client().getLastPingDelay(0), 0.25);
    EXPECT_DOUBLE_EQ(client().getAveragePingDelay(0), 0.0625);
}

TEST_F(CommunicatorKeepAlive, AnIdleConnectionTimesOutAfterTwentySeconds) {
    NetworkClock::advance(19s);
    EXPECT_EQ(next(network, client(), 0, 200ms).getCommand(), 0) << "not yet";
    EXPECT_TRUE(client().isConnected(0));
    NetworkClock::advance(2s);
    const NetworkMessage lost = next(network, client(), 0);
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_TRUE(peer.waitClosed());
    // A second report may follow from the aborted read; once all are taken the
    // slot is empty.
    EXPECT_TRUE(waitUntil([&] {
        take(network, client(), 0);
        return !client().isConnecting(0);
    }));
}

TEST_F(CommunicatorKeepAlive, TrafficKeepsTheConnectionAlive) {
    for (int i = 0; i < 3; ++i) {
        NetworkClock::advance(15s);
        peer.write(frame(30));
        ASSERT_EQ(next(network, client(), 0), 30);
    }
    EXPECT_TRUE(client().isConnected(0));
}

TEST_F(CommunicatorKeepAlive, AFrameThatKeepsArrivingIsNotTimedOutOneThatStallsIs) {
    // A slow link: one frame's body in parts 8 s apart, 96 s in all. Each
    // part is taken in before the clock moves on.
    const std::string payload(24 * 1024, 'w');
    const std::string slow = frame(30, payload);
    const std::size_t part = 2 * 1024;
    peer.write(slow.substr(0, 6));
    for (std::size_t offset = 6; offset < slow.size(); offset += part) {
        SCOPED_TRACE(offset);
        NetworkClock::advance(8s);
        peer.write(slow.substr(offset, part));
        ASSERT_TRUE(waitUntil([&] { return peer.otherEndHasReadAll(); }));
    }
    const NetworkMessage message = next(network, client(), 0);
    ASSERT_EQ(message, 30) << "the frame arrives whole, the connection never lost";
    EXPECT_EQ(message.getPayload(), payload);
    EXPECT_TRUE(client().isConnected(0));

    // The next frame stalls half way: 20 s without a byte end the connection.
    const std::string stalled = frame(31, payload);
    peer.write(stalled.substr(0, stalled.size() / 2));
    ASSERT_TRUE(waitUntil([&] { return peer.otherEndHasReadAll(); }));
    NetworkClock::advance(19s);
    EXPECT_EQ(next(network, client(), 0, 200ms).getCommand(), 0) << "not yet";
    NetworkClock::advance(2s);
    EXPECT_EQ(next(network, client(), 0), ReservedCommand::DISCONNECTED);
    EXPECT_TRUE(peer.waitClosed());
}

// ---------------------------------------------------------------- server side

// A caller that finds the table full is closed at once, and the acceptor
// goes on: the next caller after a slot is freed gets in.
TEST_F(CommunicatorServer, AFullTableRefusesCallersUntilASlotIsFree) {
    listen(2);
    RawPeer first, second, third, fourth, fifth;
    const int a = join(first);
    const int b = join(second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    for (RawPeer* refused : {&third, &fourth}) {
        ASSERT_TRUE(refused->connect(port));
        EXPECT_TRUE(refused->waitClosed()) << "a caller beyond the table is refused";
    }
    EXPECT_EQ(next(network, server(), -1, 200ms).getCommand(), 0) << "and never reported";
    server().disconnect(a);
    EXPECT_TRUE(first.waitClosed());
    EXPECT_EQ(join(fifth), a) << "the freed slot takes the next caller";
    EXPECT_EQ(server().countActiveConnections(), 2u);
}

// One address holds at most its bound of connections; callers from other
// addresses still get the rest of the table.
TEST_F(CommunicatorServer, OneAddressHoldsNoMoreThanItsBound) {
    server().setAddressBound(2);
    listen(6);
    std::vector<std::unique_ptr<RawPeer>> host;
    for (int i = 0; i < 2; ++i) {
        host.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(host.back()->connectFrom("127.0.0.2", port));
        ASSERT_EQ(next(network, server()), ReservedCommand::CONNECTED);
    }
    // The first refusal is logged; the ones after it in the same while are
    // only counted.
    const std::string refusals = logged([&] {
        for (int i = 0; i < 5; ++i) {
            RawPeer beyond;
            ASSERT_TRUE(beyond.connectFrom("127.0.0.2", port));
            EXPECT_TRUE(beyond.waitClosed()) << i;
        }
    });
    const std::string line = "Caller from 127.0.0.2 refused: that address holds 2 connections already.";
    const std::size_t first = refusals.find(line);
    EXPECT_NE(first, std::string::npos) << refusals;
    EXPECT_EQ(refusals.find(line, first + 1), std::string::npos) << refusals;
    RawPeer other;
    EXPECT_GE(join(other), 0) << "another address is served";
    // A connection that goes gives its address its room back.
    host.front().reset();
    ASSERT_EQ(next(network, server()), ReservedCommand::DISCONNECTED);
    RawPeer again;
    ASSERT_TRUE(again.connectFrom("127.0.0.2", port));
    EXPECT_EQ(next(network, server()), ReservedCommand::CONNECTED);
}

// With eviction on, a caller of a full table waits: the oldest connection
// of the host that holds the most gives its slot up, reported lost, and the
// caller takes the slot once the loss has been taken. Settled connections
// never give way: with every slot settled a caller is closed at once.
TEST_F(CommunicatorServer, AFullEvictingTableGivesASlotOfTheHostHoldingMostToTheNextCaller) {
    server().setEvicting(true);
    listen(3);
    RawPeer first, second, other, caller, late;
    std::vector<int> ids;
    for (auto [peer, address] : {std::pair{&first, "127.0.0.2"}, std::pair{&second, "127.0.0.2"},
                                 std::pair{&other, "127.0.0.3"}}) {
        ASSERT_TRUE(peer->connectFrom(address, port));
        const NetworkMessage connected = next(network, server());
        ASSERT_EQ(connected, ReservedCommand::CONNECTED);
        ids.push_back(connected.getSenderID());
    }
    ASSERT_TRUE(caller.connectFrom("127.0.0.4", port));
    const NetworkMessage lost = next(network, server());
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(lost.getSenderID(), ids[0]) << "the oldest of 127.0.0.2";
    // A second report of the loss may follow from its aborted read; the
    // caller's arrival comes after every report of the one it replaces.
    NetworkMessage placed = next(network, server());
    while (placed == ReservedCommand::DISCONNECTED && placed.getSenderID() == ids[0]) {
        placed = next(network, server());
    }
    EXPECT_EQ(placed, ReservedCommand::CONNECTED) << placed.getCommand() << " from " << placed.getSenderID();
    EXPECT_EQ(placed.getSenderID(), ids[0]);
    EXPECT_TRUE(first.waitClosed());
    caller.write(frame(30, "hello"));
    const NetworkMessage request = next(network, server());
    EXPECT_EQ(request, 30);
    EXPECT_EQ(request.getSenderID(), ids[0]);

    for (int id : ids) {
        server().setSettled(static_cast<unsigned int>(id), true);
    }
    const std::string warning = logged([&] {
        ASSERT_TRUE(late.connectFrom("127.0.0.5", port));
        EXPECT_TRUE(late.waitClosed());
    });
    EXPECT_NE(warning.find("No free connection slot: caller from 127.0.0.5 refused."), std::string::npos) << warning;
    EXPECT_EQ(next(network, server(), -1, 200ms).getCommand(), 0) << "nobody gave way";
    EXPECT_EQ(server().countActiveConnections(), 3u);
}

// A connection whose caller has asked to be taken in never gives way: the
// other one goes though it is the newer, whatever it sent, and once every
// connection has asked a caller is refused. A connection settled while it
// still stands leaves its host's count of callers; one already reported
// lost is not settled.
TEST_F(CommunicatorServer, ACallerThatHasAskedToBeTakenInNeverGivesWay) {
    server().setEvicting(true);
    server().setAddressBound(4);
    server().setAskingCommand(30);
    listen(2);
    RawPeer asking, pinging, caller, late;
    ASSERT_TRUE(asking.connectFrom("127.0.0.2", port));
    const NetworkMessage first = next(network, server());
    ASSERT_EQ(first, ReservedCommand::CONNECTED);
    asking.write(frame(30, "x"));
    ASSERT_EQ(next(network, server()), 30);
    ASSERT_TRUE(pinging.connectFrom("127.0.0.2", port));
    const NetworkMessage second = next(network, server());
    ASSERT_EQ(second, ReservedCommand::CONNECTED);
    pinging.write(frame(31, "x"));
    ASSERT_EQ(next(network, server()), 31);
    EXPECT_EQ(server().countUnsettled("127.0.0.2"), 2u);
    ASSERT_TRUE(caller.connectFrom("127.0.0.3", port));
    const NetworkMessage lost = next(network, server());
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(lost.getSenderID(), second.getSenderID()) << "the one that did not ask, not the older one";
    NetworkMessage placed = next(network, server());
    while (placed == ReservedCommand::DISCONNECTED && placed.getSenderID() == second.getSenderID()) {
        placed = next(network, server());
    }
    ASSERT_EQ(placed, ReservedCommand::CONNECTED);
    EXPECT_TRUE(pinging.waitClosed());
    EXPECT_EQ(server().countUnsettled("127.0.0.2"), 1u);
    caller.write(frame(30));
    ASSERT_EQ(next(network, server()), 30);
    const std::string warning = logged([&] {
        ASSERT_TRUE(late.connectFrom("127.0.0.4", port));
        EXPECT_TRUE(late.waitClosed());
    });
    EXPECT_NE(warning.find("No free connection slot: caller from 127.0.0.4 refused."), std::string::npos) << warning;
    EXPECT_EQ(server().countActiveConnections(), 2u);

    EXPECT_TRUE(server().settle(static_cast<unsigned int>(first.getSenderID())));
    EXPECT_EQ(server().countUnsettled("127.0.0.2"), 0u);
    server().disconnected(static_cast<unsigned int>(placed.getSenderID()));
    EXPECT_FALSE(server().settle(static_cast<unsigned int>(placed.getSenderID())));
    EXPECT_EQ(server().countUnsettled("127.0.0.3"), 0u);
    EXPECT_FALSE(server().settle(1000));
}

// A server module of its own whose handling of a frame of the held command
// waits, the mutex let go, until the test lets it on: the frame has left its
// socket and is not yet handled, as when its read waits for the mutex.
class HoldingServer : public orvek::network::tcp::Server {
public:
    static constexpr unsigned short HELD = 31;

    explicit HoldingServer(orvek::network::tcp::TCP& tcp) : Server(tcp), tcp(tcp) {}
    ~HoldingServer() override {
        release();
        quit();
        // Every handler of this module queued before the two markers has
        // ended once both network threads stand at the markers together.
        struct Markers {
            std::mutex mutex;
            std::condition_variable met;
            unsigned int arrived = 0;
        };
        const auto markers = std::make_shared<Markers>();
        for (int i = 0; i < 2; ++i) {
            boost::asio::post(tcp.getIOService(), [markers] {
                std::unique_lock<std::mutex> lock(markers->mutex);
                ++markers->arrived;
                markers->met.notify_all();
                markers->met.wait(lock, [&] { return markers->arrived >= 2; });
            });
        }
        std::unique_lock<std::mutex> lock(markers->mutex);
        markers->met.wait(lock, [&] { return markers->arrived >= 2; });
    }
    HoldingServer(const HoldingServer&) = delete;
    HoldingServer& operator=(const HoldingServer&) = delete;

    bool waitHolding() {
        std::unique_lock<std::mutex> lock(gate);
        return changed.wait_for(lock, networktest::WAIT_LIMIT, [&] { return holding; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(gate);
        released = true;
        changed.notify_all();
    }

protected:
    void processMessage(Lock& lock, NetworkMessage& message, Slot slot) override {
        if (message.getCommand() == HELD) {
            const Handle handle = handleOf(slot);
            lock.unlock();
            {
                std::unique_lock<std::mutex> held(gate);
                holding = true;
                changed.notify_all();
                changed.wait(held, [&] { return released; });
            }
            lock.lock();
            slot = findSlot(handle);
            if (slot == nullptr) {
                return;
            }
        }
        Server::processMessage(lock, message, slot);
    }

private:
    orvek::network::tcp::TCP& tcp;
    std::mutex gate;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
};

// A connection whose frame has left its socket but is not yet handled has
// said something: it does not give way as a silent one, though it is the
// oldest; the newer silent one goes.
TEST_F(CommunicatorServer, ACallerWhoseFrameIsBeingTakenInDoesNotGiveWayAsASilentOne) {
    Network holdingNetwork;
    HoldingServer holding(holdingNetwork.getTCP());
    holding.setEvicting(true);
    holding.setAskingCommand(30);
    holding.listen("127.0.0.1", 0, 2);
    const unsigned short holdingPort = holding.getLocalPort();
    RawPeer speaking, silent, caller;
    ASSERT_TRUE(speaking.connectFrom("127.0.0.2", holdingPort));
    const NetworkMessage first = next(holdingNetwork, holding);
    ASSERT_EQ(first, ReservedCommand::CONNECTED);
    ASSERT_TRUE(silent.connectFrom("127.0.0.3", holdingPort));
    const NetworkMessage second = next(holdingNetwork, holding);
    ASSERT_EQ(second, ReservedCommand::CONNECTED);
    speaking.write(frame(HoldingServer::HELD, "x"));
    ASSERT_TRUE(holding.waitHolding());
    ASSERT_TRUE(caller.connectFrom("127.0.0.4", holdingPort));
    const NetworkMessage lost = next(holdingNetwork, holding);
    holding.release();
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(lost.getSenderID(), second.getSenderID()) << "the silent one, not the older one being heard";
    EXPECT_TRUE(silent.waitClosed());
    NetworkMessage heard = next(holdingNetwork, holding);
    while (heard == ReservedCommand::DISCONNECTED || heard == ReservedCommand::CONNECTED) {
        heard = next(holdingNetwork, holding);
    }
    EXPECT_EQ(heard, HoldingServer::HELD);
    EXPECT_EQ(heard.getSenderID(), first.getSenderID());
}

// A caller must send one whole frame within REQUESTTIMEOUT of its accept;
// bytes of a frame dripping in, its length and command and then its body,
// do not put the deadline off. Once a frame has come, the idle time-out
// holds as for every connection. The timers' time moves only with the test
// clock: a loaded machine may take seconds over the drips.
TEST_F(CommunicatorServer, ACallerThatMakesNoRequestInTimeIsClosed) {
    using orvek::network::tcp::Utilities;
    NetworkClock::holdTime();
    listen(4);
    RawPeer idle, dripping, asking;
    const int idleID = join(idle);
    const int drippingID = join(dripping);
    const int askingID = join(asking);
    ASSERT_GE(idleID, 0);
    ASSERT_GE(drippingID, 0);
    ASSERT_GE(askingID, 0);
    asking.write(frame(30));
    ASSERT_EQ(next(network, server(), askingID), 30);
    // Every byte but the last: the whole header, then the body's first bytes.
    const std::string request = frame(31, "xyz");
    const std::size_t drips = request.size() - 1;
    ASSERT_GT(drips, 6u);
    for (std::size_t i = 0; i < drips; ++i) {
        dripping.write(request.substr(i, 1));
        ASSERT_TRUE(waitUntil([&] { return dripping.otherEndHasReadAll(); }));
        NetworkClock::advance(std::chrono::milliseconds(Utilities::REQUESTTIMEOUT / (drips + 2)));
    }
    EXPECT_EQ(next(network, server(), -1, 200ms).getCommand(), 0) << "not yet";
    NetworkClock::advance(std::chrono::milliseconds(2 * Utilities::REQUESTTIMEOUT / (drips + 2) + 100));
    // A second report of a loss may follow from its aborted read.
    std::set<int> lost;
    EXPECT_TRUE(waitUntil([&] {
        const NetworkMessage message = next(network, server(), -1, 100ms);
        if (message == ReservedCommand::DISCONNECTED) {
            lost.insert(message.getSenderID());
        }
        return lost.size() == 2;
    }));
    EXPECT_EQ(lost, (std::set<int>{idleID, drippingID}));
    EXPECT_TRUE(idle.waitClosed());
    EXPECT_TRUE(dripping.waitClosed());
    EXPECT_TRUE(server().isConnected(static_cast<unsigned int>(askingID)));
}

TEST_F(CommunicatorServer, ZeroSlotsBindThePortAndAcceptNothing) {
    listen(0);
    EXPECT_NE(port, 0);
    RawPeer caller;
    EXPECT_FALSE(caller.connect(port));
    EXPECT_NE(logged([&] { server().listen("127.0.0.1", port, 1); }), "") << "already open";
}

TEST_F(CommunicatorServer, AHugeLengthHeaderClosesTheConnectionWithoutAllocating) {
    listen(16);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (unsigned int length : {0xFFFFFFFFu, orvek::network::tcp::Utilities::MAXFRAMESIZE + 1}) {
        RawPeer peer;
        const int id = join(peer);
        ASSERT_GE(id, 0);
        peer.write(bytes({length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, length >> 24}));
        const NetworkMessage lost = next(network, server());
        EXPECT_EQ(lost, ReservedCommand::DISCONNECTED) << length;
        EXPECT_EQ(lost.getSenderID(), id);
        EXPECT_TRUE(peer.waitClosed()) << length;
    }
    // Frames announced at the limit of which only the start comes: the room
    // grows with what arrives, not with what was announced. The losses are
    // taken only once every peer has gone, so that nothing is freed before.
    std::vector<std::unique_ptr<RawPeer>> tricklers;
    std::vector<unsigned int> ids;
    for (int i = 0; i < 12; ++i) {
        tricklers.push_back(std::make_unique<RawPeer>());
        const int id = join(*tricklers.back());
        ASSERT_GE(id, 0);
        ids.push_back(static_cast<unsigned int>(id));
    }
    for (auto& trickler : tricklers) {
        const unsigned int length = orvek::network::tcp::Utilities::MAXFRAMESIZE;
        trickler->write(bytes({length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, length >> 24}) +
                        frame(70, std::string(1000, 't')));
        trickler->getSocket().shutdown(boost::asio::ip::tcp::socket::shutdown_send);
    }
    EXPECT_TRUE(waitUntil([&] {
        return std::none_of(ids.begin(), ids.end(), [&](unsigned int id) { return server().isConnected(id); });
    }));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes of peak memory grown";
}

TEST_F(CommunicatorServer, AnIDFilterTakesOnlyThatConnectionsMessages) {
    listen(4);
    RawPeer first, second;
    const int a = join(first);
    const int b = join(second);
    first.write(frame(40));
    second.write(frame(41));
    EXPECT_EQ(next(network, server(), b), 41);
    EXPECT_EQ(next(network, server(), a), 40);
    EXPECT_EQ(next(network, server(), -1, 100ms).getCommand(), 0);
}

TEST_F(CommunicatorServer, ABatchIsHeldUntilCompleteThenTakenWholePastTheBudget) {
    listen(4);
    RawPeer batcher, other;
    const int a = join(batcher);
    const int b = join(other);
    batcher.write(frame(ReservedCommand::BEGIN_BATCH) + frame(50) + frame(51));
    other.write(frame(60));
    EXPECT_EQ(next(network, server()), 60) << "the other connection's message comes, the open batch waits";
    EXPECT_EQ(next(network, server(), a, 200ms).getCommand(), 0);

    batcher.write(frame(52) + frame(ReservedCommand::END_BATCH));
    other.write(frame(61));
    ASSERT_EQ(next(network, server(), a), ReservedCommand::BEGIN_BATCH);
    // The frame's budget is spent from here on, and another ID is asked for.
    network.resetRunTime();
    NetworkClock::advance(100ms);
    std::vector<unsigned short> batch;
    for (int i = 0; i < 10; ++i) {
        const NetworkMessage message = server().getMessage(b);
        if (!message) {
            break;
        }
        EXPECT_EQ(message.getSenderID(), a);
        if (!networktest::isKeepAlive(message)) {
            batch.push_back(message.getCommand());
        }
    }
    EXPECT_EQ(batch, (std::vector<unsigned short>{50, 51, 52, ReservedCommand::END_BATCH}));
    EXPECT_EQ(server().getMessage(b).getCommand(), 0) << "the budget holds again after the batch";
    EXPECT_EQ(next(network, server(), b), 61);
}

TEST_F(CommunicatorServer, ALossInsideABatchDropsThePartialBatchAndReportsTheLoss) {
    listen(4);
    RawPeer peer;
    const int id = join(peer);
    // The message before the batch is taken at once if it was read before the
    // batch began, or held with the open batch until the loss releases it:
    // either way it comes once, and nothing of the batch ever does.
    peer.write(frame(70) + frame(ReservedCommand::BEGIN_BATCH) + frame(71));
    std::vector<int> commands;
    const NetworkMessage early = next(network, server(), id, 200ms);
    if (early.getCommand() != 0) {
        commands.push_back(early.getCommand());
    }
    peer.getSocket().close();
    NetworkMessage lost = next(network, server(), id);
    while (lost.getCommand() != 0) {
        commands.push_back(lost.getCommand());
        if (lost == ReservedCommand::DISCONNECTED) {
            break;
        }
        lost = next(network, server(), id);
    }
    EXPECT_EQ(commands, (std::vector<int>{70, ReservedCommand::DISCONNECTED})) << "and not the partial batch";
    EXPECT_EQ(lost.getSenderID(), id);
    EXPECT_FALSE(server().isConnecting(id)) << "removed automatically";
}

// Only the layer says that a connection came or went: a peer's frames with
// those commands are dropped, with a warning, and the connection goes on.
TEST_F(CommunicatorServer, APeerCannotFakeTheLayersOwnNotices) {
    listen(4);
    RawPeer peer;
    const int id = join(peer);
    const std::string warning = logged([&] {
        peer.write(frame(ReservedCommand::CONNECTED, "x") + frame(ReservedCommand::DISCONNECTED) + frame(70));
        EXPECT_EQ(next(network, server(), id), 70);
    });
    EXPECT_NE(warning.find("reserved command 3 from connection " + std::to_string(id) + " dropped."), std::string::npos)
        << warning;
    EXPECT_TRUE(server().isConnected(id));
    peer.getSocket().close();
    const NetworkMessage lost = next(network, server(), id);
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(next(network, server(), id, 100ms).getCommand(), 0) << "nothing after the loss";
}

TEST_F(CommunicatorServer, ALostConnectionStaysUntilItsMessagesAreTakenOrForeverWithoutAutoDisconnect) {
    listen(4);
    for (bool automatic : {true, false}) {
        server().setAutoDisconnect(automatic);
        RawPeer peer;
        const int id = join(peer);
        peer.write(frame(80));
        peer.getSocket().close();
        ASSERT_TRUE(waitUntil([&] { return !server().isConnected(id); }));
        EXPECT_TRUE(server().isConnecting(id)) << "lost, not yet removed";
        EXPECT_EQ(next(network, server(), id), 80);
        EXPECT_TRUE(server().isConnecting(id));
        EXPECT_EQ(next(network, server(), id), ReservedCommand::DISCONNECTED);
        EXPECT_EQ(server().isConnecting(id), !automatic) << automatic;
        server().disconnect(id);
        EXPECT_FALSE(server().isConnecting(id));
    }
}

TEST_F(CommunicatorServer, RelayingIsOffUnlessTurnedOn) {
    listen(4);
    RawPeer peer;
    const int id = join(peer);
    Packet index;
    index << static_cast<unsigned short>(id);
    peer.write(frame(ReservedCommand::PUNCH_HOLE, index.getData()));
    EXPECT_EQ(next(network, server(), id), ReservedCommand::PUNCH_HOLE) << "a plain message";
    server().sendMessages();
    EXPECT_EQ(peer.readFrame(300ms), "") << "no answer";
}

TEST_F(CommunicatorServer, TheRelayIntroducesConnectedPeersAndRefusesOthers) {
    listen(4);
    server().setRelaying(true);
    RawPeer peer;
    const int id = join(peer);
    Packet endpoint;
    endpoint << std::string("10.1.2.3") << static_cast<unsigned short>(4567);
    peer.write(frame(ReservedCommand::PRIVATE_ENDPOINT, endpoint.getData()));
    ASSERT_EQ(next(network, server(), id), ReservedCommand::PRIVATE_ENDPOINT);
    // A connected peer that the program has not listed is no target either.
    for (unsigned int target : {65535u, 3u, 40u, static_cast<unsigned int>(id)}) {
        Packet index;
        index << static_cast<unsigned short>(target);
        peer.write(frame(ReservedCommand::PUNCH_HOLE, index.getData()));
        ASSERT_EQ(next(network, server(), id), ReservedCommand::PUNCH_HOLE);
        server().sendMessages();
        EXPECT_EQ(peer.readFrame(), frame(ReservedCommand::PUNCH_HOLE_INVALID_HOST)) << target;
    }
    // Naming itself once listed: both introductions go to the asker, first as
    // requester.
    server().setRelayTarget(static_cast<unsigned int>(id), true);
    Packet self;
    self << static_cast<unsigned short>(id);
    peer.write(frame(ReservedCommand::PUNCH_HOLE, self.getData()));
    ASSERT_EQ(next(network, server(), id), ReservedCommand::PUNCH_HOLE);
    server().sendMessages();
    const unsigned short peerPort = peer.getSocket().local_endpoint().port();
    for (bool initiator : {false, true}) {
        const std::string received = peer.readFrame();
        ASSERT_GE(received.size(), 6u);
        NetworkMessage message(received.substr(4), -1, -1);
        EXPECT_EQ(message, ReservedCommand::PUNCH_HOLE_ENDPOINTS);
        std::string publicAddress, privateAddress;
        unsigned short publicPort = 0, privatePort = 0;
        unsigned char token = 0;
        bool flag = !initiator;
        message >> publicAddress >> publicPort >> privateAddress >> privatePort >> token >> flag;
        EXPECT_TRUE(static_cast<void*>(static_cast<Packet&>(message)) == nullptr) << "nothing left over";
        EXPECT_EQ(publicAddress, "127.0.0.1");
        EXPECT_EQ(publicPort, peerPort);
        EXPECT_EQ(privateAddress, "10.1.2.3");
        EXPECT_EQ(privatePort, 4567);
        EXPECT_EQ(flag, initiator);
    }
}

// ---------------------------------------------------------------- hostile peers

// Writes frames on the peer's socket from a thread of its own until stopped
// or the socket fails; at most `limit` frames.
class Streamer {
public:
    Streamer(RawPeer& peer, std::string frameBytes, int limit) : worker([this, &peer, frameBytes, limit] {
        for (int i = 0; i < limit && !stopped.load(); ++i) {
            boost::system::error_code error;
            boost::asio::write(peer.getSocket(), boost::asio::buffer(frameBytes), error);
            if (error) {
                return;
            }
            ++written;
        }
    }) {}
    ~Streamer() { stop(); }
    void stop() {
        stopped.store(true);
        if (worker.joinable()) {
            boost::system::error_code ignored;
            worker.join();
        }
    }
    std::atomic<int> written{0};

private:
    std::atomic<bool> stopped{false};
    std::thread worker;
};

// A frame of about a megabyte, arriving in many reads.
std::string bigFrame() {
    return frame(40, std::string(1 << 20, 'b'));
}

TEST_F(CommunicatorServer, AConnectionRemovedWhileItsFramesArriveLeavesNoOperationBehind) {
    listen(4);
    for (int round = 0; round < 6; ++round) {
        RawPeer peer;
        const int id = join(peer);
        ASSERT_GE(id, 0);
        Streamer streamer(peer, bigFrame(), 40);
        ASSERT_TRUE(waitUntil([&] { return streamer.written.load() >= 2; }));
        server().disconnect(id);
        streamer.stop();
    }
    // Destroying the module while a peer streams: its threads finish the
    // operations still queued on the connections it removes.
    auto other = std::make_unique<Network>();
    other->getTCPServer().listen("127.0.0.1", 0, 2);
    RawPeer peer;
    ASSERT_TRUE(peer.connect(other->getTCPServer().getLocalPort()));
    ASSERT_EQ(next(*other, other->getTCPServer()), ReservedCommand::CONNECTED);
    Streamer streamer(peer, bigFrame(), 40);
    ASSERT_TRUE(waitUntil([&] { return streamer.written.load() >= 2; }));
    other.reset();
    streamer.stop();
}

TEST_F(CommunicatorServer, AddressQueriesOnAResetSocketAnswerEmptyValues) {
    listen(4);
    for (int round = 0; round < 40; ++round) {
        RawPeer peer;
        const int id = join(peer);
        ASSERT_GE(id, 0);
        peer.getSocket().set_option(boost::asio::socket_base::linger(true, 0));
        peer.getSocket().close();
        std::string address = "unset";
        unsigned short port = 1;
        EXPECT_NO_THROW(address = server().getRemoteAddress(static_cast<unsigned int>(id)));
        EXPECT_NO_THROW(port = server().getRemotePort(static_cast<unsigned int>(id)));
        EXPECT_TRUE(address.empty() ? port == 0 : address == "127.0.0.1") << address << ":" << port;
        server().disconnect(id);
    }
}

TEST_F(CommunicatorServer, ASecondBatchStillArrivingHoldsUpNoOtherConnection) {
    listen(4);
    RawPeer attacker, player;
    const int a = join(attacker);
    const int b = join(player);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::string batch = frame(ReservedCommand::BEGIN_BATCH);
    for (int i = 0; i < 50; ++i) {
        batch += frame(ReservedCommand::PING);
    }
    attacker.write(batch + frame(ReservedCommand::END_BATCH));
    ASSERT_EQ(next(network, server(), a), ReservedCommand::BEGIN_BATCH);
    // The first batch is being handed out; the second one never ends.
    attacker.write(frame(ReservedCommand::BEGIN_BATCH) + frame(41));
    player.write(frame(60));
    NetworkMessage got = next(network, server(), -1, 2000ms);
    while (got && got.getSenderID() == a) {
        got = next(network, server(), -1, 2000ms);
    }
    EXPECT_EQ(got, 60) << "the other connection's message comes";
    EXPECT_EQ(got.getSenderID(), b);
}

// Waits for the PONG that answers a PING the peer sent last: every frame
// before it has then been read. The ping cycle's own PINGs may come first.
bool answered(RawPeer& peer) {
    for (int i = 0; i < 20; ++i) {
        const std::string got = peer.read(6);
        if (got == frame(ReservedCommand::PONG)) {
            return true;
        }
        if (got != frame(ReservedCommand::PING)) {
            return false;
        }
    }
    return false;
}

TEST_F(CommunicatorServer, ABatchOpenedBeforeTheLastIsTakenLeavesThatOneWholeAndHoldsNoOneElse) {
    listen(4);
    RawPeer attacker, player;
    const int a = join(attacker);
    const int b = join(player);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::string first = frame(ReservedCommand::BEGIN_BATCH);
    std::vector<unsigned short> expected;
    for (unsigned short i = 0; i < 50; ++i) {
        first += frame(static_cast<unsigned short>(100 + i));
        expected.push_back(static_cast<unsigned short>(100 + i));
    }
    first += frame(ReservedCommand::END_BATCH);
    expected.push_back(ReservedCommand::END_BATCH);
    // The second batch opens before the program has taken anything of the
    // first, and never ends.
    attacker.write(first + frame(ReservedCommand::BEGIN_BATCH) + frame(41) + frame(ReservedCommand::PING));
    ASSERT_TRUE(answered(attacker));
    player.write(frame(60) + frame(ReservedCommand::PING));
    ASSERT_TRUE(answered(player));

    ASSERT_EQ(next(network, server(), a), ReservedCommand::BEGIN_BATCH);
    // The frame's budget is spent and another ID is asked for: the first
    // batch still comes whole.
    network.resetRunTime();
    NetworkClock::advance(100ms);
    std::vector<unsigned short> batch;
    for (std::size_t i = 0; i < expected.size() + 5; ++i) {
        const NetworkMessage message = server().getMessage(b);
        if (!message) {
            break;
        }
        EXPECT_EQ(message.getSenderID(), a);
        batch.push_back(message.getCommand());
    }
    EXPECT_EQ(batch, expected);
    EXPECT_EQ(server().getMessage(b).getCommand(), 0) << "the budget holds again after the batch";
    EXPECT_EQ(next(network, server(), b), 60) << "the open batch holds up no one else";
    EXPECT_EQ(next(network, server(), a, 200ms).getCommand(), 0) << "the second batch stays held";
    EXPECT_TRUE(server().isConnected(static_cast<unsigned int>(a)));
}

TEST_F(CommunicatorServer, TakingAMessageDoesNotPassOverEveryHeldOne) {
    listen(4);
    RawPeer holder, player;
    const int a = join(holder);
    const int b = join(player);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Asked for many times while nothing may be taken, each call costs about
    // the same with a big batch held as with an empty inbox, not a walk over
    // the batch.
    const auto askMany = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20000; ++i) {
            EXPECT_EQ(take(network, server()).getCommand(), 0);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    const auto empty = askMany();
    std::string held = frame(ReservedCommand::BEGIN_BATCH);
    for (std::size_t i = 0; i + 10 < orvek::network::tcp::Utilities::MAXBATCHMESSAGES; ++i) {
        held += frame(42);
    }
    holder.write(held + frame(ReservedCommand::PING));
    ASSERT_TRUE(answered(holder));
    const auto withBatch = askMany();
    EXPECT_LT(withBatch, empty * 4 + 200ms) << withBatch.count() << " ms against " << empty.count() << " ms";
    player.write(frame(61));
    EXPECT_EQ(next(network, server()), 61);
    holder.write(frame(ReservedCommand::END_BATCH));
    EXPECT_EQ(next(network, server(), a), ReservedCommand::BEGIN_BATCH) << "the held batch is intact";
}

TEST_F(CommunicatorServer, ABatchPastItsBoundsClosesItsConnection) {
    listen(4);
    RawPeer many, old, player;
    const int a = join(many);
    const int c = join(old);
    const int b = join(player);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    // The player makes its first request at once: a caller that has sent no
    // whole frame within the request time-out is closed, and a slow run can
    // take longer than that before the player's line below.
    player.write(frame(ReservedCommand::PING));
    std::string batch = frame(ReservedCommand::BEGIN_BATCH);
    for (std::size_t i = 0; i < orvek::network::tcp::Utilities::MAXBATCHMESSAGES + 1; ++i) {
        batch += frame(42);
    }
    many.write(batch);
    EXPECT_TRUE(many.waitClosed()) << "more messages than a batch may hold";
    // An open batch may not stay open for ever, even while its peer sends.
    old.write(frame(ReservedCommand::BEGIN_BATCH) + frame(43));
    old.write(frame(ReservedCommand::PING));
    // The answer shows that the batch has begun; the ping cycle's own PINGs
    // may come first.
    bool answered = false;
    for (int i = 0; i < 20 && !answered; ++i) {
        answered = old.read(6) == frame(ReservedCommand::PONG);
    }
    ASSERT_TRUE(answered);
    NetworkClock::advance(std::chrono::milliseconds(orvek::network::tcp::Utilities::BATCHTIMEOUT + 1000));
    old.write(frame(44));
    EXPECT_TRUE(old.waitClosed()) << "a batch kept open too long";
    // Both losses are reported, with nothing of their partial batches.
    std::vector<int> lost;
    player.write(frame(61));
    bool sawPlayer = false;
    waitUntil([&] {
        while (NetworkMessage message = take(network, server())) {
            EXPECT_TRUE(message.getSenderID() == b || (message != 42 && message != 43 && message != 44))
                << message.getCommand();
            if (message == ReservedCommand::DISCONNECTED) {
                lost.push_back(message.getSenderID());
            }
            sawPlayer = sawPlayer || message == 61;
        }
        return sawPlayer && lost.size() >= 2;
    });
    EXPECT_TRUE(sawPlayer);
    EXPECT_NE(std::find(lost.begin(), lost.end(), a), lost.end());
    EXPECT_NE(std::find(lost.begin(), lost.end(), c), lost.end());
    EXPECT_TRUE(server().isConnected(static_cast<unsigned int>(b)));
}

// The END_BATCH itself may be the frame that passes a bound: the batch is
// still dropped whole, and the lost connection leaves once its DISCONNECTED
// has been taken.
TEST_F(CommunicatorServer, ABatchEndedPastItsBoundIsDroppedAndItsConnectionLeaves) {
    listen(4);
    server().setAutoDisconnect(true);
    RawPeer full;
    const int a = join(full);
    ASSERT_GE(a, 0);
    // The END_BATCH is the one message too many.
    std::string batch = frame(ReservedCommand::BEGIN_BATCH);
    for (std::size_t i = 0; i < orvek::network::tcp::Utilities::MAXBATCHMESSAGES; ++i) {
        batch += frame(43);
    }
    full.write(batch + frame(ReservedCommand::END_BATCH));
    EXPECT_TRUE(full.waitClosed());
    EXPECT_EQ(next(network, server(), a), ReservedCommand::DISCONNECTED) << "nothing of the batch";
    EXPECT_FALSE(server().isConnecting(static_cast<unsigned int>(a))) << "removed once its loss is taken";
    EXPECT_EQ(take(network, server()).getCommand(), 0);
}

TEST_F(CommunicatorServer, APeerThatReadsTooSlowlyIsClosedAndNeverBlocksAClose) {
    listen(4);
    RawPeer slow;
    const int s = join(slow);
    ASSERT_GE(s, 0);
    // More than may wait for one connection: it is closed.
    Packet big;
    big << std::string(1 << 20, 'w');
    for (int i = 0; i < 80 && server().isConnected(static_cast<unsigned int>(s)); ++i) {
        server().addMessage(45, big, s);
        server().sendMessages();
    }
    EXPECT_FALSE(server().isConnected(static_cast<unsigned int>(s)));
    bool lost = false;
    EXPECT_TRUE(waitUntil([&] {
        while (NetworkMessage message = take(network, server(), s)) {
            lost = lost || message == ReservedCommand::DISCONNECTED;
        }
        return lost && !server().isConnecting(static_cast<unsigned int>(s));
    }));

    // A close after the last write does not wait for a peer that never reads,
    // nor does a flush wait for ever.
    RawPeer stuck;
    const int t = join(stuck);
    ASSERT_GE(t, 0);
    for (int i = 0; i < 20; ++i) {
        server().addMessage(45, big, t);
    }
    server().sendMessages();
    auto start = std::chrono::steady_clock::now();
    server().flush();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(orvek::network::tcp::Utilities::FLUSHTIMEOUT + 1500));
    start = std::chrono::steady_clock::now();
    server().closeAfterSending(static_cast<unsigned int>(t));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(waitUntil([&] { return !server().isConnecting(static_cast<unsigned int>(t)) &&
                                       !server().isConnected(static_cast<unsigned int>(t)); },
                          std::chrono::milliseconds(orvek::network::tcp::Utilities::CLOSETIMEOUT + 2000)));

    // The well-behaved reader gets its last message, then the close; nothing
    // of what it sends meanwhile, nor a DISCONNECTED, reaches the inbox. It
    // joins only now: the peer answers no ping, and the steps above may take
    // longer than the idle time-out on a slow machine.
    RawPeer reader;
    const int r = join(reader);
    ASSERT_GE(r, 0);
    server().addMessage(46, Packet(), r);
    reader.write(frame(47));
    ASSERT_EQ(next(network, server(), r), 47);
    reader.write(frame(48));
    server().closeAfterSending(static_cast<unsigned int>(r));
    EXPECT_EQ(reader.readFrame(), frame(46));
    EXPECT_TRUE(reader.waitClosed());
    EXPECT_EQ(next(network, server(), r, 300ms).getCommand(), 0);
    EXPECT_FALSE(server().isConnecting(static_cast<unsigned int>(r)));
}

TEST_F(CommunicatorServer, FramesLeftForARemovedConnectionNeverReachTheNextOneWithItsID) {
    listen(4);
    RawPeer stuck;
    const int a = join(stuck);
    ASSERT_GE(a, 0);
    // A write the peer never reads stays in flight; what is queued after it
    // waits for it.
    Packet big;
    big << std::string(1 << 20, 'w');
    for (int i = 0; i < 32; ++i) {
        server().addMessage(45, big, a);
    }
    server().sendMessages();
    server().addMessage(46, Packet(), a);
    server().sendMessages();
    server().disconnect(a);
    RawPeer after;
    ASSERT_EQ(join(after), a) << "the freed ID is taken again";
    server().addMessage(47, Packet(), a);
    server().sendMessages();
    EXPECT_EQ(after.readFrame(), frame(47)) << "nothing of what waited for the removed connection";
}

TEST_F(CommunicatorServer, ChangingAnIDRenumbersTheQueuedMessages) {
    listen(4);
    RawPeer peer;
    ASSERT_TRUE(peer.connect(port));
    peer.write(frame(50) + frame(ReservedCommand::PING));
    // The answer to the PING shows that both frames are in the inbox.
    ASSERT_EQ(peer.read(6), frame(ReservedCommand::PONG));
    server().addMessage(51, Packet(), 0);
    server().changeConnectionID(0, 3);
    EXPECT_FALSE(server().isConnected(0));
    EXPECT_TRUE(server().isConnected(3));
    server().sendMessages();
    EXPECT_EQ(peer.readFrame(), frame(51)) << "the outbox follows the connection";
    EXPECT_EQ(take(network, server(), 0).getCommand(), 0);
    for (unsigned short command : {static_cast<unsigned short>(ReservedCommand::CONNECTED), static_cast<unsigned short>(50),
                                   static_cast<unsigned short>(ReservedCommand::PING)}) {
        const NetworkMessage message = take(network, server(), 3);
        EXPECT_EQ(message, command);
        EXPECT_EQ(message.getSenderID(), 3);
    }
}

TEST_F(CommunicatorServer, APeerWhoseMessagesPileUpUntakenIsClosed) {
    listen(4);
    RawPeer flood, player;
    const int a = join(flood);
    const int b = join(player);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Nothing is taken meanwhile, as by a program busy elsewhere.
    const std::string pings = networktest::bytes({}) + [] {
        std::string bytes;
        for (std::size_t i = 0; i < orvek::network::tcp::Utilities::MAXINBOXMESSAGES + 10; ++i) {
            bytes += frame(ReservedCommand::PING);
        }
        return bytes;
    }();
    flood.write(pings);
    EXPECT_TRUE(waitUntil([&] { return !server().isConnected(static_cast<unsigned int>(a)); }));
    player.write(frame(62));
    EXPECT_TRUE(server().isConnected(static_cast<unsigned int>(b)));
    bool lost = false;
    bool heard = false;
    EXPECT_TRUE(waitUntil([&] {
        while (NetworkMessage message = take(network, server())) {
            lost = lost || (message == ReservedCommand::DISCONNECTED && message.getSenderID() == a);
            heard = heard || (message == 62 && message.getSenderID() == b);
        }
        return lost && heard;
    }));
}

} // namespace
