#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Sends military units against the enemy's weakest reachable targets.
class AttackAgent : public Agent {
public:
    explicit AttackAgent(AI& ai);
    ~AttackAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
