#include "game/Client/GUI/World/Map/SelectionPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

SelectionPanel::SelectionPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(350.0f, 286.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Selection"), nullptr),
      hud(hud) {}

SelectionPanel::~SelectionPanel() = default;

void SelectionPanel::refreshCurrentOrder() {}
} // namespace tarsune::client::gui::world::map
