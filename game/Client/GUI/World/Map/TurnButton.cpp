#include "game/Client/GUI/World/Map/TurnButton.h"

#include "game/Client/GUI/World/Map/MapHUD.h"

namespace tarsune::client::gui::world::map {

TurnButton::TurnButton(MapHUD& hud)
    : orvek::gui::Button(hud.getGUI()),
      hud(hud) {
    setDimension(orvek::core::Vector(207.0f, 36.0f));
}

TurnButton::~TurnButton() = default;

} // namespace tarsune::client::gui::world::map
