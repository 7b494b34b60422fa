#pragma once

#include "game/Client/GUI/Screen.h"

namespace orvek::gui {
class Image;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The front end before, between and after games: a background, the title
// logo and on top the menu HUD with its panels. Created hidden; it fades in
// and out over one second.
class MenuScreen : public tarsune::client::gui::Screen {
public:
    MenuScreen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~MenuScreen() override;

    // Builds the background, the logo and the HUD; called by the constructor only.
    void create();
    using tarsune::client::gui::Screen::align;
    void align() override;
    void toggleHUDVisible(bool fade) override;

    MenuHUD* getHUD() const { return hud; }
    orvek::gui::Image* getBackground() const { return background; }
    orvek::gui::Image* getTitleLogo() const { return titleLogo; }

private:
    orvek::gui::Image* background;
    orvek::gui::Image* titleLogo;
    MenuHUD* hud;
};

} // namespace tarsune::client::gui::menu
