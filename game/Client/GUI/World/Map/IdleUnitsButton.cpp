#include "game/Client/GUI/World/Map/IdleUnitsButton.h"

#include "game/Client/GUI/World/Map/MapHUD.h"

namespace tarsune::client::gui::world::map {

IdleUnitsButton::IdleUnitsButton(MapHUD& hud)
    : orvek::gui::ImageButton(hud.getGUI()),
      hud(hud) {
    setDimension(orvek::core::Vector(36.0f, 36.0f));
}

IdleUnitsButton::~IdleUnitsButton() = default;

void IdleUnitsButton::refresh(tarsune::world::Unit* unit, bool resetCycle) {
    if (resetCycle || cycleStart == nullptr) {
        cycleStart = unit;
    }
}

} // namespace tarsune::client::gui::world::map
