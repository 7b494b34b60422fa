/*
 * Carries the version and the player's faction at the head of a saved game; serialize and
 * deserialize must keep the same order, version first.
 */
#include "game/World/SaveGameHeader.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Player.h"
#include "game/World/World.h"

namespace tarsune::world {

SaveGameHeader::SaveGameHeader() : version("", "", "", "") {}

SaveGameHeader::SaveGameHeader(const World& world)
    : playerFaction(world.getController().getFactionName()),
      version(tarsune::core::Version::VERSION) {}

SaveGameHeader::~SaveGameHeader() = default;

void SaveGameHeader::deserialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    // Both texts go into locals first, because the check comes after the reads and a throw must
    // not leave a new version beside an old faction.
    tarsune::core::Version read("", "", "", "");
    read.deserialize(packet);
    std::string faction;
    packet >> faction;
    if (!packet.isGood()) {
        ORVEK_THROW("Saved-game header ends early.");
    }
    version = read;
    playerFaction = faction;
}

void SaveGameHeader::serialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    version.serialize(packet);
    packet << playerFaction;
}

} // namespace tarsune::world
