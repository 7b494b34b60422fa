#pragma once

#include "engine/Core/EntityManager.h"
#include "game/World/Operation.h"

namespace tarsune::world {

// The world's table of operations, each in the slot of its ID.
class OperationManager : public orvek::core::EntityManager<Operation> {
public:
    OperationManager();
    ~OperationManager() override;

    const std::vector<Operation*>& getItems() const { return entities; }
};

} // namespace tarsune::world
