/*
 * Asks for the account name and password, logs in through the account service and leads on to
 * other panels. The boxes are filled from the settings and their changes go back there, the
 * password in protected form; hiding the panel saves the settings. login sends the request and
 * raises the status pane, and communicate takes the reply: success opens the next panel, failure
 * shows a message worded by describeFailure. The panels for new accounts, direct connection and
 * the game browser start out null and are checked before use.
 */
#include "game/Client/GUI/Account/LoginPanel.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/Network.h"
#include "engine/Network/WebCommunicator.h"
#include "engine/Video/Text.h"
#include "game/Client/Core/PasswordProtection.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/RegEx.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::video::Text;
using tarsune::client::core::PasswordProtection;

// The column owns the button; the returned pointer is what onMessage compares with the sender.
// Presses are sent to the panel, not to the column. The height of 20 is counted in the column's
// height in the constructor, so the two must change together.
orvek::gui::Button* addWideButton(orvek::gui::Panel& panel, orvek::gui::LayoutContainer& column,
                                  const std::string& key) {
    auto ownedButton = panel.getFactory().createButton();
    orvek::gui::Button* button = ownedButton.get();
    button->setDimension(Vector(180.0f, 20.0f));
    button->setCaption(Text(DialogParts::text(panel, key)));
    column.addChild(std::move(ownedButton));
    button->addReceiver(&panel);
    return button;
}

} // namespace

// Fills the boxes from the settings before the panel becomes their receiver near the end, so that
// filling them is not handled as a change by the player and written back.
LoginPanel::LoginPanel(MenuHUD& menuHUD)
    : orvek::gui::Panel(menuHUD.getGUI(), Vector(0.0f, 0.0f), Vector(380.0f, 236.0f), DialogParts::text(menuHUD, "GUI/Login"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr), cancelButton(nullptr), createAccountButton(nullptr), directConnectButton(nullptr),
      loginButton(nullptr), promptLabel(nullptr), menuHUD(menuHUD), nameField(nullptr), passwordField(nullptr),
      resetPasswordButton(nullptr), online(menuHUD.getGUI().getNetwork()->getWebCommunicator()),
      createAccountPanel(nullptr), directConnectPanel(nullptr), gameBrowserPanel(nullptr) {
    setVisible(false, false);
    setBlendFactor(0.0);
    orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    online.setBaseURL(settings.get("AccountService"));
    const float width = getContent().getDimension().getX();

    auto ownedPromptLabel = getFactory().createLabel(Text(""));
    promptLabel = ownedPromptLabel.get();
    promptLabel->setAutoSize(false);
    promptLabel->setDimension(Vector(width, 20.0f));
    promptLabel->setWordCut(true);
    promptLabel->setAlignment(orvek::core::Alignment::CENTER);
    promptLabel->setCaption(Text(DialogParts::text(*this, "GUI/LoginPrompt")), true);
    addChild(std::move(ownedPromptLabel));

    std::unique_ptr<orvek::gui::TextBox> nameBox = getFactory().createTextBox();
    nameBox->setMatchRegEx(tarsune::core::RegEx::ACCOUNT_NAME);
    nameBox->setCaption(Text::fromPlainText(settings.get("AccountName")));
    nameField = addChild(
        std::make_unique<LabeledComponent<orvek::gui::TextBox>>(getGUI(), "GUI/Name", std::move(nameBox), width));

    std::unique_ptr<orvek::gui::TextBox> passwordBox = getFactory().createTextBox();
    passwordBox->setMasked(true);
    passwordBox->setMatchRegEx(tarsune::core::RegEx::ACCOUNT_PASSWORD);
    std::string password;
    const std::string stored = settings.get("AccountPassword");
    // The clear password goes into its own variable for the box, while stored keeps the form found
    // in the settings, which the test below needs.
    PasswordProtection::unprotect(stored, password);
    if (!stored.empty() && !PasswordProtection::isProtected(stored)) {
        // A plain value of an earlier settings file: kept from now on only
        // in its protected form.
        try {
            // protect runs before set, so when it throws, the setting keeps its old value and the
            // panel is still built.
            settings.set("AccountPassword", PasswordProtection::protect(stored));
        } catch (const std::exception& error) {
            ORVEK_WARNING(error.what());
        }
    }
    passwordBox->setCaption(Text::fromPlainText(password));
    passwordField = addChild(std::make_unique<LabeledComponent<orvek::gui::TextBox>>(getGUI(), "GUI/Password",
                                                                                     std::move(passwordBox), width));

    // The three ways elsewhere, one above the other in a column as wide as
    // the content, so that the button bar comes below them.
    auto ownedColumn = getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::TOP_CENTER, orvek::gui::Layout::GAP_DEFAULT));
    orvek::gui::LayoutContainer* column = ownedColumn.get();
    // Room for three buttons of height 20 and the two gaps between them: with a gap of 5, for
    // example, 60 + 10 = 70. Another button needs one more of each here, or the button bar below
    // no longer clears the column.
    column->setDimension(Vector(width, 3.0f * 20.0f + 2.0f * orvek::gui::Layout::GAP_DEFAULT.getY()));
    addChild(std::move(ownedColumn));
    createAccountButton = addWideButton(*this, *column, "GUI/CreateAccount");
    resetPasswordButton = addWideButton(*this, *column, "GUI/ResetPassword");
    resetPasswordButton->setHint(Text(DialogParts::text(*this, "GUI/OpenWebsite")), true);
    directConnectButton = addWideButton(*this, *column, "GUI/DirectConnect");
    addButtonBar();

    // The bar took its width after the layout placed it.
    getContent().reposition();
    tabGroup.add(nameField->getComponent());
    tabGroup.add(passwordField->getComponent());
    nameField->getComponent()->addReceiver(this);
    passwordField->getComponent()->addReceiver(this);
    // Only from here does the panel receive its own messages, so hiding it at the top of the
    // constructor does not cause the settings to be saved.
    addReceiver(this);
}

LoginPanel::~LoginPanel() = default;

void LoginPanel::addButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    loginButton = DialogParts::addButton(*this, *buttonBar, "GUI/Login", true);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
}

// The downcast is unchecked and relies on the panel having been built with the client's GUI. The
// const_cast lets this const method call getGUI on a non-const panel.
tarsune::client::gui::GUI& LoginPanel::getClientGUI() const {
    return static_cast<tarsune::client::gui::GUI&>(const_cast<LoginPanel*>(this)->getGUI());
}

std::string LoginPanel::getName() const { return nameField->getComponent()->getCaption(); }

std::string LoginPanel::getPassword() const { return passwordField->getComponent()->getCaption(); }

// Only emptiness counts here; unlike the panel for new accounts, this one sets no minimum length
// and leaves the verdict to the service.
void LoginPanel::refreshStatus() { loginButton->setEnabled(!getName().empty() && !getPassword().empty()); }

// Static and free of panel state, so that the panel for new accounts can call it too. Callers
// handle value 0 first: passed in here, a success would be worded as error "0".
void LoginPanel::describeFailure(const orvek::core::LanguageManager& language,
                                 const tarsune::network::Online::Response& response, std::string& title,
                                 std::string& message) {
    // Tested before the value is looked at, so an oversized reply gets its own message whatever
    // value it carries.
    if (response.isTooLarge()) {
        title = language.get("Messages/NetworkError");
        message = language.get("Messages/AccountServiceReplyTooLarge");
        return;
    }
    const int code = response.getValue();
    if (code == -1) {
        title = language.get("Messages/NetworkError");
        message = language.get("Messages/AccountServiceUnreachable");
        return;
    }
    title = language.get("Messages/Error");
    // The number is shown even when the language has no text for it: code 7 gives "7", or "7: "
    // and the text when Messages/OnlineError7 exists.
    message = orvek::core::toString(code);
    if (const std::string* explanation = language.contains("Messages/OnlineError" + orvek::core::toString(code))) {
        message += ": " + *explanation;
    }
}

// The button goes off before the request is sent, so that a second press does not send another. It
// comes back through refreshStatus, on the next edit or when the panel is shown again after a
// failure.
void LoginPanel::login() {
    loginButton->setEnabled(false);
    StatusPane& statusPane = *getClientGUI().getStatusPane();
    statusPane.setPlayerName(getName());
    online.login(getName(), getPassword());
    statusPane.getLabel()->setCaption(Text(DialogParts::text(*this, "Messages/Authenticating")), true);
    statusPane.setVisible(true, true);
}

// Without RememberAccountPassword the setting is left as it is. A failure to protect the password
// is only a warning, since login reads the box and not the setting.
void LoginPanel::storePassword() {
    orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    if (!settings.getBool("RememberAccountPassword")) {
        return;
    }
    try {
        settings.set("AccountPassword", PasswordProtection::protect(getPassword()));
    } catch (const std::exception& error) {
        ORVEK_WARNING(error.what());
    }
}

// Handles the replies to login and drops those with another request ID.
void LoginPanel::communicate() {
    tarsune::client::gui::GUI& clientGUI = getClientGUI();
    while (tarsune::network::Online::Response response = online.getResponse()) {
        if (!(response == REQUEST_ID)) {
            continue;
        }
        clientGUI.getStatusPane()->setVisible(false, true);
        // Done for success and failure alike. Hiding sends HIDDEN, on which onMessage saves the
        // settings.
        setVisible(false, true);
        if (response.getValue() == 0) {
            // The ways on in order of preference: the game browser, then direct connect, then the
            // menu. The browser also becomes the communicator, so that it takes the replies from
            // then on.
            if (gameBrowserPanel != nullptr) {
                gameBrowserPanel->setVisible(true, true);
                clientGUI.setCommunicator(gameBrowserPanel);
            } else if (directConnectPanel != nullptr) {
                // Without a game browser, direct connect is the way on.
                directConnectPanel->setVisible(true, true);
            } else {
                menuHUD.getMenuPanel()->setVisible(true, true);
            }
            // Leaves the loop at once, so replies still queued are not consumed here after another
            // panel has taken over.
            return;
        }
        std::string title, message;
        describeFailure(*getCore()->getLanguageManager(), response, title, message);
        // Passes this panel as the one to return to; its fields keep their text for another try.
        clientGUI.getMessagePanel()->show(title, message, this);
    }
}

void LoginPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    tarsune::client::gui::GUI& clientGUI = getClientGUI();
    const orvek::core::Messenger* sender = message.getSender();
    const bool activated = message == MessageType::ACTIVATED;
    if (sender == this) {
        // The ways out of the panel handled here all hide it, so this one place saves a changed
        // name or password whichever way the player leaves.
        if (message == MessageType::HIDDEN) {
            tarsune::client::gui::GUI::saveSettings(clientGUI);
        } else if (message == MessageType::SHOWN) {
            refreshStatus();
            // Replies from before this showing are discarded, so that an old login result is not
            // taken for the answer to a new attempt.
            getNetwork()->getWebCommunicator().clearResponses();
            clientGUI.setCommunicator(this);
        }
    } else if (sender == cancelButton) {
        // A press that arrives once the panel is hidden is ignored, so the menu does not appear
        // over the panel that followed.
        if (activated && isVisible()) {
            clientGUI.getStatusPane()->setVisible(false, true);
            setVisible(false, true);
            menuHUD.getMenuPanel()->setVisible(true, true);
        }
    } else if (sender == createAccountButton) {
        if (activated && createAccountPanel != nullptr) {
            setVisible(false, true);
            // Filled before it is shown, because that panel judges its fields when it receives
            // SHOWN.
            createAccountPanel->set(getName(), getPassword());
            createAccountPanel->setVisible(true, true);
            clientGUI.setCommunicator(createAccountPanel);
        }
    } else if (sender == directConnectButton) {
        if (activated && directConnectPanel != nullptr) {
            setVisible(false, true);
            directConnectPanel->setVisible(true, true);
        }
    } else if (sender == loginButton) {
        if (activated && loginButton->isEnabled()) {
            login();
        }
    } else if (sender == nameField->getComponent()) {
        // An edit only updates the login button; the setting is written on VALUE_CHANGED. The
        // password box below works the same way.
        if (message == MessageType::TEXT_EDITED) {
            refreshStatus();
        } else if (message == MessageType::VALUE_CHANGED) {
            getCore()->getConfigManager()->set("AccountName", getName());
        }
    } else if (sender == passwordField->getComponent()) {
        if (message == MessageType::TEXT_EDITED) {
            refreshStatus();
        } else if (message == MessageType::VALUE_CHANGED) {
            storePassword();
        }
    } else if (sender == resetPasswordButton) {
        if (activated) {
            std::string base = online.getBasePath();
            // Cuts the length of SERVICE_PATH off the end to get the address of the site itself:
            // 30 characters with a SERVICE_PATH of 8 leave the first 22. The text is not compared,
            // so the base path must end in SERVICE_PATH.
            base = base.substr(0, base.size() - tarsune::network::Online::SERVICE_PATH.size());
            try {
                // When the page cannot be opened, a warning is logged and the panel stays as it
                // is.
                orvek::core::Process::open(base + "/reset_pass");
            } catch (const std::exception& error) {
                ORVEK_WARNING(error.what());
            }
        }
    }
}

} // namespace tarsune::client::gui::menu
