#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::world {
class Player;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// A dialogue with another player: the leader's clip, the text of the exchange
// and the answers the player may give.
class DialoguePanel : public orvek::gui::Panel {
public:
    explicit DialoguePanel(WorldHUD& hud);

    // Starts a dialogue with the player, opened with a greeting when asked.
    void startDialogue(tarsune::world::Player& player, bool greeting);
};

} // namespace tarsune::client::gui::world
