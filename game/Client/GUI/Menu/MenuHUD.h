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
    // Leaves the running game through the status pane, hides the main menu
    // panel and shows the message dialog with the caption's text and the
    // message's text ("Messages/Unknown" for a message key without text);
    // closing the dialog shows the main menu panel again.
    void showMessage(const std::string& captionKey, const std::string& messageKey);
    // Logs the caption's text, ": " and the message's text (with the same
    // fallback) and shows nothing.
    void logMessage(const std::string& captionKey, const std::string& messageKey);

    GameLobbyPanel* getGameLobbyPanel() const { return gameLobbyPanel; }
    MenuPanel* getMenuPanel() const { return menuPanel; }
    NewGamePanel* getNewGamePanel() const { return newGamePanel; }
    MenuScreen& getScreen() const { return screen; }
    orvek::gui::Label* getVersionLabel() const { return versionLabel; }

private:
    // The key's text; the text of "Messages/Unknown" when the table has none.
    std::string text(const std::string& key) const;

    GameLobbyPanel* gameLobbyPanel;
    MenuPanel* menuPanel;
    NewGamePanel* newGamePanel;
    MenuScreen& screen;
    orvek::gui::Label* versionLabel;
};

} // namespace tarsune::client::gui::menu
