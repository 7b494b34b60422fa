#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Drops pods of units on distant targets.
class DropAgent : public Agent {
public:
    explicit DropAgent(AI& ai);
    ~DropAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
