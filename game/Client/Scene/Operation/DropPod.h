#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a pod that falls onto its target territory: drop pods and colony pods.
class DropPod : public Operation {
public:
    DropPod(const tarsune::world::Operation& operation, WorldScene& scene);
    ~DropPod() override;
};

} // namespace tarsune::client::scene::operation
