#pragma once

// A game server's end of the client's connection 0, read byte by byte: the
// tests of the dialogs check what the client sends with it.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Network/TCP/Client.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace peertesting {

// Whether the caller a test's listener took is the shell's client: its end
// is the local end of one of the client's connections. Any process on the
// machine can call a listener's fresh port (a game server's facilitator goes
// on calling an endpoint it once learnt, whoever listens there now).
inline bool isShellsCaller(clientguitesting::Shell& shell, boost::asio::ip::tcp::socket& caller) {
    boost::system::error_code error;
    const boost::asio::ip::tcp::endpoint remote = caller.remote_endpoint(error);
    if (error) {
        return false;
    }
    orvek::network::tcp::Client& client = shell.network->getTCPClient();
    for (const unsigned int id : client.getActiveConnectionIDs()) {
        std::string address;
        unsigned short port = 0;
        if (client.getConnectedLocalEndpoint(id, address, port) && port == remote.port()) {
            return true;
        }
    }
    return false;
}

// Writes one frame as the network layer frames it: a 32-bit length, the
// 16-bit command, the payload.
inline void writeFrame(boost::asio::ip::tcp::socket& socket, unsigned short command, const std::string& payload) {
    const unsigned int length = static_cast<unsigned int>(payload.size() + 2);
    std::string frame;
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    frame.push_back(static_cast<char>(command & 0xFF));
    frame.push_back(static_cast<char>(command >> 8));
    frame += payload;
    boost::asio::write(socket, boost::asio::buffer(frame));
}

// Runs the shell's frames and reads the peer's frames (a 32-bit length, the
// 16-bit command, the payload) until one of the command; its payload, or an
// empty text and a failure when none came within ten seconds.
inline std::string nextPayload(clientguitesting::Shell& shell, boost::asio::ip::tcp::socket& peer,
                               unsigned short command) {
    std::string payload;
    const bool found = shell.runUntil(
        [&] {
            while (peer.available() >= 6) {
                unsigned char head[6];
                boost::asio::read(peer, boost::asio::buffer(head, sizeof(head)));
                const unsigned int length = head[0] | (head[1] << 8) | (head[2] << 16) | (head[3] << 24);
                const unsigned short got = static_cast<unsigned short>(head[4] | (head[5] << 8));
                std::string body(length - 2, '\0');
                boost::asio::read(peer, boost::asio::buffer(body.data(), body.size()));
                if (got == command) {
                    payload = body;
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(found) << "no frame of command " << command;
    return payload;
}

// A loopback listener that the shell's TCP client joins as connection 0.
class Peer {
public:
    explicit Peer(clientguitesting::Shell& shell)
        : shell(shell), acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0}), socket(service) {
        orvek::network::tcp::Client& client = shell.network->getTCPClient();
        client.connect("127.0.0.1", acceptor.local_endpoint().port(), 0, -1);
        acceptor.non_blocking(true);
        // The shell's call, once its own end stands; other callers are kept
        // aside, unread.
        connected = shell.runUntil([&] {
            if (!client.isConnected(0)) {
                return false;
            }
            auto caller = std::make_unique<boost::asio::ip::tcp::socket>(service);
            boost::system::error_code error;
            acceptor.accept(*caller, error);
            if (error) {
                return false;
            }
            if (isShellsCaller(shell, *caller)) {
                socket = std::move(*caller);
                return true;
            }
            strangers.push_back(std::move(caller));
            return false;
        });
        while (client.getMessage(0)) {
        }
    }
    ~Peer() { shell.network->getTCPClient().disconnect(0); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    std::string next(unsigned short command) { return nextPayload(shell, socket, command); }

    // Writes one frame of the command and payload to the client.
    void send(unsigned short command, const std::string& payload) { writeFrame(socket, command, payload); }

    clientguitesting::Shell& shell;
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::ip::tcp::socket socket;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> strangers;
    bool connected = false;
};

} // namespace peertesting
