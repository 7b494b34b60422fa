#include "game/World/AI/StrategyAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

StrategyAgent::StrategyAgent(AI& ai) : Agent(ai) {
}

StrategyAgent::~StrategyAgent() = default;

void StrategyAgent::process() {}

} // namespace tarsune::world::ai
