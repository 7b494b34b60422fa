// Two peers on one live server module on 127.0.0.1: the input is the bytes of
// a hostile peer, written while a well-behaved peer is connected too. Whatever
// the hostile peer sends (floods, batches that never end, command 0, relay
// requests, oversized frames), the well-behaved peer's message reaches the
// server's inbox within the frame budget's takes and its PING is answered.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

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
constexpr unsigned short GOOD_COMMAND = 70;

std::unique_ptr<orvek::network::Network> network;
unsigned short port = 0;

orvek::network::tcp::Server& server() { return network->getTCPServer(); }

std::string frame(unsigned short command) {
    return std::string{2, 0, 0, 0, static_cast<char>(command & 0xFF), static_cast<char>(command >> 8)};
}

// One frame's take of the server's messages, as a program's main loop does.
template <typename Seen>
void takeFrame(Seen&& seen) {
    network->resetRunTime();
    while (NetworkMessage message = server().getMessage(-1)) {
        seen(message);
    }
}

// The next CONNECTED in the inbox, within the limit; -1 for none.
int nextConnected() {
    int id = -1;
    const auto end = std::chrono::steady_clock::now() + LIMIT;
    while (id == -1 && std::chrono::steady_clock::now() < end) {
        takeFrame([&](const NetworkMessage& message) {
            if (message == ReservedCommand::CONNECTED && id == -1) {
                id = message.getSenderID();
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return id;
}

// True once a PONG frame arrived on the socket within the limit.
bool receivesPong(boost::asio::ip::tcp::socket& socket) {
    boost::system::error_code error;
    socket.non_blocking(true, error);
    std::string bytes;
    const auto end = std::chrono::steady_clock::now() + LIMIT;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        const std::size_t count = socket.read_some(boost::asio::buffer(buffer), error);
        if (error && error != boost::asio::error::would_block) {
            return false;
        }
        bytes.append(buffer, count);
        while (bytes.size() >= 6) {
            const unsigned int length = static_cast<unsigned char>(bytes[0]) |
                                        static_cast<unsigned char>(bytes[1]) << 8;
            if (bytes.size() < 4 + length) {
                break;
            }
            if (length == 2 && static_cast<unsigned char>(bytes[4]) == ReservedCommand::PONG) {
                return true;
            }
            bytes.erase(0, 4 + length);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    network = std::make_unique<orvek::network::Network>();
    std::atexit([] { network.reset(); });
    server().listen("127.0.0.1", 0, 4);
    server().setRelaying(true);
    port = server().getLocalPort();
    FUZZ_CHECK(port != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket good(io);
    boost::asio::ip::tcp::socket hostile(io);
    boost::system::error_code error;
    good.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    FUZZ_CHECK(!error);
    const int goodID = nextConnected();
    FUZZ_CHECK(goodID >= 0);
    hostile.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    FUZZ_CHECK(!error);
    const int hostileID = nextConnected();
    FUZZ_CHECK(hostileID >= 0);
    server().setRelayTarget(static_cast<unsigned int>(goodID), true);

    // The server may close the hostile connection before everything is
    // written: a failed write is part of the game.
    boost::asio::write(hostile, boost::asio::buffer(data, size), error);
    boost::asio::write(good, boost::asio::buffer(frame(GOOD_COMMAND) + frame(ReservedCommand::PING)), error);
    FUZZ_CHECK(!error);

    bool heard = false;
    const auto end = std::chrono::steady_clock::now() + LIMIT;
    while (!heard && std::chrono::steady_clock::now() < end) {
        takeFrame([&](const NetworkMessage& message) {
            FUZZ_CHECK(message.getCommand() != ReservedCommand::NONE);
            heard = heard || (message.getSenderID() == goodID && message == GOOD_COMMAND);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FUZZ_CHECK(heard);
    FUZZ_CHECK(receivesPong(good));
    FUZZ_CHECK(server().isConnected(static_cast<unsigned int>(goodID)));

    server().disconnect(goodID);
    server().disconnect(hostileID);
    FUZZ_CHECK(!server().isConnecting(static_cast<unsigned int>(goodID)));
    FUZZ_CHECK(!server().isConnecting(static_cast<unsigned int>(hostileID)));
    good.close(error);
    hostile.close(error);
    return 0;
}
