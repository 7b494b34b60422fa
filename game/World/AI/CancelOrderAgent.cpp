#include "game/World/AI/CancelOrderAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

CancelOrderAgent::CancelOrderAgent(AI& ai) : Agent(ai) {
}

CancelOrderAgent::~CancelOrderAgent() = default;

void CancelOrderAgent::process() {}

} // namespace tarsune::world::ai
