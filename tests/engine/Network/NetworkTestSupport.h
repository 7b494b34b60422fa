#pragma once

// Helpers of the network tests: two modules on 127.0.0.1, bounded waits for
// inbox messages, a raw socket peer that shows the bytes on the wire, and a
// guard that puts the network clock back.

#include "engine/Core/Clock.h"
#include "engine/Core/Logger.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace networktest {

using namespace std::chrono_literals;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

// One command a test's server received.
struct Sent {
    unsigned short command;
    std::string payload;
};

// Little-endian bytes of a 16-bit number.
inline std::string u16(unsigned int value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A string field of a packet: its bytes and the terminating NUL.
inline std::string str(const std::string& text) {
    return text + std::string(1, '\0');
}

// Every wait of these tests ends by this limit at the latest.
constexpr std::chrono::milliseconds WAIT_LIMIT(5000);

// Puts the network clock back to the engine clock when the test ends. Made
// before any network module, so that timers follow shifts of the clock.
class ClockGuard {
public:
    ClockGuard() { orvek::network::NetworkClock::reset(); }
    ~ClockGuard() { orvek::network::NetworkClock::reset(); }
};

// Keeps debug lines off the console while it lives.
class QuietLog {
public:
    QuietLog() : debug(orvek::core::logger.isPrintDebug()), warnings(orvek::core::logger.isPrintWarnings()) {
        orvek::core::logger.setPrintDebug(false);
        orvek::core::logger.setPrintWarnings(false);
    }
    ~QuietLog() {
        orvek::core::logger.setPrintDebug(debug);
        orvek::core::logger.setPrintWarnings(warnings);
    }

private:
    bool debug;
    bool warnings;
};

// The last log line written while the call ran, or the empty text when it
// logged nothing.
template <typename F>
std::string logged(F&& call) {
    static const std::string MARKER = "-- network test marker --";
    QuietLog quiet;
    const bool info = orvek::core::logger.isPrintInfo();
    orvek::core::logger.setPrintInfo(false);
    orvek::core::logger.logInfo(MARKER);
    orvek::core::logger.setPrintInfo(info);
    call();
    const std::string last = orvek::core::logger.getLastMessage();
    return last.find(MARKER) != std::string::npos ? std::string() : last;
}

inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = WAIT_LIMIT) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

// One frame's take: restarts the budget and takes one message.
inline NetworkMessage take(orvek::network::Network& network, orvek::network::tcp::Communicator& communicator,
                           int id = -1) {
    network.resetRunTime();
    return communicator.getMessage(id);
}

inline bool isKeepAlive(const NetworkMessage& message) {
    return message == ReservedCommand::PING || message == ReservedCommand::PONG;
}

// The next message other than PING and PONG, waiting up to the limit; the
// empty message when none came.
inline NetworkMessage next(orvek::network::Network& network, orvek::network::tcp::Communicator& communicator,
                           int id = -1, std::chrono::milliseconds limit = WAIT_LIMIT) {
    std::optional<NetworkMessage> found;
    waitUntil(
        [&] {
            for (;;) {
                NetworkMessage message = take(network, communicator, id);
                if (!message) {
                    return false;
                }
                if (!isKeepAlive(message)) {
                    found = message;
                    return true;
                }
            }
        },
        limit);
    return found ? *found : NetworkMessage(ReservedCommand::NONE, orvek::core::Packet(), -1, -1);
}

// A server module listening on 127.0.0.1 and a client module connected to it
// as the client's connection 0; both CONNECTED messages have been taken.
struct LoopbackPair {
    explicit LoopbackPair(unsigned int slots = 4) {
        serverNetwork.getTCPServer().listen("127.0.0.1", 0, slots);
        port = serverNetwork.getTCPServer().getLocalPort();
        clientNetwork.getTCPClient().connect("127.0.0.1", port, 0, -1);
        connectedClient = next(clientNetwork, client(), 0) == ReservedCommand::CONNECTED;
        const NetworkMessage accepted = next(serverNetwork, server());
        connectedServer = accepted == ReservedCommand::CONNECTED;
        serverID = accepted.getSenderID();
    }
    orvek::network::tcp::Client& client() { return clientNetwork.getTCPClient(); }
    orvek::network::tcp::Server& server() { return serverNetwork.getTCPServer(); }
    bool connected() const { return connectedClient && connectedServer; }

    orvek::network::Network serverNetwork;
    orvek::network::Network clientNetwork;
    unsigned short port = 0;
    bool connectedClient = false;
    bool connectedServer = false;
    int serverID = -1;
};

// A plain socket on 127.0.0.1, driven by bounded runs of its own I/O service.
class RawPeer {
public:
    RawPeer() : acceptor(io), socket(io) {}

    unsigned short listen() {
        acceptor.open(boost::asio::ip::tcp::v4());
        acceptor.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
        acceptor.listen();
        return acceptor.local_endpoint().port();
    }

    bool accept(std::chrono::milliseconds limit = WAIT_LIMIT) {
        boost::system::error_code result = boost::asio::error::timed_out;
        acceptor.async_accept(socket, [&](const boost::system::error_code& error) { result = error; });
        run(limit, [&] { acceptor.cancel(); });
        return !result;
    }

    // From another loopback address (127.0.0.2, ...), as another host would.
    bool connectFrom(const std::string& localAddress, unsigned short port) {
        boost::system::error_code error;
        socket.open(boost::asio::ip::tcp::v4(), error);
        if (!error) {
            socket.bind({boost::asio::ip::make_address(localAddress), 0}, error);
        }
        return !error && connect(port);
    }

    bool connect(unsigned short port, std::chrono::milliseconds limit = WAIT_LIMIT) {
        boost::system::error_code result = boost::asio::error::timed_out;
        socket.async_connect({boost::asio::ip::make_address("127.0.0.1"), port},
                             [&](const boost::system::error_code& error) { result = error; });
        run(limit, [&] { socket.cancel(); });
        return !result;
    }

    // Exactly count bytes, or what came before the limit or the end.
    std::string read(std::size_t count, std::chrono::milliseconds limit = WAIT_LIMIT) {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        boost::asio::async_read(socket, boost::asio::buffer(bytes.data(), count),
                                [&](const boost::system::error_code&, std::size_t n) { got = n; });
        run(limit, [&] { socket.cancel(); });
        bytes.resize(got);
        return bytes;
    }

    // The next frame (length field included) whose command is not PING or PONG.
    std::string readFrame(std::chrono::milliseconds limit = WAIT_LIMIT) {
        for (int i = 0; i < 100; ++i) {
            const std::string length = read(4, limit);
            if (length.size() < 4) {
                return length;
            }
            const unsigned int n = static_cast<unsigned char>(length[0]) | static_cast<unsigned char>(length[1]) << 8 |
                                   static_cast<unsigned char>(length[2]) << 16 |
                                   static_cast<unsigned int>(static_cast<unsigned char>(length[3])) << 24;
            const std::string body = read(n, limit);
            const bool keepAlive = body.size() == 2 && body[1] == 0 &&
                                   (body[0] == ReservedCommand::PING || body[0] == ReservedCommand::PONG);
            if (!keepAlive) {
                return length + body;
            }
        }
        return "";
    }

    // True when the other side closed the connection within the limit.
    bool waitClosed(std::chrono::milliseconds limit = WAIT_LIMIT) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            char byte;
            boost::system::error_code result = boost::asio::error::timed_out;
            socket.async_read_some(boost::asio::buffer(&byte, 1),
                                   [&](const boost::system::error_code& error, std::size_t) { result = error; });
            run(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()),
                [&] { socket.cancel(); });
            if (result == boost::asio::error::eof || result == boost::asio::error::connection_reset) {
                return true;
            }
            if (result == boost::asio::error::operation_aborted || result == boost::asio::error::timed_out) {
                return false;
            }
        }
        return false;
    }

    void write(const std::string& bytes) { boost::asio::write(socket, boost::asio::buffer(bytes)); }

    // True when the other end, a socket of this machine, has taken in every
    // byte written here: nothing waits in this socket's send queue, and
    // nothing in the other end's receive queue (its row of /proc/net/tcp,
    // found by the two ports, reads rx_queue 0). False once either is gone.
    bool otherEndHasReadAll() {
        int unsent = 0;
        if (::ioctl(socket.native_handle(), SIOCOUTQ, &unsent) != 0 || unsent != 0) {
            return false;
        }
        boost::system::error_code error;
        const unsigned short mine = socket.local_endpoint(error).port();
        const unsigned short theirs = socket.remote_endpoint(error).port();
        if (error) {
            return false;
        }
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            const auto port = [](const std::string& address) {
                const std::size_t colon = address.find(':');
                return colon == std::string::npos ? 0ul : std::stoul(address.substr(colon + 1), nullptr, 16);
            };
            const std::size_t colon = queues.find(':');
            if (port(local) == theirs && port(remote) == mine && colon != std::string::npos) {
                return state == "01" && std::stoul(queues.substr(colon + 1), nullptr, 16) == 0;
            }
        }
        return false;
    }

    boost::asio::ip::tcp::socket& getSocket() { return socket; }

private:
    void run(std::chrono::milliseconds limit, const std::function<void()>& cancel) {
        io.restart();
        io.run_for(limit);
        if (!io.stopped()) {
            cancel();
            io.restart();
            io.run();
        }
    }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::ip::tcp::socket socket;
};

inline std::string bytes(std::initializer_list<unsigned int> values) {
    std::string result;
    for (unsigned int value : values) {
        result.push_back(static_cast<char>(value));
    }
    return result;
}

} // namespace networktest
