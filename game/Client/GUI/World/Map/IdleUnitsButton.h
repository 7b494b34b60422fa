#pragma once

#include "engine/GUI/ImageButton.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The button left of the minimap that cycles through the idle units. The cycling arrives with the map panels; until then it only keeps the unit the cycle starts from.
class IdleUnitsButton : public orvek::gui::ImageButton {
public:
    explicit IdleUnitsButton(MapHUD& hud);
    ~IdleUnitsButton() override;

    // The selection's first unit (or none); resetCycle starts the cycle anew from it.
    void refresh(tarsune::world::Unit* unit, bool resetCycle);
    tarsune::world::Unit* getCycleStart() const { return cycleStart; }
    MapHUD& getMapHUD() const { return hud; }

private:
    MapHUD& hud;
    tarsune::world::Unit* cycleStart = nullptr;
};

} // namespace tarsune::client::gui::world::map
