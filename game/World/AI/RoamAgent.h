#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Lets native creatures wander.
class RoamAgent : public Agent {
public:
    explicit RoamAgent(AI& ai);
    ~RoamAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
