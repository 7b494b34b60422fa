/*
 * Runs one turn of deployments: process gathers the player's operations that the subclass accepts,
 * lets the subclass name the targets and passes both lists to a greedy assignment, which scores
 * and orders through the subclass's own methods.
 */
#include "game/World/AI/DeployAgent.h"

#include "game/World/AI/Planning.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

DeployAgent::DeployAgent(AI& ai) : Agent(ai) {}

DeployAgent::~DeployAgent() = default;

void DeployAgent::process() {
    std::vector<Operation*> operations;
    for (Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == &player && isCandidate(*operation)) {
            operations.push_back(operation);
        }
    }
    // Leaving here spares the subclass the building of targets that no operation could use.
    if (operations.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    orderDeploys(operations, targets);
}

void DeployAgent::orderDeploys(const std::vector<Operation*>& operations, const std::vector<Territory*>& targets) {
    // i indexes the operations and j the targets, so both lists must stay unchanged until the
    // assignment returns.
    assignGreedily(
        operations.size(), targets.size(), nullptr,
        [&](std::size_t i, std::size_t j) { return evaluateDeploy(*operations[i], *targets[j]); },
        [&](std::size_t i, std::size_t j, double) { return executeDeploy(*operations[i], *targets[j]); });
}

unsigned int DeployAgent::getMaxTargetCount() const {
    return static_cast<unsigned int>(world.getTerritoryManager().getItems().size());
}

} // namespace tarsune::world::ai
