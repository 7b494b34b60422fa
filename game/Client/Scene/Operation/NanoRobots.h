#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a swarm of nano robots over its target.
class NanoRobots : public Operation {
public:
    NanoRobots(const tarsune::world::Operation& operation, WorldScene& scene);
    ~NanoRobots() override;
};

} // namespace tarsune::client::scene::operation
