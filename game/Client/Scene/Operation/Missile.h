#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a missile flying to its target.
class Missile : public Operation {
public:
    Missile(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Missile() override;
};

} // namespace tarsune::client::scene::operation
