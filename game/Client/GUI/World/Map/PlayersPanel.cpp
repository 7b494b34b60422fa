#include "game/Client/GUI/World/Map/PlayersPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

PlayersPanel::PlayersPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(234.0f, 154.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Players"), nullptr),
      hud(hud) {}

PlayersPanel::~PlayersPanel() = default;

} // namespace tarsune::client::gui::world::map
