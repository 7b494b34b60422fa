#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::world::ai {

// Moves every unit that is still idle after the other agents to a random
// reachable place within two tiles, rarely onto land another player
// controls. Natives' creatures wander this way too.
class RoamAgent : public Agent {
public:
    // The key of a place that another player controls is scaled by this.
    static constexpr double FOREIGN_KEY_FACTOR = 0.01;

    explicit RoamAgent(AI& ai);
    ~RoamAgent() override;

    void process() override;
    // Picks a destination for the unit and orders the move; no order when
    // no place fits.
    void process(Unit& unit);
};

} // namespace tarsune::world::ai
