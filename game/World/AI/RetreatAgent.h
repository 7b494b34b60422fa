#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Pulls threatened units, also the automated units of human players, back to safety.
class RetreatAgent : public Agent {
public:
    explicit RetreatAgent(AI& ai);
    ~RetreatAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
