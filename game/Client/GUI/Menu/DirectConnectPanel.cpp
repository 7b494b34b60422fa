/*
 * Joins a game by a typed address and port, or hosts one, and leaves the network work to the
 * status pane. When the panel is shown it claims the return from the status pane, detaches the
 * current communicator and fills its boxes from the settings. Connect checks the port, stores what
 * was typed and then starts the join; Host stores only the name. Both set the panel busy, and
 * Cancel or the next showing ends that state.
 */
#include "game/Client/GUI/Menu/DirectConnectPanel.h"

#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/LabeledComponent.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/RegEx.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

} // namespace

const std::string DirectConnectPanel::HOST_SETTING = "DirectConnectHost";
const std::string DirectConnectPanel::NAME_SETTING = "DirectConnectName";
const std::string DirectConnectPanel::PORT_SETTING = "DirectConnectPort";

DirectConnectPanel::DirectConnectPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(386.0f, 134.0f),
                        hud.getCore()->getLanguageManager()->get("GUI/DirectConnect"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr),
      cancelButton(nullptr),
      connectButton(nullptr),
      hostBox(nullptr),
      hostButton(nullptr),
      hud(hud),
      playerNameBox(nullptr),
      portBox(nullptr) {
    // The three buttons stand on one line.
    const float buttons = 3.0f * orvek::gui::Button::getDefaultDimension().getX() +
                          3.0f * orvek::gui::Layout::GAP_DEFAULT.getX();
    // Widened before the rows are made, because addRow takes its width from the content.
    if (getContent().getDimension().getX() < buttons) {
        setContentDimension(Vector(buttons, getContent().getDimension().getY()));
    }
    hostBox = addRow("GUI/RemoteHost");
    hostBox->setMatchRegEx(tarsune::core::RegEx::HOST);
    // This computer's own address is the starting text; fillFromSettings replaces it only when a
    // host has been stored.
    hostBox->setCaption(orvek::video::Text::fromPlainText("127.0.0.1"));
    portBox = addRow("GUI/RemotePort");
    portBox->setMatchRegEx(tarsune::core::RegEx::PORT);
    // The port a hosted game asks for, unless it leaves the choice to the
    // system (0), which no player can connect to.
    const std::string* port = getCore()->getConfigManager()->contains("ServerPort");
    unsigned short serverPort = 0;
    // The order of the tests matters: the pointer is checked before it is read, and serverPort
    // means something only after readPort has succeeded.
    const bool usable = port != nullptr && readPort(*port, serverPort) && serverPort != 0;
    portBox->setCaption(orvek::video::Text::fromPlainText(usable ? *port : std::string()));
    playerNameBox = addRow("GUI/PlayerName");
    // The skin's title and margins leave less room than three rows and the
    // bar need: the content grows to hold them.
    const float gap = orvek::gui::Layout::GAP_DEFAULT.getY();
    // Three rows with a gap each, one button line and 4 units to spare. The last box's height
    // stands for all three, since addRow makes them alike.
    const float needed = 3.0f * (playerNameBox->getDimension().getY() + gap) +
                         orvek::gui::Button::getDefaultDimension().getY() + 4.0f;
    if (getContent().getDimension().getY() < needed) {
        setContentDimension(Vector(getContent().getDimension().getX(), needed));
    }
    createButtonBar();
    setVisible(false, false);
    setBlendFactor(0.0);
    addReceiver(this);
}

DirectConnectPanel::~DirectConnectPanel() = default;

GUI& DirectConnectPanel::getClientGUI() const { return static_cast<GUI&>(getGUI()); }

orvek::gui::TextBox* DirectConnectPanel::addRow(const std::string& key) {
    std::unique_ptr<orvek::gui::TextBox> box = getFactory().createTextBox();
    const float width = std::floor(getContent().getDimension().getX());
    const float height = box->getDimension().getY();
    // Half of what the gap leaves, rounded to a whole unit: a width of 381 with a gap of 3 gives
    // 189. A box wider than its half is cut to it, a narrower one keeps its size.
    const float half = std::round((width - orvek::gui::Layout::GAP_DEFAULT.getX()) / 2.0f);
    const LabeledRow::Shape shape{orvek::gui::Layout::GAP_DEFAULT, Vector(width, height), Vector(half, height),
                                  orvek::core::Alignment::CENTER_LEFT,
                                  box->getDimension().getX() > half ? Vector(half, height) : box->getDimension()};
    // The row takes over the box, so everything read from the box is read before this. The pointer
    // returned is the box inside the row, not the row.
    return addChild(std::make_unique<LabeledComponent<orvek::gui::TextBox>>(
                        getGUI(), shape, orvek::video::Text(getCore()->getLanguageManager()->get(key)), std::move(box)))
        ->getComponent();
}

void DirectConnectPanel::createButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    connectButton = DialogParts::addButton(*this, *buttonBar, "GUI/Connect", true);
    hostButton = DialogParts::addButton(*this, *buttonBar, "GUI/Host", false);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
}

void DirectConnectPanel::fillFromSettings() {
    // The way back into a game: the address, port and name used last, and
    // without a name used here the one the player logs in with.
    const orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    // A missing or empty setting leaves the box as it is, so the defaults from the constructor, or
    // what was typed earlier, stay.
    const auto fill = [&settings](orvek::gui::TextBox& box, const std::string& key) {
        const std::string* value = settings.contains(key);
        if (value != nullptr && !value->empty()) {
            box.setCaption(orvek::video::Text::fromPlainText(*value));
        }
    };
    fill(*hostBox, HOST_SETTING);
    fill(*portBox, PORT_SETTING);
    fill(*playerNameBox, NAME_SETTING);
    // Tested after the fill above: the login name steps in only when neither a stored name nor an
    // earlier entry is in the box.
    if (playerNameBox->getCaption().empty()) {
        fill(*playerNameBox, "AccountName");
    }
}

void DirectConnectPanel::rememberGame(GUI& gui, const std::string& host, unsigned short port) {
    orvek::core::ConfigManager& settings = *gui.getCore()->getConfigManager();
    settings.set(HOST_SETTING, host);
    settings.set(PORT_SETTING, std::to_string(port));
    GUI::saveSettings(gui);
}

// Cancel is left out on purpose of the state: it has to stay usable to break off the attempt that
// made the panel busy.
void DirectConnectPanel::setBusy(bool busy) {
    connectButton->setEnabled(!busy);
    hostButton->setEnabled(!busy);
}

bool DirectConnectPanel::readPort(const std::string& text, unsigned short& port) {
    // The length limit keeps the sum below from overflowing, as five digits reach 99999 at most.
    // It also refuses leading zeros beyond five characters: "000080" fails, "00080" gives 80.
    if (text.size() > 5) {
        return false;
    }
    unsigned int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned int>(c - '0');
    }
    // Five digits can still be too many: "70000" passes the loop and is refused here. port is
    // written only on success, so a caller's value survives a refusal.
    if (value > 65535) {
        return false;
    }
    port = static_cast<unsigned short>(value);
    return true;
}

void DirectConnectPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    GUI& gui = getClientGUI();
    StatusPane& pane = *gui.getStatusPane();
    if (sender == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            pane.setReturnPanel(this);
            // Takes the reading of network messages away from whichever panel had it, such as the
            // game browser.
            gui.setCommunicator(nullptr);
            setBusy(false);
            fillFromSettings();
        }
        return;
    }
    if (!(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    if (sender == connectButton) {
        unsigned short port = 0;
        if (!readPort(portBox->getCaption(), port)) {
            // The dialog hides this panel and brings it back with OK.
            const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
            gui.getMessagePanel()->show(language.get("Messages/NetworkError"), language.get("Messages/BadPort"), this);
            return;
        }
        pane.setPlayerName(playerNameBox->getCaption());
        // Set before rememberGame, whose save then writes the name together with the host and
        // port.
        getCore()->getConfigManager()->set(NAME_SETTING, playerNameBox->getCaption());
        rememberGame(gui, hostBox->getCaption(), port);
        // The game browser passes the listed game's id as the last argument; a typed address has
        // none, hence -1.
        pane.connect(hostBox->getCaption(), port, -1);
        setBusy(true);
    } else if (sender == hostButton) {
        pane.setPlayerName(playerNameBox->getCaption());
        getCore()->getConfigManager()->set(NAME_SETTING, playerNameBox->getCaption());
        // The second argument is what differs from the game browser's New button, which passes
        // false; here the game is hosted unannounced.
        pane.initGame(false, true);
        setBusy(true);
    } else if (sender == cancelButton && isVisible()) {
        // Cancel has three outcomes. A join still connecting is cut off and the panel stays; with
        // no join and no status pane showing, the panel closes; with the pane showing, only the
        // pane is reset. In each case the buttons are freed again.
        orvek::network::tcp::Client& client = gui.getNetwork()->getTCPClient();
        if (client.isConnecting(0)) {
            client.disconnect(0);
        } else if (!pane.isVisible()) {
            setVisible(false, true);
            // Without the online login the main menu is where the player came from.
            orvek::gui::Panel* back = hud.getLoginPanel() != nullptr ? hud.getLoginPanel()
                                                                      : static_cast<orvek::gui::Panel*>(hud.getMenuPanel());
            back->setVisible(true, true);
        }
        pane.setState(StatusPane::IDLE, true, false, false);
        setBusy(false);
    }
}

} // namespace tarsune::client::gui::menu
