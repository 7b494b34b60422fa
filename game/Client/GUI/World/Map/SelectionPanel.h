#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The selected unit's portrait, strings and order buttons; its widgets arrive with the map panels.
class SelectionPanel : public orvek::gui::Panel {
public:
    explicit SelectionPanel(MapHUD& hud);
    ~SelectionPanel() override;

    // Shows the selected unit's current order; there is nothing to show until the order buttons exist.
    void refreshCurrentOrder();
    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
