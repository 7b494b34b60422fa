#include "game/Client/GUI/World/Map/MinimapPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

MinimapPanel::MinimapPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(244.0f, 244.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Minimap"), nullptr),
      hud(hud) {}

MinimapPanel::~MinimapPanel() = default;

} // namespace tarsune::client::gui::world::map
