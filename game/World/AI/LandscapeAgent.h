#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Sends formers, also the automated formers of human players, to improve the cities' territories.
class LandscapeAgent : public Agent {
public:
    explicit LandscapeAgent(AI& ai);
    ~LandscapeAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
