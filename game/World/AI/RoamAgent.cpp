#include "game/World/AI/RoamAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

RoamAgent::RoamAgent(AI& ai) : Agent(ai) {
}

RoamAgent::~RoamAgent() = default;

void RoamAgent::process() {}

} // namespace tarsune::world::ai
