#pragma once

#include <algorithm>

#include "engine/Core/Packet.h"

namespace tarsune::world {

// What the world-state records of units, cities and operations write alike:
// entity IDs, with a fixed value for none, in fields of a fixed width.
class RecordWriter {
public:
    // The one-byte and two-byte fields' value for no entity.
    static constexpr unsigned int NONE_8 = 0xFF;
    static constexpr unsigned int NONE_16 = 0xFFFF;

    // The entity's ID, at most none; none without an entity.
    template <typename T>
    static unsigned int idOf(const T* entity, unsigned int none = static_cast<unsigned int>(-1)) {
        return entity == nullptr ? none : std::min(static_cast<unsigned int>(entity->getID()), none);
    }

    // A 16-bit ID field: an ID that does not fit (the all-bits-set of no
    // entity among them) is written as NONE_16.
    static void write16(orvek::core::Packet& packet, unsigned int id) {
        packet << static_cast<unsigned short>(std::min(id, NONE_16));
    }
};

} // namespace tarsune::world
