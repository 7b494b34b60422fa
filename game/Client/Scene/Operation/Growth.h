#pragma once

#include "game/Client/Scene/Operation/RisingSparkles.h"

namespace tarsune::client::scene::operation {

// Growth: green sparkles rising over the target.
class Growth : public RisingSparkles {
public:
    Growth(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Growth() override;
};

} // namespace tarsune::client::scene::operation
