#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Places the colonists of all the player's cities, treated as one economy:
// first just enough farmers to keep the food balance at a small reserve, then
// workers and miners keeping the mineral balance at the same reserve, until
// only the research keep is left, which becomes scientists. The keep shrinks
// as the "Fight" and "Build" weights grow. Runs first in the pre-pass.
class AllocationAgent : public Agent {
public:
    explicit AllocationAgent(AI& ai);
    ~AllocationAgent() override;

    void process() override;

    // nearest(idle x 0.33 x (1.5 - w)), halves up, with w half the sum of the
    // "Fight" and "Build" weights (0.5 when either is missing); never below 0.
    static unsigned int getResearchKeep(unsigned int idle, double w);
};

} // namespace tarsune::world::ai
