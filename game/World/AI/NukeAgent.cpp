/*
 * Plans strikes on territories where the threat field shows hostile power. Targets come from the
 * field, scores from the combat forecast, and an executed strike writes its expected result back
 * into the same field. That field belongs to the threat agent, so the lowered power is also what
 * other readers see until it is written again.
 */
#include "game/World/AI/NukeAgent.h"

#include <algorithm>

#include "game/World/AI/AI.h"
#include "game/World/AI/Threat.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Combat.h"
#include "game/World/Operation.h"
#include "game/World/Order.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

// Keeps the address of the field, not a copy, so the threat agent must exist before this agent is
// built.
NukeAgent::NukeAgent(AI& ai) : DeployAgent(ai), threatField(&ai.getThreatAgent().getThreatField()) {}

NukeAgent::~NukeAgent() = default;

bool NukeAgent::isCandidate(const Operation& operation) const {
    return operation.hasType() && operation.getPower(nullptr) > 0.0;
}

void NukeAgent::buildTargets(std::vector<Territory*>& targets) {
    const std::vector<Territory*>& territories = world.getTerritoryManager().getItems();
    // The field holds one record per territory once the threat agent has
    // run; a field of another size is read only where both exist.
    const std::size_t count = std::min(threatField->size(), territories.size());
    for (std::size_t id = 0; id < count; ++id) {
        if ((*threatField)[id].totalPower[TERRITORY] > 0.0 && territories[id] != nullptr) {
            targets.push_back(territories[id]);
        }
    }
}

double NukeAgent::evaluateDeploy(const Operation& operation, const Territory& territory) const {
    const double efficiency = Combat::getOutcome(operation, territory).efficiency;
    // Negated because the planner wants low scores: an efficiency of 0.25 gives -0.25 and is kept,
    // while 0.2 gives 0 and is dropped.
    return efficiency < MIN_EFFICIENCY ? 0.0 : -efficiency;
}

bool NukeAgent::executeDeploy(Operation& operation, Territory& territory) {
    operation.setTerritory(&territory);
    operation.setOrderByName(Order::DEPLOY);
    const double casualties = Combat::getOutcome(operation, territory).defenderCasualties;
    double& power = (*threatField)[territory.getID()].totalPower[TERRITORY];
    // Power 40 with casualties of 0.6 leaves 16, so the target stays open for another strike;
    // casualties of 1 leave 0 and close it.
    power *= 1.0 - casualties;
    return power <= 0.0;
}

} // namespace tarsune::world::ai
