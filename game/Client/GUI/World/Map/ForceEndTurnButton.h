#pragma once

#include "engine/GUI/ImageButton.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The small button right of the turn button that ends the turn without waiting; its action arrives with the map panels.
class ForceEndTurnButton : public orvek::gui::ImageButton {
public:
    explicit ForceEndTurnButton(MapHUD& hud);
    ~ForceEndTurnButton() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
