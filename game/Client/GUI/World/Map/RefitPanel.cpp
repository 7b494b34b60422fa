#include "game/Client/GUI/World/Map/RefitPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

RefitPanel::RefitPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(386.0f, 390.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Refit"), nullptr),
      hud(hud) {}

RefitPanel::~RefitPanel() = default;

} // namespace tarsune::client::gui::world::map
