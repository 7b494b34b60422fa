#pragma once

#include "engine/Core/EntityManager.h"
#include "game/World/Operation.h"

namespace tarsune::world {

// The world's table of operations, each in the slot of its ID, with the two
// steps the turn engine takes over all of them. Runs on the world's thread.
class OperationManager : public orvek::core::EntityManager<Operation> {
public:
    OperationManager();
    ~OperationManager() override;

    const std::vector<Operation*>& getItems() const { return entities; }

    // Gives every operation the chance to start its order: computer players'
    // operations first, each group in an order drawn anew from the calling
    // thread's generator at every call.
    void executeOrders() const;
    // True while at least one operation deploys.
    bool hasOperationWithStallingState() const;
};

} // namespace tarsune::world
