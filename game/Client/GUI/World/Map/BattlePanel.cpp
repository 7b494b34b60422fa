#include "game/Client/GUI/World/Map/BattlePanel.h"

#include "game/Client/GUI/World/Map/MapHUD.h"

namespace tarsune::client::gui::world::map {

BattlePanel::BattlePanel(MapHUD& hud)
    : orvek::gui::Container(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)),
      hud(hud) {}

BattlePanel::~BattlePanel() = default;

} // namespace tarsune::client::gui::world::map
