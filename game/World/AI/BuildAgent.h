#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Chooses and buys the cities' production.
class BuildAgent : public Agent {
public:
    explicit BuildAgent(AI& ai);
    ~BuildAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
