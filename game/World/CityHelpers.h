#pragma once

#include <initializer_list>
#include <utility>

#include "engine/Core/Packet.h"
#include "game/World/Player.h"

// Helpers that the files of the city share.

namespace tarsune::world {

// Whether the city's owner is a native player; a city without an owner is not.
inline bool isNativeOwner(const Player* player) {
    return player != nullptr && player->isNative();
}

// The data packet of an event: each value in its byte width.
inline orvek::core::Packet eventData(std::initializer_list<std::pair<unsigned int, unsigned int>> values) {
    orvek::core::Packet data;
    for (const auto& [value, width] : values) {
        data.encode(value, width);
    }
    return data;
}

} // namespace tarsune::world
