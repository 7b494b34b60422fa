#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// The player's strategy weights, refreshed once a turn and read by the allocation, build and research agents.
class StrategyAgent : public Agent {
public:
    explicit StrategyAgent(AI& ai);
    ~StrategyAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
