#include "game/Client/GUI/World/City/BuildingsPanel.h"

#include "engine/Core/LanguageManager.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

BuildingsPanel::BuildingsPanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f),
                        orvek::core::Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 262.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Buildings"), nullptr),
      hud(hud) {}

BuildingsPanel::~BuildingsPanel() = default;

void BuildingsPanel::refresh() {
    ++refreshCount;
}

} // namespace tarsune::client::gui::world::city
