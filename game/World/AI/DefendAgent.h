#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Keeps the player's cities and territories guarded against the threat around them.
class DefendAgent : public Agent {
public:
    explicit DefendAgent(AI& ai);
    ~DefendAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
