#include "game/Client/GUI/World/Map/OperationsPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

OperationsPanel::OperationsPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(350.0f, 184.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Operations"), nullptr),
      hud(hud) {
    // Shown by its list once the player has operations waiting for a target.
    setVisible(false, false);
}

OperationsPanel::~OperationsPanel() = default;

} // namespace tarsune::client::gui::world::map
