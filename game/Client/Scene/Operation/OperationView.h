#pragma once

#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::operation {

// Keeps one view per world operation, in step with the world's operation messages.
class OperationView : public orvek::core::Messenger {
public:
    explicit OperationView(WorldScene& scene);
    ~OperationView() override;

    void onMessage(const orvek::core::Message& message) override;
    // Null beyond the table or for an empty slot.
    Operation* getOperation(unsigned int id) const { return operations.contains(id); }

private:
    orvek::core::EntityManager<Operation> operations;
    WorldScene& scene;
};

} // namespace tarsune::client::scene::operation
