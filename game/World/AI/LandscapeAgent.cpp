#include "game/World/AI/LandscapeAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

LandscapeAgent::LandscapeAgent(AI& ai) : Agent(ai) {
    appliedToHumans = true;
}

LandscapeAgent::~LandscapeAgent() = default;

void LandscapeAgent::process() {}

} // namespace tarsune::world::ai
