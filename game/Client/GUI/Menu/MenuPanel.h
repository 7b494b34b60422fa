#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::menu {

class MenuHUD;

// The main menu panel: the first panel of the front end, which leads into a new game, a saved game, a multiplayer game, the settings and out of the game. Its buttons come with the front end's panels.
class MenuPanel : public orvek::gui::Panel {
public:
    explicit MenuPanel(MenuHUD& hud);
    ~MenuPanel() override;

    MenuHUD& getHUD() const { return hud; }

private:
    MenuHUD& hud;
};

} // namespace tarsune::client::gui::menu
