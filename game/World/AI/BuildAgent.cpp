#include "game/World/AI/BuildAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

BuildAgent::BuildAgent(AI& ai) : Agent(ai) {
    pass = PrePass;
}

BuildAgent::~BuildAgent() = default;

void BuildAgent::process() {}

} // namespace tarsune::world::ai
