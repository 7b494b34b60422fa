#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The overview map in the bottom right corner; its picture arrives with the map panels.
class MinimapPanel : public orvek::gui::Panel {
public:
    explicit MinimapPanel(MapHUD& hud);
    ~MinimapPanel() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
