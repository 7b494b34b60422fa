#include "game/World/AI/ExploreAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

ExploreAgent::ExploreAgent(AI& ai) : Agent(ai) {
}

ExploreAgent::~ExploreAgent() = default;

void ExploreAgent::process() {}

} // namespace tarsune::world::ai
