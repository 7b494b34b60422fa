#include "game/World/AI/ScanAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

ScanAgent::ScanAgent(AI& ai) : Agent(ai) {
}

ScanAgent::~ScanAgent() = default;

void ScanAgent::process() {}

} // namespace tarsune::world::ai
