#pragma once

#include "engine/Core/Packet.h"
#include "game/World/World.h"

namespace tarsune::testing {

// The server's handling of a command's payload from the player with the ID:
// true when it was read, checked and applied; false when it was refused.
template <typename Command>
bool received(tarsune::world::World& world, orvek::core::Packet& payload, unsigned int sender) {
    return !Command().receive(world, payload, sender).has_value();
}

} // namespace tarsune::testing
