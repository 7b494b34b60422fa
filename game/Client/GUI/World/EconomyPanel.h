#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The economy: the tax rate and a row for every city of the controlled player
// with its colonists and production.
class EconomyPanel : public orvek::gui::Panel {
public:
    explicit EconomyPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
