#include "game/World/AI/AttackAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

AttackAgent::AttackAgent(AI& ai) : Agent(ai) {
}

AttackAgent::~AttackAgent() = default;

void AttackAgent::process() {}

} // namespace tarsune::world::ai
