#pragma once

#include "game/Client/Scene/EntityViews.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// Keeps one view per world operation, in step with the world's operation messages.
class OperationView : public EntityViews<Operation, tarsune::world::Operation> {
public:
    explicit OperationView(WorldScene& scene);
    ~OperationView() override;

    // Null beyond the table or for an empty slot.
    Operation* getOperation(unsigned int id) const { return getView(id); }
};

} // namespace tarsune::client::scene::operation
