#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of growth spreading over its target area.
class Growth : public Operation {
public:
    Growth(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Growth() override;
};

} // namespace tarsune::client::scene::operation
