#include "game/World/AI/DefendAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

DefendAgent::DefendAgent(AI& ai) : Agent(ai) {
}

DefendAgent::~DefendAgent() = default;

void DefendAgent::process() {}

} // namespace tarsune::world::ai
