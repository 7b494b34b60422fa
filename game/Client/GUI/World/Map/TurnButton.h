#pragma once

#include "engine/GUI/Button.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The end-turn button below the events list; its states arrive with the map panels.
class TurnButton : public orvek::gui::Button {
public:
    explicit TurnButton(MapHUD& hud);
    ~TurnButton() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
