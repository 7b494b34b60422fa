#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Places the cities' colonists on food, workers, miners and scientists.
class AllocationAgent : public Agent {
public:
    explicit AllocationAgent(AI& ai);
    ~AllocationAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
