/*
 * Checks the module that serves a Network's communicators: the lifetime of its threads, sending on
 * request, and the ping cycle that also flushes the queues. A message goes from addMessage into a
 * queue and leaves with sendMessages or the next cycle. Raw peers on loopback compare the bytes: a
 * four-byte length, low byte first, then a two-byte command and the payload. The ping tests wait
 * in real time.
 */
#include "engine/Network/TCP/TCP.h"

#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Facilitator.h"
#include "engine/Network/TCP/Server.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using networktest::next;
using networktest::RawPeer;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::ReservedCommand;

class TCPModule : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
};

TEST_F(TCPModule, RunsTwoNetworkThreadsAndTheDestructorJoinsThem) {
    // A first module lets the runtime start its own helper threads, if any.
    std::make_unique<Network>().reset();
    // Taken once the warm-up network is gone, so the count of 2 covers only threads started by the
    // second one.
    const testsupport::ThreadIds before = testsupport::processThreadIds();
    auto network = std::make_unique<Network>();
    EXPECT_EQ(testsupport::threadsStartedSince(before), 2u);
    // With a live connection and a pending read, destruction still ends both.
    RawPeer peer;
    network->getTCPClient().connect("127.0.0.1", peer.listen(), 0, -1);
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(next(*network, network->getTCPClient(), 0), ReservedCommand::CONNECTED);
    network.reset();
    EXPECT_TRUE(testsupport::threadsEndedSince(before));
    EXPECT_TRUE(peer.waitClosed());
}

TEST_F(TCPModule, SendsEveryCommunicatorsQueueAndPingsCarryWhatWasLeft) {
    Network network;
    RawPeer first, second;
    network.getTCPClient().connect("127.0.0.1", first.listen(), 0, -1);
    ASSERT_TRUE(first.accept());
    ASSERT_EQ(next(network, network.getTCPClient(), 0), ReservedCommand::CONNECTED);
    network.getTCPServer().listen("127.0.0.1", 0, 2);
    ASSERT_TRUE(second.connect(network.getTCPServer().getLocalPort()));
    const auto accepted = next(network, network.getTCPServer());
    ASSERT_EQ(accepted, ReservedCommand::CONNECTED);

    // The two messages sit in queues of different communicators, and one sendMessages call must
    // flush both. With an empty packet the length is 2, the command alone.
    network.getTCPClient().addMessage(20, Packet(), 0);
    network.getTCPServer().addMessage(21, Packet(), accepted.getSenderID());
    network.getTCP().sendMessages();
    EXPECT_EQ(first.readFrame(), networktest::bytes({2, 0, 0, 0, 20, 0}));
    EXPECT_EQ(second.readFrame(), networktest::bytes({2, 0, 0, 0, 21, 0}));

    // Queued without a send: the next ping cycle takes it along.
    network.getTCPClient().addMessage(22, Packet(), 0);
    // The limit leaves room for two intervals of 1000 ms, so a cycle that has just passed does not
    // fail the test.
    EXPECT_EQ(first.readFrame(2500ms), networktest::bytes({2, 0, 0, 0, 22, 0}));
}

TEST_F(TCPModule, PingsKeepTheRhythmCountedFromConstruction) {
    Network network;
    RawPeer peer;
    network.getTCPClient().connect("127.0.0.1", peer.listen(), 0, -1);
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(next(network, network.getTCPClient(), 0), ReservedCommand::CONNECTED);
    const std::string ping = networktest::bytes({2, 0, 0, 0, ReservedCommand::PING, 0});
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(peer.read(6, 2500ms), ping);
        arrivals.push_back(std::chrono::steady_clock::now());
    }
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        // Gaps are counted from the first arrival so that drift adds up: cycles each 60 ms late
        // would be 180 ms off by the third gap, beyond the tolerance of 150.
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(arrivals[i] - arrivals[0]);
        EXPECT_NEAR(static_cast<double>(gap.count()), 1000.0 * static_cast<double>(i), 150.0) << i;
    }
    // A cycle that falls 2.5 intervals behind is followed at once by the
    // cycles it missed, not by one interval from now.
    orvek::network::NetworkClock::advance(2500ms);
    int caughtUp = 0;
    // The 300 ms limit is well below one interval, so the loop counts only pings that follow
    // closely. Being 2500 ms behind covers two whole intervals, hence at least two; a regular ping
    // may add a third.
    while (caughtUp < 3 && peer.read(6, 300ms) == ping) {
        ++caughtUp;
    }
    EXPECT_GE(caughtUp, 2);
}

} // namespace
