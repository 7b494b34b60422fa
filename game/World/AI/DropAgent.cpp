#include "game/World/AI/DropAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

DropAgent::DropAgent(AI& ai) : Agent(ai) {
}

DropAgent::~DropAgent() = default;

void DropAgent::process() {}

} // namespace tarsune::world::ai
