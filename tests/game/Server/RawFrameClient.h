#pragma once

// A peer of our own writing for the hostile-peer tests: a plain socket on
// 127.0.0.1 that writes frames as bytes, reads only when told to, and can
// reset its connection. Every call is bounded in time; write failures (the
// server closed the connection) are part of the tests and only recorded.

#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "engine/Core/Packet.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Core/Version.h"
#include "game/Network/Command.h"

namespace tarsune::testing {

class RawFrameClient {
public:
    RawFrameClient() : socket(service) {}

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
        return frame(tarsune::network::Command::VERSION, payload);
    }
    static std::string name(const std::string& text) {
        orvek::core::Packet payload;
        payload << text;
        return frame(tarsune::network::Command::PLAYER_NAME, payload);
    }
    static std::string chat(const std::string& text) {
        orvek::core::Packet payload;
        payload << static_cast<signed char>(-1) << text;
        return frame(tarsune::network::Command::CHAT, payload);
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
        boost::asio::write(socket, boost::asio::buffer(bytes), error);
        failed = static_cast<bool>(error);
        return !failed;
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

    // Ends the connection with a reset rather than a close.
    void reset() {
        boost::system::error_code error;
        socket.set_option(boost::asio::socket_base::linger(true, 0), error);
        socket.close(error);
    }

    bool failed = false;

private:
    boost::asio::io_context service;
    boost::asio::ip::tcp::socket socket;
};

} // namespace tarsune::testing
