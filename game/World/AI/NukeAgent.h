#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Deploys destructive operations on the territories where they hurt an enemy most.
class NukeAgent : public Agent {
public:
    explicit NukeAgent(AI& ai);
    ~NukeAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
