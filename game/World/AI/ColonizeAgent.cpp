#include "game/World/AI/ColonizeAgent.h"

#include "game/World/AI/AIPass.h"

namespace tarsune::world::ai {

ColonizeAgent::ColonizeAgent(AI& ai) : Agent(ai) {
}

ColonizeAgent::~ColonizeAgent() = default;

void ColonizeAgent::process() {}

} // namespace tarsune::world::ai
