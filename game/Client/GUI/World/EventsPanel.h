#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// Every event of the game so far, newest first, a heading line per turn.
class EventsPanel : public orvek::gui::Panel {
public:
    explicit EventsPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
