#include "game/Core/ServerInfo.h"

#include <cstdint>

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

std::size_t hash_value(const ServerInfo& info) {
    return static_cast<std::uint32_t>(info.id + 0x9E3779B9u);
}

} // namespace tarsune::core
