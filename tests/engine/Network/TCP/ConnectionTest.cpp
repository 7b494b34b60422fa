/*
 * Exercises a TCP connection on its own, with no communicator around it: its starting values, ping
 * arithmetic, socket options and binding, the remote endpoint it reports, and the end of a pending
 * wait. Each test builds its connections on the fixture's io context and calls them directly.
 * Delays come from NetworkClock, which the tests set by hand, so they are exact. Only the last
 * test runs the context, because it alone waits for an asynchronous handler.
 */
#include "engine/Network/TCP/Connection.h"

#include "engine/Core/Logger.h"
#include "engine/Network/NetworkClock.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <boost/asio/io_context.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using networktest::logged;
using orvek::network::NetworkClock;
using orvek::network::tcp::Connection;

// Built anew for each test. Connections are locals of the test bodies, so they are destroyed
// before io, which their sockets and timers need.
class ConnectionFixture : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    boost::asio::io_context io;
};

using ConnectionState = ConnectionFixture;

TEST_F(ConnectionState, NewConnectionIsClosedWithoutIDsDelaysOrBuffer) {
    Connection connection(io);
    EXPECT_EQ(connection.getID(), -1);
    EXPECT_EQ(connection.getRelayConnectionID(), -1);
    EXPECT_TRUE(connection.isProcessingInbox());
    EXPECT_FALSE(connection.hasUnlimitedRunTime());
    EXPECT_EQ(connection.getLastPingDelay(), 0.0);
    EXPECT_EQ(connection.getAveragePingDelay(), 0.0);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_FALSE(connection.getSocket().is_open());
    EXPECT_EQ(connection.getWriteBuffer(), nullptr);
    // With no remote endpoint these two return an empty string and 0, whereas the local getters
    // throw on a closed socket.
    EXPECT_EQ(connection.getRemoteAddress(), "");
    EXPECT_EQ(connection.getRemotePort(), 0);
    Connection other(io);
    // Both connections have ID -1 here; the serial still tells them apart.
    EXPECT_NE(connection.getSerial(), other.getSerial());
}

TEST_F(ConnectionState, PingDelayBridgesTheWrapOfTheTickCount) {
    Connection connection(io);
    // The ping is set 295 ticks before the 32-bit count returns to 0 and the pong comes at 500, so
    // 295 + 500 = 795 ms have passed. A difference not taken modulo 2^32 would come out hugely
    // negative.
    NetworkClock::setTicks(UINT32_MAX - 294);  // 2^32 - 295
    connection.setPingTime();
    NetworkClock::setTicks(500);
    connection.setPongTime();
    EXPECT_DOUBLE_EQ(connection.getLastPingDelay(), 0.795);
}

TEST_F(ConnectionState, AverageDelayApproachesTheDelayByAQuarterEachPong) {
    Connection connection(io);
    // The average starts at 0 and moves a quarter of the way to each delay of 0.2: 0 + 0.2 / 4 =
    // 0.05, then 0.05 + (0.2 - 0.05) / 4 = 0.0875.
    const double expected[] = {0.05, 0.0875};
    for (double average : expected) {
        NetworkClock::setTicks(10000);
        connection.setPingTime();
        NetworkClock::advance(std::chrono::milliseconds(200));
        connection.setPongTime();
        EXPECT_DOUBLE_EQ(connection.getLastPingDelay(), 0.2);
        EXPECT_DOUBLE_EQ(connection.getAveragePingDelay(), average);
    }
}

using ConnectionSocket = ConnectionFixture;

TEST_F(ConnectionSocket, OpeningTwiceIsSilentAndSetsTheOptionsAgain) {
    Connection connection(io);
    EXPECT_EQ(logged([&] { connection.open(); }), "");
    EXPECT_EQ(logged([&] { connection.open(); }), "");
    boost::asio::ip::tcp::no_delay noDelay;
    connection.getSocket().get_option(noDelay);
    EXPECT_TRUE(noDelay.value());
    boost::asio::socket_base::reuse_address reuse;
    connection.getSocket().get_option(reuse);
    EXPECT_TRUE(reuse.value());
}

TEST_F(ConnectionSocket, FailuresOfOptionsAndBindingAreWarningsOnly) {
    Connection closed(io);
    // The socket was never opened, so setting options fails; the failure must reach the log
    // without an exception, which would end the test here.
    EXPECT_NE(logged([&] { closed.setOptions(); }).find("set_option"), std::string::npos);
    Connection connection(io);
    connection.open();
    for (const std::string address : {"not an address", "300.1.1.1", ""}) {
        EXPECT_NE(logged([&] { connection.bind(address, 0); }), "") << address;
        // An open socket without a binding reports port 0, so this shows that the refused address
        // left no binding behind.
        EXPECT_EQ(connection.getLocalPort(), 0) << "still unbound: " << address;
    }
    // Port 0 lets the system pick a free port, hence the check for any other value. It also shows
    // that the failed attempts left the socket usable.
    connection.bind("127.0.0.1", 0);
    EXPECT_NE(connection.getLocalPort(), 0);
    EXPECT_EQ(connection.getLocalAddress(), "127.0.0.1");
}

TEST_F(ConnectionSocket, ClosingANeverOpenedSocketDoesNothing) {
    Connection connection(io);
    EXPECT_EQ(logged([&] {
                  connection.close();
                  connection.setConnected(false);
              }),
              "");
    EXPECT_FALSE(connection.isConnected());
    EXPECT_THROW(connection.getLocalPort(), boost::system::system_error);
    EXPECT_THROW(connection.getLocalAddress(), boost::system::system_error);
}

TEST_F(ConnectionSocket, RemoteEndpointIsTheOneAskedForOrThePeersWhileConnected) {
    Connection outgoing(io);
    outgoing.setRemoteAddress("localhost");
    outgoing.setRemotePort(6120);
    EXPECT_EQ(outgoing.getRemoteAddress(), "localhost");
    EXPECT_EQ(outgoing.getRemotePort(), 6120);
    outgoing.setConnected(true);
    // Only the flag was set, so the socket has no peer to ask; the port asked for must still be
    // reported.
    EXPECT_EQ(outgoing.getRemotePort(), 6120);

    // An accepted connection reports the peer while connected, nothing after.
    networktest::RawPeer peer;
    const unsigned short port = peer.listen();
    Connection accepted(io);
    accepted.open();
    // Connecting the raw socket bypasses setRemoteAddress and setRemotePort, which leaves the
    // connection with no endpoint asked for, like an accepted one.
    accepted.getSocket().connect({boost::asio::ip::make_address("127.0.0.1"), port});
    ASSERT_TRUE(peer.accept());
    accepted.setConnected(true);
    EXPECT_EQ(accepted.getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(accepted.getRemotePort(), port);
    // Clearing the flag also closes the socket, as the last check shows, so the peer's endpoint
    // must not be read from it afterwards.
    accepted.setConnected(false);
    EXPECT_EQ(accepted.getRemoteAddress(), "");
    EXPECT_EQ(accepted.getRemotePort(), 0);
    EXPECT_FALSE(accepted.getSocket().is_open());
}

TEST_F(ConnectionSocket, DestroyingEndsTheReconnectWaitAborted) {
    boost::system::error_code result;
    bool ran = false;
    {
        Connection connection(io);
        // One hour is far beyond the five seconds the context runs, so only the destructor can end
        // this wait in time.
        connection.getReconnectTimer().expires_after(std::chrono::hours(1));
        connection.getReconnectTimer().async_wait([&](const boost::system::error_code& error) {
            ran = true;
            result = error;
        });
    }
    // Cancelling merely queues the handler, which runs here, after the connection is gone. It may
    // therefore touch only ran and result, which outlive the block. The call returns early once no
    // work is left.
    io.run_for(std::chrono::seconds(5));
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, boost::asio::error::operation_aborted);
}

} // namespace
