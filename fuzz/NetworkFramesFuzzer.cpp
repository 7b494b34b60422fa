// Sends the input as the bytes of one peer to a live server module on
// 127.0.0.1, closes the peer's sending side and takes the server's messages
// until the loss is reported: length fields, oversized frames, reserved
// commands, batches and relay requests all come from the peer.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Server.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

constexpr std::chrono::seconds LIMIT(5);

std::unique_ptr<orvek::network::Network> network;
unsigned short port = 0;

orvek::network::tcp::Server& server() { return network->getTCPServer(); }

// The server's next message for the ID (-1: any), or none by the limit.
NetworkMessage next(int id) {
    const auto end = std::chrono::steady_clock::now() + LIMIT;
    while (std::chrono::steady_clock::now() < end) {
        network->resetRunTime();
        NetworkMessage message = server().getMessage(id);
        if (message) {
            return message;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return NetworkMessage(ReservedCommand::NONE, orvek::core::Packet(), -1, -1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    network = std::make_unique<orvek::network::Network>();
    // The module logs while it shuts down: it goes before the logger does.
    std::atexit([] { network.reset(); });
    server().listen("127.0.0.1", 0, 4);
    // The master server relays hole punching for its peers: the relay's paths
    // are open to the bytes too.
    server().setRelaying(true);
    port = server().getLocalPort();
    FUZZ_CHECK(port != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket peer(io);
    boost::system::error_code error;
    peer.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    FUZZ_CHECK(!error);
    const NetworkMessage connected = next(-1);
    FUZZ_CHECK(connected == ReservedCommand::CONNECTED);
    const int id = connected.getSenderID();
    FUZZ_CHECK(id >= 0);

    // The server may close the connection before everything is written (a
    // frame over the limit): a failed write is part of the game.
    boost::asio::write(peer, boost::asio::buffer(data, size), error);
    peer.shutdown(boost::asio::ip::tcp::socket::shutdown_send, error);

    // Every message is the peer's, and the loss comes last, exactly once.
    for (;;) {
        const NetworkMessage message = next(id);
        FUZZ_CHECK(message.getCommand() != ReservedCommand::NONE);  // the loss always comes
        FUZZ_CHECK(message.getSenderID() == id);
        if (message == ReservedCommand::DISCONNECTED) {
            break;
        }
    }
    server().disconnect(id);
    FUZZ_CHECK(!server().isConnecting(id));
    peer.close(error);
    return 0;
}
