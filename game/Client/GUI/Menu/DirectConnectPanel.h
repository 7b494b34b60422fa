#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
class TextBox;
}

namespace tarsune::client::gui {
class GUI;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// Joins a game server by its address and port, without the master server,
// or hosts an unannounced game on this computer. The status pane does the
// work; a port that is not a number up to 65535 is refused here. It opens
// with the address and port of the game last joined, by this panel or the
// game browser, and the name it last joined or hosted with (kept in the
// settings), or with the name the player logs in with. A fresh profile has
// no port to offer: the box is empty then, never "0".
class DirectConnectPanel : public orvek::gui::Panel {
public:
    // The settings that keep what Connect and Host last used.
    static const std::string HOST_SETTING;
    static const std::string NAME_SETTING;
    static const std::string PORT_SETTING;

    explicit DirectConnectPanel(MenuHUD& hud);
    ~DirectConnectPanel() override;

    void onMessage(const orvek::core::Message& message) override;
    GUI& getClientGUI() const;

    orvek::gui::TextBox* getHostBox() const { return hostBox; }
    orvek::gui::TextBox* getPortBox() const { return portBox; }
    orvek::gui::TextBox* getPlayerNameBox() const { return playerNameBox; }
    orvek::gui::Button* getConnectButton() const { return connectButton; }
    orvek::gui::Button* getHostButton() const { return hostButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }

    // The port a text names: empty gives 0; false for a text that is not
    // all digits or names a number above 65535.
    static bool readPort(const std::string& text, unsigned short& port);
    // The game the player joins, by this panel or the game browser: kept in
    // the settings at once (the file written now, not at the next change of
    // a setting), so that the panel opens with it next time, also after a
    // crash.
    static void rememberGame(GUI& gui, const std::string& host, unsigned short port);

private:
    void createButtonBar();
    // A caption and a text box side by side, as wide as the content.
    orvek::gui::TextBox* addRow(const std::string& key);
    void setBusy(bool busy);
    void fillFromSettings();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    orvek::gui::Button* connectButton;
    orvek::gui::TextBox* hostBox;
    orvek::gui::Button* hostButton;
    MenuHUD& hud;
    orvek::gui::TextBox* playerNameBox;
    orvek::gui::TextBox* portBox;
};

} // namespace tarsune::client::gui::menu
