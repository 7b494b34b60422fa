#pragma once

#include <string>

#include "engine/GUI/Container.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui::menu {

class GameLobbyPanel;
class MenuPanel;
class MenuScreen;
class NewGamePanel;

// The container of the front end's panels over the menu screen, with the
// version label in the lower right corner. The main menu panel is the only
// panel it shows itself.
class MenuHUD : public orvek::gui::Container {
public:
    explicit MenuHUD(MenuScreen& screen);
    ~MenuHUD() override;

    // Takes the screen's dimension, centres the panels and places the label.
    virtual void align();

    GameLobbyPanel* getGameLobbyPanel() const { return gameLobbyPanel; }
    MenuPanel* getMenuPanel() const { return menuPanel; }
    NewGamePanel* getNewGamePanel() const { return newGamePanel; }
    MenuScreen& getScreen() const { return screen; }
    orvek::gui::Label* getVersionLabel() const { return versionLabel; }

private:
    GameLobbyPanel* gameLobbyPanel;
    MenuPanel* menuPanel;
    NewGamePanel* newGamePanel;
    MenuScreen& screen;
    orvek::gui::Label* versionLabel;
};

} // namespace tarsune::client::gui::menu
