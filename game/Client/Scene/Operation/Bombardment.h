#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace tarsune::client::scene::operation {

// An orbital bombardment: an explosion on the target as it deploys, shown
// where the local player sees it.
class Bombardment : public Operation {
public:
    Bombardment(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Bombardment() override;

protected:
    void onStateEnter() override;
};

} // namespace tarsune::client::scene::operation
