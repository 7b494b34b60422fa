#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// A one-time tip hanging below the top bar, pointing at the widget it explains.
class TipPanel : public orvek::gui::Panel {
public:
    explicit TipPanel(WorldHUD& hud);

    // Places the panel below the top bar.
    void align();
};

} // namespace tarsune::client::gui::world
