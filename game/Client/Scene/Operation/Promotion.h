#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a promotion of the units on its target.
class Promotion : public Operation {
public:
    Promotion(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Promotion() override;
};

} // namespace tarsune::client::scene::operation
