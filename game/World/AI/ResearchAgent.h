#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Chooses the player's research.
class ResearchAgent : public Agent {
public:
    explicit ResearchAgent(AI& ai);
    ~ResearchAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
