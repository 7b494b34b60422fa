#pragma once

#include "game/Client/Scene/Operation/RisingSparkles.h"

namespace tarsune::client::scene::operation {

// Promotion: yellow sparkles rising over the target.
class Promotion : public RisingSparkles {
public:
    Promotion(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Promotion() override;
};

} // namespace tarsune::client::scene::operation
