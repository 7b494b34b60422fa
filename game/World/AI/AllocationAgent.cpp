#include "game/World/AI/AllocationAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

AllocationAgent::AllocationAgent(AI& ai) : Agent(ai) {
    pass = PrePass;
}

AllocationAgent::~AllocationAgent() = default;

void AllocationAgent::process() {}

} // namespace tarsune::world::ai
