#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The units standing on one territory, listed for picking; its list arrives with the map panels.
class ArmyPanel : public orvek::gui::Panel {
public:
    explicit ArmyPanel(MapHUD& hud);
    ~ArmyPanel() override;

    // Fits the panel to its rows; until the rows exist it keeps its size.
    void refreshDimension();
    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
