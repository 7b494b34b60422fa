#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The refit dialog of a selected unit; its choices arrive with the map panels.
class RefitPanel : public orvek::gui::Panel {
public:
    explicit RefitPanel(MapHUD& hud);
    ~RefitPanel() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
