#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The player's operations waiting for a target; its list arrives with the map panels.
class OperationsPanel : public orvek::gui::Panel {
public:
    explicit OperationsPanel(MapHUD& hud);
    ~OperationsPanel() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
