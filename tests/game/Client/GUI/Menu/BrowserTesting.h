#pragma once

// What the game browser's tests play against: a master server of the test's
// own on a loopback socket, read and written frame by frame, and a second
// player's program without a window.

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "game/Core/Command.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/PeerTesting.h"

namespace browsertesting {

using networktest::freePort;

using peertesting::writeFrame;

// The master server's end of the browser's connection, frame by frame.
class ScriptedMaster {
public:
    explicit ScriptedMaster(clientguitesting::Shell& shell)
        : shell(shell), acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        acceptor.non_blocking(true);
    }

    unsigned short getPort() const { return acceptor.local_endpoint().port(); }
    std::string getAddress() const { return "127.0.0.1:" + std::to_string(getPort()); }

    // Runs frames until the shell's client calls; false when it did not.
    bool accept() {
        socket.reset();
        return shell.runUntil([&] {
            takeCallers();
            for (auto it = strangers.begin(); it != strangers.end(); ++it) {
                if (peertesting::isShellsCaller(shell, **it)) {
                    socket = std::move(*it);
                    strangers.erase(it);
                    return true;
                }
            }
            return false;
        }, std::chrono::seconds(10));
    }
    // Whether the shell's client has called again since the last accept.
    bool hasCaller() {
        takeCallers();
        for (const auto& caller : strangers) {
            if (peertesting::isShellsCaller(shell, *caller)) {
                return true;
            }
        }
        return false;
    }

    // The next frame's command and payload; command 0 when none came within
    // ten seconds of frames.
    std::pair<unsigned short, std::string> next() {
        std::pair<unsigned short, std::string> frame{0, std::string()};
        shell.runUntil([&] {
            if (socket->available() < 6) {
                return false;
            }
            unsigned char head[6];
            boost::asio::read(*socket, boost::asio::buffer(head, sizeof(head)));
            const unsigned int length = head[0] | (head[1] << 8) | (head[2] << 16) | (head[3] << 24);
            frame.first = static_cast<unsigned short>(head[4] | (head[5] << 8));
            frame.second.assign(length - 2, '\0');
            boost::asio::read(*socket, boost::asio::buffer(frame.second.data(), frame.second.size()));
            return true;
        }, std::chrono::seconds(10));
        return frame;
    }
    // The next frame that is none of the layer's keep-alive pings.
    std::pair<unsigned short, std::string> nextCommand() {
        std::pair<unsigned short, std::string> frame = next();
        while (frame.first == orvek::network::ReservedCommand::PING ||
               frame.first == orvek::network::ReservedCommand::PONG) {
            frame = next();
        }
        return frame;
    }

    void send(unsigned short command, const std::string& payload) { writeFrame(*socket, command, payload); }
    void close() { socket->close(); }

    clientguitesting::Shell& shell;
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor;
    std::unique_ptr<boost::asio::ip::tcp::socket> socket;

private:
    // Takes every caller waiting at the listener. Callers are told apart by
    // their end of the connection; a call of the shell's client may be taken
    // before its own end stands, so accept looks again in the next frames,
    // and the others are kept open, unread, until the master goes.
    void takeCallers() {
        while (true) {
            auto caller = std::make_unique<boost::asio::ip::tcp::socket>(service);
            boost::system::error_code error;
            acceptor.accept(*caller, error);
            if (error) {
                return;
            }
            strangers.push_back(std::move(caller));
        }
    }
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> strangers;
};

// A second player's program without a window: it asks the master server as
// the game browser does and joins a game server as the status pane does.
class SecondClient {
public:
    SecondClient() { network.setMaxRunTime(0); }
    ~SecondClient() { network.getTCPClient().disconnect(-1); }
    SecondClient(const SecondClient&) = delete;
    SecondClient& operator=(const SecondClient&) = delete;

    orvek::network::tcp::Client& tcp() { return network.getTCPClient(); }

    void askMaster(const std::string& host, unsigned short port) { tcp().connect(host, port, 1, -1); }
    // VERSION first, then the relay's endpoint, then the query.
    void query() {
        tcp().addMessage(tarsune::core::Command::GAME_LIST, orvek::core::Packet(), 1);
        answered = false;
    }
    void join(const tarsune::core::ServerInfo& game, const std::string& name) {
        tcp().connect(game.address, game.port, 0, static_cast<int>(game.id));
        playerName = name;
    }
    void send(unsigned short command, const orvek::core::Packet& packet) { tcp().addMessage(command, packet, 0); }

    // Takes what has arrived on both connections and sends what is queued.
    void pump() {
        while (orvek::network::NetworkMessage message = tcp().getMessage(1)) {
            if (message == orvek::network::ReservedCommand::CONNECTED) {
                orvek::core::Packet version;
                tarsune::core::Version::VERSION.serialize(version);
                tcp().addMessage(tarsune::core::Command::VERSION, version, 1);
                tcp().setRelay(1);
                query();
            } else if (message == tarsune::core::Command::GAME_LIST) {
                games.clear();
                while (message.isGood() && message.getRemaining() > 0) {
                    tarsune::core::ServerInfo info;
                    info.deserialize(message);
                    games.insert(info);
                }
                answered = true;
            }
        }
        while (orvek::network::NetworkMessage message = tcp().getMessage(0)) {
            if (message == orvek::network::ReservedCommand::CONNECTED) {
                orvek::core::Packet version;
                tarsune::core::Version::VERSION.serialize(version);
                tcp().addMessage(tarsune::core::Command::VERSION, version, 0);
                orvek::core::Packet name;
                name << playerName;
                tcp().addMessage(tarsune::core::Command::PLAYER_NAME, name, 0);
            } else if (message == tarsune::core::Command::CONTROLLER_ID) {
                unsigned char id = 0;
                message >> id;
                controllerID = id;
            } else if (message == tarsune::core::Command::CHAT) {
                signed char sender = 0;
                signed char receiver = 0;
                std::string text;
                message >> sender >> receiver >> text;
                chat.push_back(text);
            }
        }
        tcp().sendMessages();
    }

    orvek::network::Network network;
    std::multiset<tarsune::core::ServerInfo> games;
    bool answered = false;
    std::string playerName;
    int controllerID = -1;
    std::vector<std::string> chat;
};

// A description as the master server writes it.
inline tarsune::core::ServerInfo game(unsigned short id, const std::string& address, unsigned short port,
                                      const std::string& name, const std::string& host,
                                      const std::vector<std::string>& players,
                                      const std::vector<std::string>& factions, unsigned char maxPlayers) {
    tarsune::core::ServerInfo info;
    info.id = id;
    info.address = address;
    info.port = port;
    info.name = name;
    info.host = host;
    info.players = players;
    info.factions = factions;
    info.maxPlayers = maxPlayers;
    return info;
}

} // namespace browsertesting
