#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The turn report: what happened to the controlled player in the turn just
// processed, page by page.
class ReportPanel : public orvek::gui::Panel {
public:
    explicit ReportPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
