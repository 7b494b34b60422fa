#include "game/Client/GUI/World/Map/ArmyPanel.h"

#include "engine/Core/LanguageManager.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

ArmyPanel::ArmyPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(350.0f, 184.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Army"), nullptr),
      hud(hud) {}

ArmyPanel::~ArmyPanel() = default;

void ArmyPanel::refreshDimension() {}
} // namespace tarsune::client::gui::world::map
