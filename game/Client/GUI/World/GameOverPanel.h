#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The end of a game: who won and how, and the statistics of every player over
// the turns.
class GameOverPanel : public orvek::gui::Panel {
public:
    explicit GameOverPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
