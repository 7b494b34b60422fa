/*
 * Checks how the TCP client announces itself to a relay and reports a failed connect, over real
 * loopback sockets. The fixture connects ID 1 to a raw peer and takes its CONNECTED first, leaving
 * ID 0 unconnected. Tests then queue through the client, flush with sendMessages and read the raw
 * frames at the peer.
 */
#include "engine/Network/TCP/Client.h"

#include "engine/Network/Network.h"
#include "engine/Network/TCP/TCP.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using networktest::logged;
using networktest::next;
using networktest::RawPeer;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

class ClientRelay : public ::testing::Test {
protected:
    void SetUp() override {
        client().connect("127.0.0.1", peer.listen(), 1, -1);
        ASSERT_TRUE(peer.accept());
        ASSERT_EQ(next(network, client(), 1), ReservedCommand::CONNECTED);
    }
    orvek::network::tcp::Client& client() { return network.getTCPClient(); }

    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
    // Members are destroyed in reverse order, so the network goes before the peer, log guard and
    // clock guard.
    RawPeer peer;
    Network network;
};

TEST_F(ClientRelay, TellsTheRelayItsPrivateEndpointOnce) {
    client().setRelay(1);
    network.getTCP().sendMessages();
    const std::string received = peer.readFrame();
    // Six bytes are the 4-byte length plus the 2-byte command; substr(4) below drops just the
    // length.
    ASSERT_GE(received.size(), 6u);
    NetworkMessage message(received.substr(4), -1, -1);
    EXPECT_EQ(message, ReservedCommand::PRIVATE_ENDPOINT);
    std::string address;
    unsigned short port = 0;
    message >> address >> port;
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, client().getLocalPort(1));
    EXPECT_EQ(peer.getSocket().remote_endpoint().port(), port);
    network.getTCP().sendMessages();
    EXPECT_EQ(peer.readFrame(300ms), "") << "exactly one message";
}

TEST_F(ClientRelay, RefusesSlotsBeyondTheTableAndConnectionsNotConnected) {
    // ID 5 is ignored silently, while ID 0, below the connected ID 1, logs a warning.
    EXPECT_EQ(logged([&] { client().setRelay(5); }), "");
    EXPECT_NE(logged([&] { client().setRelay(0); }).find("not connected"), std::string::npos);
    network.getTCP().sendMessages();
    EXPECT_EQ(peer.readFrame(300ms), "") << "nothing queued";
}

TEST_F(ClientRelay, AFailedDirectConnectWithoutARelayEndsInDisconnected) {
    // Nothing should listen on this port, so the connect is refused.
    const unsigned short unused = networktest::freePort();
    client().connect("127.0.0.1", unused, 0, 3);
    const NetworkMessage lost = next(network, client(), 0);
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED);
    EXPECT_EQ(lost.getSenderID(), 0);
}

} // namespace
