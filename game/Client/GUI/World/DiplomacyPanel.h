#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The diplomacy contacts: one row for every player the controlled player has
// met, with its relation and a way into a dialogue.
class DiplomacyPanel : public orvek::gui::Panel {
public:
    explicit DiplomacyPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
