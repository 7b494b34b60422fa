#include "game/World/AI/NukeAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

NukeAgent::NukeAgent(AI& ai) : Agent(ai) {
}

NukeAgent::~NukeAgent() = default;

void NukeAgent::process() {}

} // namespace tarsune::world::ai
