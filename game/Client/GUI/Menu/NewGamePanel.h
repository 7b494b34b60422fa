#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::menu {

class MenuHUD;

// The set-up of a new single-player game, shown while the lobby reads the local server's connection.
class NewGamePanel : public orvek::gui::Panel {
public:
    explicit NewGamePanel(MenuHUD& hud);
    ~NewGamePanel() override;

    MenuHUD& getHUD() const { return hud; }

private:
    MenuHUD& hud;
};

} // namespace tarsune::client::gui::menu
