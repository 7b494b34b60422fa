#include "game/World/AI/Agent.h"

#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/Player.h"
#include "engine/Core/Rand.h"

namespace tarsune::world::ai {

Agent::Agent(AI& ai) : appliedToHumans(false), pass(PostPass), player(ai.getPlayer()), world(player.getWorld()) {}

Agent::~Agent() = default;

orvek::core::Rand& Agent::getRandom() {
    if (!orvek::core::rng) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    }
    return *orvek::core::rng;
}

} // namespace tarsune::world::ai
