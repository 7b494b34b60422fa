#pragma once

#include <memory>
#include <string>

#include "engine/GUI/Container.h"

namespace orvek::core {
class Packet;
}
namespace orvek::gui {
class Label;
class Panel;
}
namespace orvek::video {
class Text;
}

namespace tarsune::client::gui {
class SaveLoadPanel;
}

namespace tarsune::client::gui::menu {

class CreditsPanel;
class DirectConnectPanel;
class GameBrowserPanel;
class GameLobbyPanel;
class MenuPanel;
class MenuScreen;
class NewGamePanel;

// The container of the front end's panels over the menu screen, with the
// version label in the lower right corner. The main menu panel is the only
// panel it shows itself. It builds, in this order, the main menu, load-game,
// new-game, lobby, login, create-account, game browser, direct connect,
// settings and credits panels, then the label. A setter replaces the built panel; while a getter
// gives null, the buttons that would open that panel take the next way there
// is or leave the menu as it is.
class MenuHUD : public orvek::gui::Container {
public:
    explicit MenuHUD(MenuScreen& screen);
    ~MenuHUD() override;

    // Takes the screen's dimension, centres the panels and places the label.
    virtual void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    // Leaves the game and opens the message dialog with the title's text
    // and the message's text ("Messages/Unknown" for a key the language
    // table lacks); OK brings the main menu back.
    void showMessage(const std::string& titleKey, const std::string& messageKey);
    // The same with a message that is text already.
    void showText(const std::string& titleKey, const std::string& message);
    // The message as built: our markup, outside texts quoted as plain runs.
    void showText(const std::string& titleKey, const orvek::video::Text& message);
    // Writes the same texts to the info log only.
    void logMessage(const std::string& titleKey, const std::string& messageKey);
    // A SERVER_INFO notice: its key, then, when the server gave one, its
    // reason. Without a reason, a single-player game shows only that
    // something went wrong and logs the key; with one, every game shows the
    // key's text and the reason. Gives the key back. A key that refuses only
    // a saved game (refusesOnlyTheSave) leaves the game when nothing is kept:
    // with kept, the lobby or the running game stays as it was under the
    // notice, which shows the return panel again (none in a running game).
    std::string showServerInfo(orvek::core::Packet& payload, bool multiplayer, bool kept = false,
                               orvek::gui::Panel* returnPanel = nullptr);
    // Whether a SERVER_INFO key refuses the saved game the client sent, and
    // not the client: the connection and the game it plays go on.
    static bool refusesOnlyTheSave(const std::string& key);
    // Leaves the game for the main menu with the notice that the world the
    // server sent cannot be taken, and why.
    void showRefusedWorld(const std::string& reason);
    // The text of the message key, or of "Messages/Unknown" without one.
    std::string messageText(const std::string& messageKey) const;

    orvek::gui::Panel* getCreateAccountPanel() const { return createAccountPanel; }
    CreditsPanel* getCreditsPanel() const { return creditsPanel; }
    DirectConnectPanel* getDirectConnectPanel() const { return directConnectPanel; }
    GameBrowserPanel* getGameBrowserPanel() const { return gameBrowserPanel; }
    GameLobbyPanel* getGameLobbyPanel() const { return gameLobbyPanel; }
    SaveLoadPanel* getLoadGamePanel() const { return loadGamePanel; }
    orvek::gui::Panel* getLoginPanel() const { return loginPanel; }
    MenuPanel* getMenuPanel() const { return menuPanel; }
    NewGamePanel* getNewGamePanel() const { return newGamePanel; }
    MenuScreen& getScreen() const { return screen; }
    orvek::gui::Panel* getSettingsPanel() const { return settingsPanel; }
    orvek::gui::Label* getVersionLabel() const { return versionLabel; }

    // Each adopts the panel as a child (null is ignored), kept hidden until
    // a button opens it, and centres it with the others.
    void setCreateAccountPanel(std::unique_ptr<orvek::gui::Panel> panel);
    void setLoadGamePanel(std::unique_ptr<SaveLoadPanel> panel);
    void setLoginPanel(std::unique_ptr<orvek::gui::Panel> panel);
    void setSettingsPanel(std::unique_ptr<orvek::gui::Panel> panel);

private:
    // The panel added (null is ignored) and placed; the panel.
    template <typename T>
    T* adopt(std::unique_ptr<T> panel) {
        T* adopted = panel.get();
        if (adopted != nullptr) {
            addChild(std::move(panel));
            place(*adopted);
        }
        return adopted;
    }
    // Hidden until a button opens it, centred with the others.
    void place(orvek::gui::Panel& panel);

    orvek::gui::Panel* createAccountPanel;
    CreditsPanel* creditsPanel;
    DirectConnectPanel* directConnectPanel;
    GameBrowserPanel* gameBrowserPanel;
    GameLobbyPanel* gameLobbyPanel;
    SaveLoadPanel* loadGamePanel;
    orvek::gui::Panel* loginPanel;
    MenuPanel* menuPanel;
    NewGamePanel* newGamePanel;
    MenuScreen& screen;
    orvek::gui::Panel* settingsPanel;
    orvek::gui::Label* versionLabel;
};

} // namespace tarsune::client::gui::menu
