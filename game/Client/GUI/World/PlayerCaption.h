#pragma once

namespace orvek::video {
class Text;
}

namespace tarsune::world {
class Player;
}

namespace tarsune::client::gui::world {

// The line that names a player in the diplomacy and dialogue windows: the
// faction's icon and a name in the large style; a player without a faction
// by the name the player chose, shown as written.
class PlayerCaption {
public:
    // Named by the faction.
    static orvek::video::Text ofFaction(const tarsune::world::Player& player);
    // Named by the leader's title and name; by the faction when the leader
    // has none.
    static orvek::video::Text ofLeader(const tarsune::world::Player& player);

private:
    static orvek::video::Text of(const tarsune::world::Player& player, bool leader);
};

} // namespace tarsune::client::gui::world
