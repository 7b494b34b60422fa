/*
 * Turns a table row into a concrete amount and carries it through a packet; deserialize must read
 * name, type and value in the order serialize writes them.
 */
#include "game/World/Reward.h"

#include <cmath>
#include <limits>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/RewardType.h"

namespace tarsune::world {

Reward::Reward() : type(RewardType::CREDITS), value(0.0) {}

Reward::Reward(const RewardType& rewardType)
    : name(rewardType.getName()), type(rewardType.getType()), value(rewardType.getBase()) {
    const double variation = std::fabs(rewardType.getVariation());
    // Without variation nothing is drawn, so such a row leaves the generator's state alone.
    if (variation != 0.0) {
        value = orvek::core::getThreadRand()._get(rewardType.getBase() - variation, rewardType.getBase() + variation);
    }
}

void Reward::serialize(orvek::core::Packet& packet) const {
    packet << name << type << value;
}

bool Reward::deserialize(orvek::core::Packet& packet) {
    // A failed read leaves its destination as it was, so the sentinels tell a
    // short record from a complete one.
    std::string readName;
    std::uint8_t readType = 0xFF;
    double readValue = std::numeric_limits<double>::quiet_NaN();
    if (!packet) {
        return false;
    }
    packet >> readName;
    if (!packet) {
        return false;
    }
    packet >> readType;
    if (!packet) {
        return false;
    }
    packet >> readValue;
    // Catches the sentinels as well as bad data: 0xFF lies above UNIT_RANK, which is 8, and NaN is
    // not finite. The members are assigned only past this point.
    if (readType > RewardType::UNIT_RANK || !std::isfinite(readValue)) {
        return false;
    }
    name = readName;
    type = readType;
    value = readValue;
    return true;
}

} // namespace tarsune::world
