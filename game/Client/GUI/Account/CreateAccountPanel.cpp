/*
 * Shows the form for a new account and carries it through a request to the account service. Each
 * text edit and each showing of the panel runs refreshStatus, which puts the verdict of validate
 * in the status line and switches OK to match. Pressing OK sends the request through online and
 * raises the status pane; communicate later takes the reply and hands the result to the message
 * panel. The web communicator behind online comes from the network object, as the login panel's
 * does, so old replies are cleared on showing and each reply is checked for its ID.
 */
#include "game/Client/GUI/Account/CreateAccountPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/RegEx.h"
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
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/RegEx.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::video::Text;

} // namespace

// Builds the children from top to bottom and starts hidden. Each child is moved into the panel,
// which then owns it; the members are plain pointers for later access. onMessage and refreshStatus
// use them without null checks, so all of them must be set before the panel starts to receive
// messages.
CreateAccountPanel::CreateAccountPanel(MenuHUD& menuHUD)
    : orvek::gui::Panel(menuHUD.getGUI(), Vector(0.0f, 0.0f), Vector(420.0f, 262.0f),
                        DialogParts::text(menuHUD, "GUI/CreateAccount"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr), cancelButton(nullptr), confirmPasswordField(nullptr), emailField(nullptr),
      nameField(nullptr), okButton(nullptr), passwordField(nullptr), promptLabel(nullptr),
      statusLabel(nullptr), online(menuHUD.getGUI().getNetwork()->getWebCommunicator()), loginPanel(nullptr) {
    setVisible(false, false);
    setBlendFactor(0.0);
    online.setBaseURL(getCore()->getConfigManager()->get("AccountService"));
    // The cast through unsigned int drops a fraction of the width: 399.6 becomes 399.
    const float width = static_cast<float>(static_cast<unsigned int>(getContent().getDimension().getX()));

    auto ownedPromptLabel = getFactory().createLabel(Text(""));
    promptLabel = ownedPromptLabel.get();
    promptLabel->setAutoSize(false);
    promptLabel->setDimension(Vector(width, 20.0f));
    promptLabel->setWordCut(true);
    promptLabel->setAlignment(orvek::core::Alignment::CENTER);
    promptLabel->setCaption(Text(DialogParts::text(*this, "GUI/CreateAccountPrompt")), true);
    addChild(std::move(ownedPromptLabel));

    // One table drives both loops below, so its order is the order on screen and the tab order.
    // The field entry is the address of the member that receives the finished row, through which
    // the second loop finds the box after it has been moved away.
    struct Row {
        const char* key;
        bool masked;
        const boost::regex* pattern;
        LabeledComponent<orvek::gui::TextBox>** field;
    };
    const Row rows[] = {
        {"GUI/Name", false, &tarsune::core::RegEx::ACCOUNT_NAME, &nameField},
        {"GUI/Password", true, &tarsune::core::RegEx::ACCOUNT_PASSWORD, &passwordField},
        {"GUI/ConfirmPassword", true, &tarsune::core::RegEx::ACCOUNT_PASSWORD, &confirmPasswordField},
        {"GUI/Email", false, nullptr, &emailField},
    };
    for (const Row& row : rows) {
        std::unique_ptr<orvek::gui::TextBox> box = getFactory().createTextBox();
        box->setMasked(row.masked);
        // The e-mail row has no pattern, so its text is judged by validate alone.
        if (row.pattern != nullptr) {
            box->setMatchRegEx(*row.pattern);
        }
        *row.field =
            addChild(std::make_unique<LabeledComponent<orvek::gui::TextBox>>(getGUI(), row.key, std::move(box), width));
    }

    auto ownedStatusLabel = getFactory().createLabel(Text(""));
    statusLabel = ownedStatusLabel.get();
    statusLabel->setAutoSize(false);
    statusLabel->setDimension(Vector(width, 20.0f));
    statusLabel->setWordCut(true);
    statusLabel->setAlignment(orvek::core::Alignment::CENTER_RIGHT);
    addChild(std::move(ownedStatusLabel));

    addButtonBar();
    // The bar took its width after the layout placed it.
    getContent().reposition();
    // A second pass, because an edit leads to refreshStatus, which needs all four boxes, the
    // status label and the OK button to exist.
    for (const Row& row : rows) {
        tabGroup.add((*row.field)->getComponent());
        (*row.field)->getComponent()->addReceiver(this);
    }
    addReceiver(this);
}

CreateAccountPanel::~CreateAccountPanel() = default;

void CreateAccountPanel::addButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    okButton = DialogParts::addButton(*this, *buttonBar, "GUI/OK", true);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
}

tarsune::client::gui::GUI& CreateAccountPanel::getClientGUI() const {
    return static_cast<tarsune::client::gui::GUI&>(const_cast<CreateAccountPanel*>(this)->getGUI());
}

// Does not refresh the verdict itself: the login panel calls it before showing this panel, and the
// SHOWN message then judges the new values.
void CreateAccountPanel::set(const std::string& name, const std::string& password) {
    getNameBox()->setCaption(Text::fromPlainText(name));
    getPasswordBox()->setCaption(Text::fromPlainText(password));
    getConfirmPasswordBox()->setCaption(Text(""));
    getEmailBox()->setCaption(Text(""));
}

// The checks run in this order and the first failure decides. With MIN_LENGTH 4, the name "Ann"
// gives NameTooShort whatever else is wrong; "Anna" with "abcd" and "abce" passes both length
// checks and gives PasswordsDoNotMatch before the e-mail is looked at. Lengths are counted in
// bytes.
std::string CreateAccountPanel::validate(const std::string& name, const std::string& password,
                                         const std::string& confirmation, const std::string& email) {
    if (name.size() < MIN_LENGTH) {
        return "Messages/NameTooShort";
    }
    if (password.size() < MIN_LENGTH) {
        return "Messages/PasswordTooShort";
    }
    if (confirmation != password) {
        return "Messages/PasswordsDoNotMatch";
    }
    if (!orvek::core::RegEx::match(email, orvek::core::RegEx::EMAIL)) {
        return "Messages/InvalidEmail";
    }
    return "Messages/EverythingOK";
}

// The key is both the message and the verdict: OK depends on it being equal to the string validate
// returns at its end, so the two must be changed together.
void CreateAccountPanel::refreshStatus() {
    const std::string key = validate(getNameBox()->getCaption(), getPasswordBox()->getCaption(),
                                     getConfirmPasswordBox()->getCaption(), getEmailBox()->getCaption());
    const bool valid = key == "Messages/EverythingOK";
    statusLabel->setCaption(Text(DialogParts::text(*this, key)), true);
    statusLabel->setStringStyle(valid ? "<style color='Green'/>" : "<style color='Red'/>");
    okButton->setEnabled(valid);
}

// Takes replies until an empty one, which converts to false, ends the loop. A reply with another
// request ID is dropped.
void CreateAccountPanel::communicate() {
    tarsune::client::gui::GUI& clientGUI = getClientGUI();
    while (tarsune::network::Online::Response response = online.getResponse()) {
        if (!(response == REQUEST_ID)) {
            continue;
        }
        std::string title, message;
        orvek::gui::Panel* returnTo = this;
        // Value 0 means success. Other replies get their words from the login panel's
        // describeFailure, so both panels explain a failure alike.
        if (response.getValue() == 0) {
            title = DialogParts::text(*this, "Messages/Info");
            message = DialogParts::text(*this, "Messages/AccountCreated");
            returnTo = loginPanel;
        } else {
            LoginPanel::describeFailure(*getCore()->getLanguageManager(), response, title, message);
        }
        // The waiting notice and the form make way for the message. After a failure the form's
        // next SHOWN runs refreshStatus, which switches OK, turned off by the press, on again.
        clientGUI.getStatusPane()->setVisible(false, true);
        setVisible(false, true);
        clientGUI.getMessagePanel()->show(title, message, returnTo);
    }
}

void CreateAccountPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    tarsune::client::gui::GUI& clientGUI = getClientGUI();
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == this) {
        if (message == MessageType::SHOWN) {
            refreshStatus();
            // A reply left from an earlier request could carry the same ID, so the queue is
            // emptied before this panel becomes the communicator.
            getNetwork()->getWebCommunicator().clearResponses();
            clientGUI.setCommunicator(this);
        }
    } else if (sender == cancelButton) {
        if (message == MessageType::ACTIVATED && isVisible()) {
            clientGUI.getStatusPane()->setVisible(false, true);
            setVisible(false, true);
            if (loginPanel != nullptr) {
                loginPanel->setVisible(true, true);
            }
        }
    } else if (sender == okButton) {
        if (message == MessageType::ACTIVATED && okButton->isEnabled()) {
            // Switched off before the request goes out, so that a second press fails the test
            // above and does not ask for the account twice.
            okButton->setEnabled(false);
            online.createAccount(getNameBox()->getCaption(), getPasswordBox()->getCaption(), getEmailBox()->getCaption());
            StatusPane& statusPane = *clientGUI.getStatusPane();
            statusPane.getLabel()->setCaption(Text(DialogParts::text(*this, "Messages/CreatingAccount")), true);
            statusPane.setVisible(true, true);
        }
    } else if (sender == getNameBox() || sender == getPasswordBox() || sender == getConfirmPasswordBox() ||
               sender == getEmailBox()) {
        if (message == MessageType::TEXT_EDITED) {
            refreshStatus();
        }
    }
}

} // namespace tarsune::client::gui::menu
