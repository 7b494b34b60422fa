#include "game/World/AI/DiplomacyAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

DiplomacyAgent::DiplomacyAgent(AI& ai) : Agent(ai) {
}

DiplomacyAgent::~DiplomacyAgent() = default;

void DiplomacyAgent::process() {}

} // namespace tarsune::world::ai
