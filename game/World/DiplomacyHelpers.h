#pragma once

#include "game/World/Player.h"

// What the files of the diplomacy share.

namespace tarsune::world {

inline unsigned int idOf(const Player& player) {
    return player.getID();
}

} // namespace tarsune::world
