#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The players met so far, in the top right corner; its rows arrive with the map panels.
class PlayersPanel : public orvek::gui::Panel {
public:
    explicit PlayersPanel(MapHUD& hud);
    ~PlayersPanel() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
