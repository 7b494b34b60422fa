#include "game/Core/ServerInfo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"

namespace tarsune::core {

ServerInfo::ServerInfo() : id(65535), flag(false), maxPlayers(0), port(0) {}

void ServerInfo::serialize(orvek::core::Packet& packet) const {
    // Both lists are checked before anything is written, so a refused
    // description never leaves half a record in the packet.
    if (players.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX ||
        factions.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << id << address << port << name << host << flag << players << factions << maxPlayers;
}

void ServerInfo::deserialize(orvek::core::Packet& packet) {
    packet >> id >> address >> port >> name >> host >> flag >> players >> factions >> maxPlayers;
}

namespace {

// The text's longest start of at most the bytes that ends on a whole UTF-8 sequence.
bool cut(std::string& text, std::size_t lengthMax) {
    if (text.size() <= lengthMax) {
        return false;
    }
    std::size_t end = lengthMax;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    text.resize(end);
    return true;
}

// A list of texts as operator>> reads it (a 16-bit count, then the texts),
// of which the first PLAYERS_MAX are kept, each cut to its length.
bool readBoundedList(orvek::core::Packet& packet, std::vector<std::string>& values) {
    values.clear();
    unsigned short count = 0;
    packet >> count;
    bool shortened = count > ServerInfo::PLAYERS_MAX;
    std::string text;
    for (unsigned int i = 0; i < count && packet.isGood(); ++i) {
        packet >> text;
        if (i < ServerInfo::PLAYERS_MAX) {
            shortened = cut(text, ServerInfo::TEXT_LENGTH_MAX) || shortened;
            values.push_back(text);
        }
    }
    return shortened;
}

} // namespace

bool ServerInfo::deserializeBounded(orvek::core::Packet& packet) {
    packet >> id >> address >> port >> name >> host >> flag;
    bool shortened = cut(address, TEXT_LENGTH_MAX);
    shortened = cut(name, NAME_LENGTH_MAX) || shortened;
    shortened = cut(host, TEXT_LENGTH_MAX) || shortened;
    if (!packet.isGood()) {
        return shortened;
    }
    shortened = readBoundedList(packet, players) || shortened;
    if (!packet.isGood()) {
        return shortened;
    }
    shortened = readBoundedList(packet, factions) || shortened;
    packet >> maxPlayers;
    if (maxPlayers > PLAYERS_MAX) {
        maxPlayers = static_cast<unsigned char>(PLAYERS_MAX);
        shortened = true;
    }
    return shortened;
}

std::size_t hash_value(const ServerInfo& info) {
    return static_cast<std::uint32_t>(info.id + 0x9E3779B9u);
}

} // namespace tarsune::core
