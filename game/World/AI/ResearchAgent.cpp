#include "game/World/AI/ResearchAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

ResearchAgent::ResearchAgent(AI& ai) : Agent(ai) {
    pass = PrePass;
}

ResearchAgent::~ResearchAgent() = default;

void ResearchAgent::process() {}

} // namespace tarsune::world::ai
