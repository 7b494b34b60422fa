#pragma once

#include <cstddef>

#include "engine/Video/Text.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::gui {

// Reads the text of a server announcement: a language key below
// "Messages/" and the texts that fill its placeholders, in order. What the
// server sends is not trusted: a cut packet, a key the language table does
// not hold or fewer arguments than the text has placeholders give the text
// of "Messages/Unknown" (with a warning), never a half-filled text; the
// arguments (a player's name, a chat line) fill the language text as plain
// text, never as markup. The text comes back unparsed. An argument stands
// for a name or a chat line and is cut, with a warning, to a chat line's
// bound; arguments past ARGUMENTS_MAX are left out.
class Announcement {
public:
    Announcement() = delete;

    // More than any of our texts has placeholders.
    static constexpr std::size_t ARGUMENTS_MAX = 16;

    static orvek::video::Text read(const tarsune::world::World& world, orvek::core::Packet& packet);
};

} // namespace tarsune::client::gui
