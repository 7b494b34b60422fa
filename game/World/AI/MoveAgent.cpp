/*
 * Ties a unit planner's own scoring and ordering hooks to the shared greedy assignment, passing
 * units and targets by index. Hooks score all pairs before the first order goes out, so
 * executeMove can't change a score within the same call.
 */
#include "game/World/AI/MoveAgent.h"

#include <algorithm>

#include "game/World/AI/Planning.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

MoveAgent::MoveAgent(AI& ai) : Agent(ai) {}

MoveAgent::~MoveAgent() = default;

void MoveAgent::orderMoves(const std::vector<Unit*>& units, const std::vector<Territory*>& targets) {
    assignGreedily(
        units.size(), targets.size(), [&](std::size_t i) { return isCandidate(*units[i]); },
        [&](std::size_t i, std::size_t j) { return evaluateMove(*units[i], *targets[j]); },
        [&](std::size_t i, std::size_t j, double score) {
            const bool full = executeMove(*units[i], *targets[j]);
            // The floor limits only the stored figure: scores of -250 and -120 are both kept as
            // -100, yet -250 was still served first.
            units[i]->setMoveEfficiency(std::max(score, -100.0));
            return full;
        });
}

unsigned int MoveAgent::getMaxTargetCount() const {
    return static_cast<unsigned int>(world.getTerritoryManager().getItems().size());
}

} // namespace tarsune::world::ai
