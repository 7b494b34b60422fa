/*
 * Walks the operation table to start orders in a partly random sequence and to find deploying
 * operations, skipping empty slots.
 */
#include "game/World/OperationManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Core/Rand.h"
#include "game/World/Player.h"

namespace tarsune::world {

OperationManager::OperationManager() = default;

OperationManager::~OperationManager() = default;

void OperationManager::executeOrders() const {
    std::vector<std::pair<double, Operation*>> keyed;
    for (Operation* operation : entities) {
        if (operation == nullptr) {
            continue;
        }
        double key = orvek::core::getThreadRand()._get(0.0, 1.0);
        const Player* owner = operation->getPlayer();
        if (owner != nullptr && owner->isAIControlled()) {
            // Moves the key below the 0 to 1 range of the others: 0.7 becomes -9.3 and sorts ahead
            // of 0.1. The draw is made before this test, so each operation uses exactly one.
            key -= 10.0;
        }
        keyed.emplace_back(key, operation);
    }
    // Should two keys be equal, table order decides.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) {
        entry.second->executeOrder();
    }
}

bool OperationManager::hasOperationWithStallingState() const {
    return std::any_of(entities.begin(), entities.end(),
                       [](const Operation* operation) { return operation != nullptr && operation->hasStallingState(); });
}

} // namespace tarsune::world
