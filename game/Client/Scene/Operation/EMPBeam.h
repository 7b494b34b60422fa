#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// The view of an electromagnetic pulse beamed down onto its target.
class EMPBeam : public Operation {
public:
    EMPBeam(const tarsune::world::Operation& operation, WorldScene& scene);
    ~EMPBeam() override;
};

} // namespace tarsune::client::scene::operation
