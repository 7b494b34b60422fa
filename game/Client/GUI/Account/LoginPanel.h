#pragma once

#include <string>

#include "engine/GUI/Panel.h"
#include "engine/GUI/TabGroup.h"
#include "game/Client/GUI/LabeledComponent.h"
#include "game/Network/Online.h"

namespace orvek::gui {
class Button;
class Label;
class LayoutContainer;
class TextBox;
}

namespace tarsune::client::gui {
class GUI;
}

namespace tarsune::client::gui::menu {

class CreateAccountPanel;
class MenuHUD;

// The log-in to the online account service before multiplayer: name and
// password, Login, and the ways to account creation, the password-reset page
// and direct connect, or back to the main menu. A successful log-in shows the
// game browser (direct connect while there is none). The name is stored in
// the settings; the password only when RememberAccountPassword is on, and
// then protected.
class LoginPanel : public orvek::gui::Panel {
public:
    static constexpr unsigned int REQUEST_ID = tarsune::network::Online::LOGIN;

    explicit LoginPanel(MenuHUD& menuHUD);
    ~LoginPanel() override;

    void communicate() override;
    void onMessage(const orvek::core::Message& message) override;
    void refreshStatus();

    std::string getName() const;
    std::string getPassword() const;
    tarsune::client::gui::GUI& getClientGUI() const;
    tarsune::network::Online& getOnline() { return online; }

    // The panels this one leads to; the menu HUD hands them over once built.
    void setCreateAccountPanel(CreateAccountPanel* panel) { createAccountPanel = panel; }
    void setDirectConnectPanel(orvek::gui::Panel* panel) { directConnectPanel = panel; }
    void setGameBrowserPanel(orvek::gui::Panel* panel) { gameBrowserPanel = panel; }

    orvek::gui::Button* getLoginButton() const { return loginButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::Button* getCreateAccountButton() const { return createAccountButton; }
    orvek::gui::Button* getDirectConnectButton() const { return directConnectButton; }
    orvek::gui::Button* getResetPasswordButton() const { return resetPasswordButton; }
    orvek::gui::TextBox* getNameBox() const { return nameField->getComponent(); }
    orvek::gui::TextBox* getPasswordBox() const { return passwordField->getComponent(); }

    // "Messages/Error"-style title and text of a failed reply: its code, or
    // the network error of a service that did not answer or whose answer
    // was refused as too large.
    static void describeFailure(const orvek::core::LanguageManager& language,
                                const tarsune::network::Online::Response& response, std::string& title,
                                std::string& text);

private:
    void addButtonBar();
    void login();
    void storePassword();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    orvek::gui::Button* createAccountButton;
    orvek::gui::Button* directConnectButton;
    orvek::gui::Button* loginButton;
    orvek::gui::Label* promptLabel;
    MenuHUD& menuHUD;
    LabeledComponent<orvek::gui::TextBox>* nameField;
    LabeledComponent<orvek::gui::TextBox>* passwordField;
    orvek::gui::Button* resetPasswordButton;
    orvek::gui::TabGroup tabGroup;
    tarsune::network::Online online;
    CreateAccountPanel* createAccountPanel;
    orvek::gui::Panel* directConnectPanel;
    orvek::gui::Panel* gameBrowserPanel;
};

} // namespace tarsune::client::gui::menu
