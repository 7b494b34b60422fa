#include "game/MasterServer/GameList.h"

#include "game/Core/GameIdentity.h"

#include <algorithm>

#include <boost/regex.hpp>

#include "engine/Core/Packet.h"
#include "game/Core/RegEx.h"

namespace tarsune::masterserver {

using tarsune::core::ServerInfo;

namespace {

// Text the game browser shows: bounded, and without control characters.
bool isPlainText(const std::string& text, std::size_t lengthMax) {
    return text.size() <= lengthMax && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
           });
}

} // namespace

GameList::GameList(std::size_t entriesMax) : entriesMax(entriesMax) {}

std::string GameList::read(orvek::core::Packet& payload, ServerInfo& info) {
    if (payload.getRemaining() > PAYLOAD_MAX) {
        return "the description is longer than " + std::to_string(PAYLOAD_MAX) + " bytes.";
    }
    ServerInfo read;
    read.deserialize(payload);
    if (!payload.isGood()) {
        return "the description is cut short.";
    }
    if (payload.getRemaining() != 0) {
        return "bytes follow the description.";
    }
    if (read.name.size() > NAME_LENGTH_MAX || !boost::regex_match(read.name, tarsune::core::RegEx::SERVER_NAME)) {
        return "the game name is not 1 to 32 letters, digits or blanks.";
    }
    if (!isPlainText(read.host, TEXT_LENGTH_MAX)) {
        return "the host is longer than " + std::to_string(TEXT_LENGTH_MAX) + " bytes or holds control characters.";
    }
    if (read.port == 0) {
        return "the port is 0.";
    }
    if (read.players.size() > PLAYERS_MAX) {
        return "more than " + std::to_string(PLAYERS_MAX) + " players.";
    }
    if (read.factions.size() > read.players.size()) {
        return "more factions than players.";
    }
    if (read.maxPlayers > PLAYERS_MAX || read.players.size() > read.maxPlayers) {
        return "the most players is below the players or above " + std::to_string(PLAYERS_MAX) + ".";
    }
    for (const auto* list : {&read.players, &read.factions}) {
        for (const std::string& text : *list) {
            if (!isPlainText(text, TEXT_LENGTH_MAX)) {
                return "a player or faction name is longer than " + std::to_string(TEXT_LENGTH_MAX) +
                       " bytes or holds control characters.";
            }
        }
    }
    info = read;
    return std::string();
}

bool GameList::set(unsigned int connection, const std::string& address, const ServerInfo& claimed) {
    auto found = entries.find(connection);
    if (found == entries.end()) {
        if (entries.size() >= entriesMax) {
            return false;
        }
        found = entries.emplace(connection, ServerInfo()).first;
    }
    ServerInfo& entry = found->second;
    entry = claimed;
    entry.id = static_cast<unsigned short>(connection);
    entry.address = address;
    entry.flag = false;
    return true;
}

bool GameList::remove(unsigned int connection) {
    identities.erase(connection);
    return entries.erase(connection) > 0;
}

std::string GameList::readIdentity(orvek::core::Packet& payload, std::string& identity) {
    if (payload.getRemaining() > tarsune::core::GameIdentity::LENGTH + 1) {
        return "the payload is longer than an identity.";
    }
    std::string read;
    payload >> read;
    if (!payload.isGood()) {
        return "the identity is cut short.";
    }
    if (payload.getRemaining() != 0) {
        return "bytes follow the identity.";
    }
    if (!tarsune::core::GameIdentity::isValid(read)) {
        return "the identity is not " + std::to_string(tarsune::core::GameIdentity::LENGTH) +
               " lowercase hexadecimal digits.";
    }
    identity = read;
    return std::string();
}

std::string GameList::setIdentity(unsigned int connection, const std::string& identity) {
    if (entries.count(connection) == 0) {
        return "the connection has no listed game.";
    }
    for (const auto& [other, held] : identities) {
        if (other != connection && held == identity) {
            return "the identity is another listed game's.";
        }
    }
    identities[connection] = identity;
    return std::string();
}

std::string GameList::getIdentity(unsigned int connection) const {
    const auto found = identities.find(connection);
    return found == identities.end() ? std::string() : found->second;
}

void GameList::serializeIdentities(orvek::core::Packet& packet) const {
    std::map<unsigned short, std::string> listed;
    for (const auto& [connection, identity] : identities) {
        listed[static_cast<unsigned short>(connection)] = identity;
    }
    tarsune::core::GameIdentity::serialize(packet, listed);
}

const ServerInfo* GameList::find(unsigned int connection) const {
    const auto found = entries.find(connection);
    return found == entries.end() ? nullptr : &found->second;
}

void GameList::serialize(orvek::core::Packet& packet) const {
    for (const auto& [connection, entry] : entries) {
        entry.serialize(packet);
    }
}

} // namespace tarsune::masterserver
