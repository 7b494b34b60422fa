#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"

#include "game/Client/GUI/World/Map/MapHUD.h"

namespace tarsune::client::gui::world::map {

ForceEndTurnButton::ForceEndTurnButton(MapHUD& hud)
    : orvek::gui::ImageButton(hud.getGUI()),
      hud(hud) {
    setDimension(orvek::gui::ImageButton::getDefaultDimension());
}

ForceEndTurnButton::~ForceEndTurnButton() = default;

} // namespace tarsune::client::gui::world::map
