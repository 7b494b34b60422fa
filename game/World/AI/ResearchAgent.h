#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Chooses anew every pre-pass the technology the player researches: the
// researchable one of highest score under the strategy weights, scaled by the
// score modifier (higher tiers a little favoured, long research penalised, a
// small random spread). Among equal values the first in list order wins.
class ResearchAgent : public Agent {
public:
    explicit ResearchAgent(AI& ai);
    ~ResearchAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
