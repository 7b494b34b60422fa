#include "game/World/AI/ThreatAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

ThreatAgent::ThreatAgent(AI& ai) : Agent(ai) {
    appliedToHumans = true;
}

ThreatAgent::~ThreatAgent() = default;

void ThreatAgent::process() {}

} // namespace tarsune::world::ai
