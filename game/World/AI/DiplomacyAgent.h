#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Scores the other players, takes diplomatic initiatives and answers offers.
class DiplomacyAgent : public Agent {
public:
    explicit DiplomacyAgent(AI& ai);
    ~DiplomacyAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
