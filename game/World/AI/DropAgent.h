#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::world::ai {

// Uses the player's ready drop pods on the units farthest from their
// targets: each pod lets one unit at least eight tiles away land from orbit.
class DropAgent : public Agent {
public:
    // The tiles from which dropping beats walking.
    static constexpr unsigned int MIN_DROP_DISTANCE = 8;

    explicit DropAgent(AI& ai);
    ~DropAgent() override;

    void process() override;

    // The first unit's target lies fewer tiles away than the second's.
    static bool compareUnits(const Unit* a, const Unit* b);
};

} // namespace tarsune::world::ai
