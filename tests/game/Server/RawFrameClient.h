#pragma once

// A peer of our own writing for the hostile-peer tests: a plain socket on
// 127.0.0.1 that writes frames as bytes, reads only when told to, can take
// its connection from a port of its own instead, and can reset it. Every call is bounded in time; write failures (the
// server closed the connection) are part of the tests and only recorded.

#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "engine/Core/Packet.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Core/Command.h"
#include "game/Core/Version.h"

namespace tarsune::testing {

class RawFrameClient {
public:
    RawFrameClient() : socket(service), acceptor(service) {}

    // Listens on a free port of 127.0.0.1 for accept; the port, or 0.
    unsigned short listen() {
        boost::system::error_code error;
        acceptor.open(boost::asio::ip::tcp::v4(), error);
        acceptor.bind({boost::asio::ip::make_address("127.0.0.1"), 0}, error);
        acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
        acceptor.non_blocking(true, error);
        const auto endpoint = acceptor.local_endpoint(error);
        return error ? 0 : endpoint.port();
    }

    // Takes the first caller of the listening port as this client's
    // connection; false when none came within the limit.
    bool accept(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            boost::system::error_code error;
            acceptor.accept(socket, error);
            if (!error) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // A small receive buffer makes the server's writes back up sooner.
    bool connect(unsigned short port, int receiveBuffer = 0) {
        boost::system::error_code error;
        socket.open(boost::asio::ip::tcp::v4(), error);
        if (receiveBuffer > 0) {
            socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer), error);
        }
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
        return !error;
    }

    // Connects from another loopback address (127.0.0.2, ...), as another
    // host would.
    bool connectFrom(const std::string& localAddress, unsigned short port) {
        boost::system::error_code error;
        socket.open(boost::asio::ip::tcp::v4(), error);
        if (!error) {
            socket.bind({boost::asio::ip::make_address(localAddress), 0}, error);
        }
        if (!error) {
            socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
        }
        return !error;
    }

    static std::string frame(unsigned short command, const std::string& payload = std::string()) {
        const unsigned int length = static_cast<unsigned int>(payload.size()) + 2;
        std::string bytes;
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
        }
        bytes.push_back(static_cast<char>(command & 0xFF));
        bytes.push_back(static_cast<char>(command >> 8));
        return bytes + payload;
    }
    static std::string frame(unsigned short command, const orvek::core::Packet& payload) {
        return frame(command, payload.getData());
    }
    static std::string version() {
        orvek::core::Packet payload;
        tarsune::core::Version::VERSION.serialize(payload);
        return frame(tarsune::core::Command::VERSION, payload);
    }
    static std::string name(const std::string& text) {
        orvek::core::Packet payload;
        payload << text;
        return frame(tarsune::core::Command::PLAYER_NAME, payload);
    }
    static std::string chat(const std::string& text) {
        orvek::core::Packet payload;
        payload << static_cast<signed char>(-1) << text;
        return frame(tarsune::core::Command::CHAT, payload);
    }
    static std::string repeat(const std::string& bytes, int count) {
        std::string result;
        result.reserve(bytes.size() * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            result += bytes;
        }
        return result;
    }

    // False once a write failed.
    bool write(const std::string& bytes) {
        if (failed) {
            return false;
        }
        boost::system::error_code error;
        socket.non_blocking(false, error);
        boost::asio::write(socket, boost::asio::buffer(bytes), error);
        failed = static_cast<bool>(error);
        return !failed;
    }

    // Writes what the socket takes now of bytes from offset on, without
    // waiting; the count written (0 once a write failed).
    std::size_t writeSome(const std::string& bytes, std::size_t offset) {
        if (failed || offset >= bytes.size()) {
            return 0;
        }
        boost::system::error_code error;
        socket.non_blocking(true, error);
        const std::size_t count =
            socket.write_some(boost::asio::buffer(bytes.data() + offset, bytes.size() - offset), error);
        if (error && error != boost::asio::error::would_block) {
            failed = true;
        }
        return error ? 0 : count;
    }

    // Reads and drops what came until the server closes the connection or
    // the time is up; true when it closed it.
    bool waitClosed(std::chrono::milliseconds limit) {
        boost::system::error_code error;
        socket.non_blocking(true, error);
        const auto end = std::chrono::steady_clock::now() + limit;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < end) {
            socket.read_some(boost::asio::buffer(buffer), error);
            if (error == boost::asio::error::eof || error == boost::asio::error::connection_reset ||
                error == boost::asio::error::broken_pipe || error == boost::asio::error::bad_descriptor) {
                return true;
            }
            if (error == boost::asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return false;
    }

    // Whether the server has closed the connection, without waiting (what
    // came meanwhile is dropped).
    bool isClosed() {
        boost::system::error_code error;
        socket.non_blocking(true, error);
        char buffer[4096];
        for (;;) {
            socket.read_some(boost::asio::buffer(buffer), error);
            if (error == boost::asio::error::would_block) {
                return false;
            }
            if (error) {
                return true;
            }
        }
    }

    // One frame the server sent.
    struct Frame {
        unsigned short command = 0;
        std::string payload;
    };

    // Reads what has arrived without waiting and returns the whole frames
    // in it; a partial frame waits for the next call.
    std::vector<Frame> receive() {
        boost::system::error_code error;
        socket.non_blocking(true, error);
        char buffer[65536];
        for (;;) {
            const std::size_t count = socket.read_some(boost::asio::buffer(buffer), error);
            if (error) {
                closedSeen = closedSeen || error != boost::asio::error::would_block;
                break;
            }
            received.append(buffer, count);
        }
        std::vector<Frame> frames;
        while (received.size() >= 6) {
            unsigned int length = 0;
            for (int i = 0; i < 4; ++i) {
                length |= static_cast<unsigned int>(static_cast<unsigned char>(received[i])) << (8 * i);
            }
            if (length < 2 || received.size() - 4 < length) {
                break;
            }
            Frame frame;
            frame.command = static_cast<unsigned short>(static_cast<unsigned char>(received[4]) |
                                                        static_cast<unsigned char>(received[5]) << 8);
            frame.payload = received.substr(6, length - 2);
            received.erase(0, 4 + length);
            frames.push_back(std::move(frame));
        }
        return frames;
    }

    // The first frame of the command that arrives within the limit; frames
    // of other commands are dropped.
    std::optional<Frame> waitFor(unsigned short command, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (Frame& frame : receive()) {
                if (frame.command == command) {
                    return frame;
                }
            }
            if (std::chrono::steady_clock::now() >= end) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The socket's own port, as the server sees it.
    unsigned short localPort() {
        boost::system::error_code error;
        const auto endpoint = socket.local_endpoint(error);
        return error ? 0 : endpoint.port();
    }

    // Ends the connection with a reset rather than a close.
    void reset() {
        boost::system::error_code error;
        socket.set_option(boost::asio::socket_base::linger(true, 0), error);
        socket.close(error);
    }

    bool failed = false;
    // Set once receive found the connection closed by the server (or gone).
    bool closedSeen = false;

private:
    boost::asio::io_context service;
    boost::asio::ip::tcp::socket socket;
    boost::asio::ip::tcp::acceptor acceptor;
    std::string received;
};

} // namespace tarsune::testing
