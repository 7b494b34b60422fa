// Who holds the other end of a loopback connection, read from the kernel's
// socket tables and a process's open files.

#include <unistd.h>

#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Process.h"
#include "game/Server/LocalPeer.h"

namespace {

using tarsune::server::LocalPeer;

TEST(LocalPeerTest, TheSocketsOfATableAreFoundByTheirTwoPorts) {
    // Ports 0x9C40 (40000) and 0x1F90 (8080), as the kernel writes them.
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:9C40 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 4242 1 0\n"
        "   1: 0100007F:1F90 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 4343 1 0\n"
        "   2: 0100007F:9c40 0100007F:1f90 01 00000000:00000000 00:00000000 00000000  1000        0 4444 1 0\n"
        "   3: broken line\n"
        "   4: 0100007F:9C40 0100007F:1F9 01 00000000:00000000 00:00000000 00000000  1000        0 4545 1 0\n"
        "   5: 00000000000000000000000001000000:9C40 00000000000000000000000001000000:1F90 01 "
        "00000000:00000000 00:00000000 00000000  1000        0 4646 1 0\n";
    EXPECT_EQ(LocalPeer::findSockets(table, 40000, 8080), (std::vector<unsigned long>{4242, 4444, 4646}));
    EXPECT_EQ(LocalPeer::findSockets(table, 8080, 40000), std::vector<unsigned long>{4343});
    EXPECT_TRUE(LocalPeer::findSockets(table, 40001, 8080).empty());
    EXPECT_TRUE(LocalPeer::findSockets("", 40000, 8080).empty());
}

TEST(LocalPeerTest, OnlyTheProcessHoldingTheClientEndHoldsTheConnection) {
    // Started before the sockets exist, so that it inherits none of them.
    orvek::core::Process::Context context;
    context.stdOut = orvek::core::Process::Context::STREAM_NONE;
    orvek::core::Process other(std::vector<std::string>{"/bin/sleep", "30"}, context);
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    boost::asio::ip::tcp::socket client(io);
    client.connect(acceptor.local_endpoint());
    boost::asio::ip::tcp::socket accepted(io);
    acceptor.accept(accepted);
    const unsigned short server = acceptor.local_endpoint().port();
    const unsigned short peer = accepted.remote_endpoint().port();
    EXPECT_TRUE(LocalPeer::holdsConnection(static_cast<int>(getpid()), peer, server));
    // With the ports swapped they name the accepted end, which this process holds as well.
    EXPECT_TRUE(LocalPeer::holdsConnection(static_cast<int>(getpid()), server, peer));
    EXPECT_FALSE(LocalPeer::holdsConnection(other.getID(), peer, server));
    other.terminate(true);
    EXPECT_FALSE(LocalPeer::holdsConnection(0, peer, server));
    EXPECT_FALSE(LocalPeer::holdsConnection(static_cast<int>(getpid()), 0, server));
}

} // namespace
