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

class MenuHUD;

// Registers a new account with the online account service: name, password
// twice and e-mail address, checked on every edit with the verdict in one
// coloured line; OK is enabled only while all four are valid. Success leads
// to the login panel, a failure back here with the fields kept.
class CreateAccountPanel : public orvek::gui::Panel {
public:
    static constexpr unsigned int REQUEST_ID = tarsune::network::Online::CREATE_ACCOUNT;
    static constexpr std::size_t MIN_LENGTH = 4;

    explicit CreateAccountPanel(MenuHUD& menuHUD);
    ~CreateAccountPanel() override;

    void communicate() override;
    void onMessage(const orvek::core::Message& message) override;
    // Name and password from the login panel; confirmation and e-mail empty.
    void set(const std::string& name, const std::string& password);
    void refreshStatus();
    // The language key of the first failing check, "Messages/EverythingOK"
    // when none fails.
    static std::string validate(const std::string& name, const std::string& password, const std::string& confirmation,
                                const std::string& email);

    tarsune::client::gui::GUI& getClientGUI() const;
    tarsune::network::Online& getOnline() { return online; }
    void setLoginPanel(orvek::gui::Panel* panel) { loginPanel = panel; }

    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::Label* getStatusLabel() const { return statusLabel; }
    orvek::gui::TextBox* getNameBox() const { return nameField->getComponent(); }
    orvek::gui::TextBox* getPasswordBox() const { return passwordField->getComponent(); }
    orvek::gui::TextBox* getConfirmPasswordBox() const { return confirmPasswordField->getComponent(); }
    orvek::gui::TextBox* getEmailBox() const { return emailField->getComponent(); }

private:
    void addButtonBar();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    LabeledComponent<orvek::gui::TextBox>* confirmPasswordField;
    LabeledComponent<orvek::gui::TextBox>* emailField;
    LabeledComponent<orvek::gui::TextBox>* nameField;
    orvek::gui::Button* okButton;
    LabeledComponent<orvek::gui::TextBox>* passwordField;
    orvek::gui::Label* promptLabel;
    orvek::gui::Label* statusLabel;
    orvek::gui::TabGroup tabGroup;
    tarsune::network::Online online;
    orvek::gui::Panel* loginPanel;
};

} // namespace tarsune::client::gui::menu
