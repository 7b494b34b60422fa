#include "game/Client/GUI/World/Map/TerritoryHint.h"

#include "game/Client/GUI/World/Map/MapHUD.h"

namespace tarsune::client::gui::world::map {

TerritoryHint::TerritoryHint(MapHUD& hud)
    : orvek::gui::Container(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)),
      hud(hud) {}

TerritoryHint::~TerritoryHint() = default;

} // namespace tarsune::client::gui::world::map
