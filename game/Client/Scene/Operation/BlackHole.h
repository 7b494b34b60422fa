#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a black hole that swallows its target area.
class BlackHole : public Operation {
public:
    BlackHole(const tarsune::world::Operation& operation, WorldScene& scene);
    ~BlackHole() override;
};

} // namespace tarsune::client::scene::operation
