#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::menu {

class MenuHUD;

// The game lobby: the players, their factions and the game's parameters
// before the start. The status pane makes it the communicator once the
// conversation with the game server is open; it then reads the server's
// messages.
class GameLobbyPanel : public orvek::gui::Panel {
public:
    explicit GameLobbyPanel(MenuHUD& hud);
    ~GameLobbyPanel() override;

    void setMultiplayer(bool multiplayer) { this->multiplayer = multiplayer; }
    bool isMultiplayer() const { return multiplayer; }
    MenuHUD& getHUD() const { return hud; }

private:
    MenuHUD& hud;
    bool multiplayer;
};

} // namespace tarsune::client::gui::menu
