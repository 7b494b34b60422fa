#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Sends units into unexplored land.
class ExploreAgent : public Agent {
public:
    explicit ExploreAgent(AI& ai);
    ~ExploreAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
