#pragma once

#include "engine/GUI/Container.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The battle preview over the map; it grows up and right from its anchor, within its maximum size. Its contents arrive with the map panels.
class BattlePanel : public orvek::gui::Container {
public:
    explicit BattlePanel(MapHUD& hud);
    ~BattlePanel() override;

    // The bottom left corner the preview grows from.
    void setAnchorPosition(const orvek::core::Vector& position) { anchor = position; }
    const orvek::core::Vector& getAnchorPosition() const { return anchor; }
    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
    orvek::core::Vector anchor;
};

} // namespace tarsune::client::gui::world::map
