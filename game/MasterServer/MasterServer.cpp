#include "game/MasterServer/MasterServer.h"

#include <chrono>
#include <vector>

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"

namespace tarsune::masterserver {

using tarsune::core::Command;

namespace {

unsigned long long nowMilliseconds() {
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

MasterServer::MasterServer(orvek::network::tcp::Server& tcp, std::size_t entriesMax) : tcp(tcp), games(entriesMax) {}

void MasterServer::update() {
    const unsigned long long now = nowMilliseconds();
    while (orvek::network::NetworkMessage message = tcp.getMessage(-1)) {
        if (message.getSenderID() < 0) {
            continue;
        }
        const auto connection = static_cast<unsigned int>(message.getSenderID());
        switch (message.getCommand()) {
        case orvek::network::ReservedCommand::CONNECTED:
            connected(connection, now);
            break;
        case orvek::network::ReservedCommand::DISCONNECTED:
            disconnected(connection);
            break;
        default: {
            const auto found = peers.find(connection);
            if (found != peers.end()) {
                handle(connection, found->second, message, now);
            }
            break;
        }
        }
    }
    std::vector<unsigned int> closing;
    for (const auto& [connection, peer] : peers) {
        if (peer.closeAt != 0 && peer.closeAt <= now) {
            closing.push_back(connection);
        } else if (peer.closeAt == 0 && !peer.versionAccepted && now - peer.connectedAt > VERSION_TIME_MAX) {
            ORVEK_WARNING("Connection " + std::to_string(connection) + " sent no VERSION within " +
                          std::to_string(VERSION_TIME_MAX) + " ms; closing it.");
            closing.push_back(connection);
        }
    }
    tcp.sendMessages();
    for (const unsigned int connection : closing) {
        close(connection);
    }
    // A connection whose arrival has not reached this layer (its first
    // frames hold it back) has the same time for its VERSION.
    for (const unsigned int connection :
         unannounced.pass(tcp.getActiveConnectionIDs(), [&](unsigned int id) { return peers.count(id) != 0; },
                          static_cast<unsigned int>(now))) {
        ORVEK_WARNING("Connection " + std::to_string(connection) + " sent no VERSION within " +
                      std::to_string(VERSION_TIME_MAX) + " ms; closing it.");
        tcp.disconnect(static_cast<int>(connection));
    }
}

void MasterServer::connected(unsigned int connection, unsigned long long now) {
    const std::string address = tcp.getRemoteAddress(connection);
    if (address.empty() || tcp.getRemotePort(connection) == 0) {
        // The caller reset its socket before it could be looked at: gone.
        ORVEK_WARNING("Connection " + std::to_string(connection) + " was reset as it came; dropped.");
        tcp.disconnect(static_cast<int>(connection));
        return;
    }
    Peer peer;
    peer.countStart = now;
    peer.connectedAt = now;
    peers[connection] = peer;
    orvek::core::logger.logInfo("Connection " + std::to_string(connection) + " from " + address + ".");
}

void MasterServer::disconnected(unsigned int connection) {
    unannounced.forget(connection);
    if (peers.erase(connection) == 0) {
        return;
    }
    if (games.remove(connection)) {
        orvek::core::logger.logInfo("The game of connection " + std::to_string(connection) + " left the list.");
    }
    orvek::core::logger.logInfo("Connection " + std::to_string(connection) + " closed.");
}

void MasterServer::close(unsigned int connection) {
    tcp.disconnect(static_cast<int>(connection));
    disconnected(connection);
}

void MasterServer::handle(unsigned int connection, Peer& peer, orvek::network::NetworkMessage& message,
                          unsigned long long now) {
    if (peer.closeAt != 0) {
        return;
    }
    if (now - peer.countStart >= 1000) {
        peer.countStart = now;
        peer.commandCount = 0;
    }
    if (++peer.commandCount > COMMANDS_PER_SECOND_MAX) {
        ORVEK_WARNING("Connection " + std::to_string(connection) + " floods the master server; closing it.");
        close(connection);
        return;
    }
    const unsigned short command = message.getCommand();
    // The layer's own commands (keep-alive, the relay's endpoints and hole
    // punching) are answered by the layer itself.
    if (command < Command::FIRST) {
        return;
    }
    if (!peer.versionAccepted) {
        tarsune::core::Version version("", "", "", "");
        if (command == Command::VERSION) {
            version.deserialize(message);
        }
        if (command != Command::VERSION || !message.isGood() || !tarsune::core::Version::isCompatible(version)) {
            refuse(connection, command, "the connection must begin with a compatible VERSION.", "IncompatibleVersion");
            peer.closeAt = now + CLOSE_DELAY;
            return;
        }
        peer.versionAccepted = true;
        return;
    }
    if (command == Command::GAME_IDENTITY) {
        claimIdentity(connection, message);
        return;
    }
    if (command != Command::GAME_LIST) {
        refuse(connection, command, "not a command of the master server.");
        return;
    }
    if (message.getRemaining() == 0) {
        orvek::core::Packet answer;
        games.serialize(answer);
        tcp.addMessage(Command::GAME_LIST, answer, static_cast<int>(connection));
        // The identities come after the list itself, so that a reader that
        // takes the next message as the answer still gets it; a browser that
        // does not know the command passes it over.
        orvek::core::Packet identities;
        games.serializeIdentities(identities);
        tcp.addMessage(Command::GAME_IDENTITIES, identities, static_cast<int>(connection));
        return;
    }
    registerGame(connection, message);
}

void MasterServer::registerGame(unsigned int connection, orvek::network::NetworkMessage& message) {
    tarsune::core::ServerInfo claimed;
    const std::string problem = GameList::read(message, claimed);
    if (!problem.empty()) {
        refuse(connection, Command::GAME_LIST, "malformed game description: " + problem, "InvalidGameDescription");
        return;
    }
    const bool known = games.find(connection) != nullptr;
    const std::string address = tcp.getRemoteAddress(connection);
    if (address.empty()) {
        ORVEK_WARNING("Connection " + std::to_string(connection) + " was reset; its game is not listed.");
        close(connection);
        return;
    }
    if (!games.set(connection, address, claimed)) {
        refuse(connection, Command::GAME_LIST, "the game list is full.", "GameListFull");
        return;
    }
    // A listed game may be reached through the relay; no other peer may.
    tcp.setRelayTarget(connection, true);
    const tarsune::core::ServerInfo& entry = *games.find(connection);
    orvek::core::logger.logInfo(std::string(known ? "Updated" : "Registered") + " the game \"" + entry.name +
                                "\" of connection " + std::to_string(connection) + " at " + entry.address + ":" +
                                std::to_string(entry.port) + " (" + std::to_string(entry.players.size()) + "/" +
                                std::to_string(entry.maxPlayers) + " players).");
}

void MasterServer::claimIdentity(unsigned int connection, orvek::network::NetworkMessage& message) {
    std::string identity;
    std::string problem = GameList::readIdentity(message, identity);
    if (problem.empty()) {
        problem = games.setIdentity(connection, identity);
    }
    if (!problem.empty()) {
        refuse(connection, Command::GAME_IDENTITY, "game identity refused: " + problem, "InvalidGameIdentity");
        return;
    }
    orvek::core::logger.logInfo("The game of connection " + std::to_string(connection) + " told its identity.");
}

void MasterServer::refuse(unsigned int connection, unsigned short command, const std::string& reason,
                          const std::string& key) {
    ORVEK_WARNING("Refused " + Command::getName(command) + " from connection " + std::to_string(connection) + ": " +
                  reason);
    if (!key.empty()) {
        sendServerInfo(connection, key);
    }
}

void MasterServer::sendServerInfo(unsigned int connection, const std::string& key) {
    orvek::core::Packet payload;
    payload << key;
    tcp.addMessage(Command::SERVER_INFO, payload, static_cast<int>(connection));
}

} // namespace tarsune::masterserver
