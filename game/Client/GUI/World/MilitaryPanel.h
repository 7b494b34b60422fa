#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The military: every unit of the controlled player, by kind, with a way to
// pick it on the map.
class MilitaryPanel : public orvek::gui::Panel {
public:
    explicit MilitaryPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
