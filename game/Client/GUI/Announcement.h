#pragma once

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
// text, never as markup. The text comes back unparsed.
class Announcement {
public:
    Announcement() = delete;

    static orvek::video::Text read(const tarsune::world::World& world, orvek::core::Packet& packet);
};

} // namespace tarsune::client::gui
