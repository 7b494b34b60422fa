#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a satellite passing over its target area.
class Satellite : public Operation {
public:
    Satellite(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Satellite() override;
};

} // namespace tarsune::client::scene::operation
