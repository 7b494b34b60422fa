#include "game/World/AI/RetreatAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

RetreatAgent::RetreatAgent(AI& ai) : Agent(ai) {
    appliedToHumans = true;
}

RetreatAgent::~RetreatAgent() = default;

void RetreatAgent::process() {}

} // namespace tarsune::world::ai
