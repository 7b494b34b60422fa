#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of a bombardment striking its target territory.
class Bombardment : public Operation {
public:
    Bombardment(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Bombardment() override;
};

} // namespace tarsune::client::scene::operation
