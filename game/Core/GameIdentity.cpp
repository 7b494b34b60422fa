/*
 * Checks the form of game identities and moves ID and identity pairs through a packet. No count is
 * written, so reading goes on until the body is used up.
 */
#include "game/Core/GameIdentity.h"

#include "engine/Core/Packet.h"

namespace tarsune::core {

bool GameIdentity::isValid(const std::string& identity) {
    if (identity.size() != LENGTH) {
        return false;
    }
    for (const char c : identity) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

void GameIdentity::serialize(orvek::core::Packet& packet, const std::map<unsigned short, std::string>& identities) {
    for (const auto& [id, identity] : identities) {
        packet << id << identity;
    }
}

bool GameIdentity::deserialize(orvek::core::Packet& packet, std::map<unsigned short, std::string>& identities) {
    identities.clear();
    while (packet.isGood() && packet.getRemaining() > 0) {
        unsigned short id = 0;
        std::string identity;
        packet >> id >> identity;
        // The stream is checked before the pair is stored, so a half-read pair never enters the
        // map. An ID that comes twice keeps its later identity.
        if (!packet.isGood() || !isValid(identity)) {
            return false;
        }
        identities[id] = identity;
    }
    return packet.isGood();
}

} // namespace tarsune::core
