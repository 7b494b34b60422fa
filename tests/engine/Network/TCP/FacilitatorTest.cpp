#include "engine/Network/TCP/Facilitator.h"

#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using networktest::bytes;
using networktest::next;
using networktest::RawPeer;
using networktest::waitUntil;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::NetworkClock;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

std::string packetFrame(unsigned short command, const Packet& payload = Packet()) {
    const std::string& data = payload.getData();
    const unsigned int length = static_cast<unsigned int>(data.size()) + 2;
    return bytes({length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, length >> 24, command & 0xFFu,
                  static_cast<unsigned int>(command) >> 8}) +
           data;
}

std::string frameOf(unsigned short command, unsigned char byte) {
    Packet packet;
    packet << byte;
    return packetFrame(command, packet);
}

using networktest::freePort;

// Sends every module's queues, as the frames of the programs would, until the
// next message other than PING and PONG arrives from the communicator.
NetworkMessage pumpNext(std::initializer_list<Network*> modules, Network& network,
                        orvek::network::tcp::Communicator& communicator, int id = -1,
                        std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
    NetworkMessage found(ReservedCommand::NONE, Packet(), -1, -1);
    waitUntil(
        [&] {
            for (Network* module : modules) {
                module->getTCP().sendMessages();
            }
            NetworkMessage message = next(network, communicator, id, 0ms);
            if (message) {
                found = message;
                return true;
            }
            return false;
        },
        limit);
    return found;
}

class FacilitatorTest : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
};

// Peers A and B reach each other through the relay R, all on 127.0.0.1.
TEST_F(FacilitatorTest, AFailedDirectConnectIsPunchedThroughTheRelay) {
    Network relay;
    Network a;
    Network b;
    relay.getTCPServer().setRelaying(true);
    relay.getTCPServer().listen("127.0.0.1", 0, 8);
    const unsigned short relayPort = relay.getTCPServer().getLocalPort();
    int idAtRelay[2] = {-1, -1};
    Network* peers[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        Network& peer = *peers[i];
        peer.getTCPClient().connect("127.0.0.1", relayPort, 1, -1);
        ASSERT_EQ(next(peer, peer.getTCPClient(), 1), ReservedCommand::CONNECTED);
        peer.getTCPClient().setRelay(1);
        peer.getTCP().sendMessages();
        const NetworkMessage joined = next(relay, relay.getTCPServer());
        ASSERT_EQ(joined, ReservedCommand::CONNECTED);
        idAtRelay[i] = joined.getSenderID();
        ASSERT_EQ(next(relay, relay.getTCPServer(), idAtRelay[i]), ReservedCommand::PRIVATE_ENDPOINT);
    }

    // Nothing listens where A tries B directly; the relay knows B, listed as
    // a peer that may be introduced.
    relay.getTCPServer().setRelayTarget(static_cast<unsigned int>(idAtRelay[1]), true);
    a.getTCPClient().connect("127.0.0.1", freePort(), 0, idAtRelay[1]);
    const NetworkMessage connected = pumpNext({&relay, &a, &b}, a, a.getTCPClient(), 0);
    EXPECT_EQ(connected, ReservedCommand::CONNECTED);
    EXPECT_EQ(connected.getSenderID(), 0);
    EXPECT_EQ(pumpNext({&relay, &a, &b}, a, a.getTCPClient(), 0), ReservedCommand::PUNCH_HOLE_AUTHENTICATION)
        << "the exchange's last message comes once more";
    const NetworkMessage accepted = pumpNext({&relay, &a, &b}, b, b.getTCPServer());
    ASSERT_EQ(accepted, ReservedCommand::CONNECTED);
    EXPECT_EQ(pumpNext({&relay, &a, &b}, b, b.getTCPServer(), accepted.getSenderID()),
              ReservedCommand::PUNCH_HOLE_AUTHENTICATED);

    // The punched connection carries the game's messages both ways.
    Packet hello;
    hello << std::string("hello");
    a.getTCPClient().addMessage(13, hello, 0);
    const NetworkMessage greeting = pumpNext({&a}, b, b.getTCPServer(), accepted.getSenderID());
    EXPECT_EQ(greeting, 13);
    b.getTCPServer().addMessage(14, Packet(), accepted.getSenderID());
    EXPECT_EQ(pumpNext({&b}, a, a.getTCPClient(), 0), 14);
    EXPECT_TRUE(a.getTCPClient().isConnected(0));
}

// A with a plain socket as its relay, so that the test speaks the relay's part.
class FacilitatorPeer : public FacilitatorTest {
protected:
    void SetUp() override {
        client().connect("127.0.0.1", relay.listen(), 1, -1);
        ASSERT_TRUE(relay.accept());
        ASSERT_EQ(next(a, client(), 1), ReservedCommand::CONNECTED);
        client().setRelay(1);
        a.getTCP().sendMessages();
        const std::string endpoint = relay.readFrame();
        ASSERT_GE(endpoint.size(), 6u);
        ASSERT_EQ(endpoint[4], ReservedCommand::PRIVATE_ENDPOINT);
        localPort = client().getLocalPort(1);
    }
    // PUNCH_HOLE_ENDPOINTS naming one endpoint as both public and private.
    static std::string endpoints(unsigned short port, unsigned char token, bool initiator) {
        Packet packet;
        packet << std::string("127.0.0.1") << port << std::string("127.0.0.1") << port << token << initiator;
        return packetFrame(ReservedCommand::PUNCH_HOLE_ENDPOINTS, packet);
    }
    orvek::network::tcp::Client& client() { return a.getTCPClient(); }

    RawPeer relay;
    Network a;
    unsigned short localPort = 0;
};

TEST_F(FacilitatorPeer, AWrongByteDropsOnlyThatConnection) {
    RawPeer wrong;
    relay.write(endpoints(wrong.listen(), 7, false));
    ASSERT_TRUE(wrong.accept()) << "the facilitator connects to the public endpoint";
    EXPECT_EQ(wrong.getSocket().remote_endpoint().port(), localPort) << "from the relay connection's port";
    wrong.write(frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 8));
    EXPECT_TRUE(wrong.waitClosed());

    // It listens on that same port meanwhile; a caller with the right byte wins.
    RawPeer right;
    ASSERT_TRUE(right.connect(localPort));
    right.write(frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 7));
    EXPECT_EQ(right.readFrame(), frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, 7));
    // Not asked for by the client: the server receives it.
    const NetworkMessage accepted = next(a, a.getTCPServer());
    EXPECT_EQ(accepted, ReservedCommand::CONNECTED);
    EXPECT_EQ(next(a, a.getTCPServer(), accepted.getSenderID()), ReservedCommand::PUNCH_HOLE_AUTHENTICATION);
    // The exchange ends right after the hand-over: listening stops with it.
    EXPECT_TRUE(waitUntil([&] { return !RawPeer().connect(localPort, 300ms); })) << "still listening";
}

// The answer that settles the exchange can arrive while a write of the
// facilitator's is still on its way, here one far too big for the socket
// buffers while the peer does not read. The connection changes hands once
// that write is done: the frame arrives whole and the new owner's messages
// follow it.
TEST_F(FacilitatorPeer, AConnectionChangesHandsOnlyOnceItsWriteIsDone) {
    for (bool initiator : {true, false}) {
        SCOPED_TRACE(initiator ? "initiator" : "requester");
        RawPeer peer;
        relay.write(endpoints(peer.listen(), 7, initiator));
        ASSERT_TRUE(peer.accept());
        if (initiator) {
            ASSERT_EQ(peer.readFrame(), frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 7));
        }
        Packet big;
        big.getData().assign(24u << 20, 'x');
        a.getTCP().getFacilitator().addMessage(NetworkMessage(99, big, 0, -1));
        a.getTCP().sendMessages();
        // The peer's part, sent without reading the frame in flight.
        const unsigned short answer =
            initiator ? ReservedCommand::PUNCH_HOLE_AUTHENTICATED : ReservedCommand::PUNCH_HOLE_AUTHENTICATION;
        peer.write(frameOf(answer, 7));

        const std::string frame = peer.readFrame();
        EXPECT_EQ(frame.size(), 6u + big.getData().size()) << "the frame in flight arrives whole";
        EXPECT_TRUE(frame == packetFrame(99, big)) << "and unchanged";
        if (!initiator) {
            EXPECT_EQ(peer.readFrame(), frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, 7));
        }
        const NetworkMessage accepted = next(a, a.getTCPServer());
        ASSERT_EQ(accepted, ReservedCommand::CONNECTED);
        EXPECT_EQ(next(a, a.getTCPServer(), accepted.getSenderID()),
                  initiator ? ReservedCommand::PUNCH_HOLE_AUTHENTICATED : ReservedCommand::PUNCH_HOLE_AUTHENTICATION);
        a.getTCPServer().addMessage(14, Packet(), accepted.getSenderID());
        a.getTCP().sendMessages();
        EXPECT_EQ(peer.readFrame(), packetFrame(14)) << "the new owner sends on it";
        a.getTCPServer().disconnect(accepted.getSenderID());
    }
}

TEST_F(FacilitatorPeer, EndpointsFromAnyOtherConnectionAreIgnored) {
    RawPeer other;
    client().connect("127.0.0.1", other.listen(), 0, -1);
    ASSERT_TRUE(other.accept());
    ASSERT_EQ(next(a, client(), 0), ReservedCommand::CONNECTED);
    RawPeer target;
    const unsigned short targetPort = target.listen();
    other.write(endpoints(targetPort, 1, true));
    EXPECT_EQ(next(a, client(), 0), ReservedCommand::PUNCH_HOLE_ENDPOINTS) << "delivered as a plain message";
    EXPECT_FALSE(target.accept(500ms)) << "no connection was attempted";
    EXPECT_FALSE(RawPeer().connect(localPort, 300ms)) << "and nothing listens";
}

TEST_F(FacilitatorPeer, ARequesterThatGetsNoPeerEndsWithDisconnected) {
    for (bool invalidHost : {true, false}) {
        client().connect("127.0.0.1", freePort(), 0, 0x10005);
        EXPECT_EQ(relay.readFrame(), bytes({4, 0, 0, 0, ReservedCommand::PUNCH_HOLE, 0, 5, 0}))
            << "the relay ID's low 16 bits";
        if (invalidHost) {
            relay.write(packetFrame(ReservedCommand::PUNCH_HOLE_INVALID_HOST));
        } else {
            EXPECT_EQ(next(a, client(), 0, 200ms).getCommand(), 0) << "still waiting";
            NetworkClock::advance(7s);
        }
        const NetworkMessage lost = pumpNext({&a}, a, client(), 0);
        EXPECT_EQ(lost, ReservedCommand::DISCONNECTED) << invalidHost;
        EXPECT_EQ(lost.getSenderID(), 0);
        EXPECT_TRUE(waitUntil([&] { return !client().isConnecting(0); }));
    }
}

TEST_F(FacilitatorPeer, DisconnectingTheAskedIDEndsTheExchange) {
    client().connect("127.0.0.1", freePort(), 0, 2);
    ASSERT_EQ(relay.readFrame()[4], ReservedCommand::PUNCH_HOLE);
    client().disconnect(0);
    // A late answer finds no exchange of this client's: it is an initiator's.
    NetworkClock::advance(7s);
    EXPECT_EQ(next(a, client(), 0, 300ms).getCommand(), 0) << "no DISCONNECTED after a disconnect";
}

TEST_F(FacilitatorPeer, OnlyTheCommunicatorThatAskedCanCancel) {
    client().connect("127.0.0.1", freePort(), 0, 2);
    ASSERT_EQ(relay.readFrame()[4], ReservedCommand::PUNCH_HOLE);
    // The server's connection 0 is another connection than the client's.
    a.getTCPServer().disconnect(0);
    relay.write(packetFrame(ReservedCommand::PUNCH_HOLE_INVALID_HOST));
    const NetworkMessage lost = pumpNext({&a}, a, client(), 0);
    EXPECT_EQ(lost, ReservedCommand::DISCONNECTED) << "the exchange went on until the relay's answer";
    EXPECT_EQ(lost.getSenderID(), 0);
}

TEST_F(FacilitatorPeer, CallersWhileTheAcceptedSlotIsTakenLeaveTheExchangeSound) {
    // As the initiator the facilitator greets every connection it has, which
    // shows when a caller has been accepted.
    RawPeer wrong;
    relay.write(endpoints(wrong.listen(), 7, true));
    ASSERT_TRUE(wrong.accept());
    const std::string greeting = frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, 7);
    ASSERT_EQ(wrong.readFrame(), greeting);
    RawPeer first;
    ASSERT_TRUE(first.connect(localPort));
    ASSERT_EQ(first.readFrame(), greeting);
    // A wrong byte on slot 0 frees a slot, so accepting starts again.
    wrong.write(frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, 8));
    EXPECT_TRUE(wrong.waitClosed());
    RawPeer second, third;
    ASSERT_TRUE(second.connect(localPort));
    ASSERT_EQ(second.readFrame(), greeting);
    EXPECT_TRUE(first.waitClosed()) << "the earlier accepted connection made way";
    // No accept is pending any more: this caller waits unanswered.
    third.connect(localPort, 500ms);
    // The connection that holds the slot completes the exchange.
    second.write(frameOf(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, 7));
    const NetworkMessage accepted = next(a, a.getTCPServer());
    EXPECT_EQ(accepted, ReservedCommand::CONNECTED);
    EXPECT_EQ(next(a, a.getTCPServer(), accepted.getSenderID()), ReservedCommand::PUNCH_HOLE_AUTHENTICATED);
}

} // namespace
