#include "game/Client/GUI/Menu/GameLobbyPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/Surface.h"
#include "game/Client/GUI/Menu/MenuHUD.h"

namespace tarsune::client::gui::menu {

GameLobbyPanel::GameLobbyPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f), "",
                        new orvek::gui::FlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud),
      multiplayer(false) {
    setVisible(false, false);
    // Without its widgets the panel shows no empty frame.
    getBackgroundSurface()->setVisible(false, false);
}

GameLobbyPanel::~GameLobbyPanel() = default;

} // namespace tarsune::client::gui::menu
