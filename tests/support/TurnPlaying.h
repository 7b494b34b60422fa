#pragma once

// One turn as the game server plays it without humans: the turn, then game
// steps until no unit's order or operation holds the next turn up (pods
// land, units arrive).

#include "game/World/OperationManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"

namespace testsupport {

// Game steps until no unit's order or operation holds the next turn up.
inline void settle(tarsune::world::World& world) {
    for (int step = 0; step < 200; ++step) {
        world.update(10000);
        if (!world.getUnitManager().hasUnitWithStallingState() &&
            !world.getOperationManager().hasOperationWithStallingState()) {
            break;
        }
    }
}

inline void playTurn(tarsune::world::World& world) {
    world.process();
    settle(world);
}

} // namespace testsupport
