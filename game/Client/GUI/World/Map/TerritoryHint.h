#pragma once

#include "engine/GUI/Container.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The hint of the territory under the mouse; its texts arrive with the map panels.
class TerritoryHint : public orvek::gui::Container {
public:
    explicit TerritoryHint(MapHUD& hud);
    ~TerritoryHint() override;

    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
