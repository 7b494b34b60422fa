/*
 * Builds the main menu's column of buttons and turns their messages into actions on the status
 * pane, the save dialogs and the other menu panels. Button clicks, the panel's own showing and the
 * answer of the shared confirmation panel all arrive in onMessage(), which tells them apart by
 * sender. A second strand follows a game hosted on this computer: update() polls for it,
 * refreshHostedGame() stores its ID and port and resizes the panel, and the two notice buttons act
 * on those stored values. The paths into a game call setMultiplayer() before they load, start or
 * connect, because it sets the save directory, mode and player name.
 */
#include "game/Client/GUI/Menu/MenuPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Process.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/CreditsPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/SavedGames.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

// Shared by the eight menu buttons and the two of the notice; refreshHostedGame() also computes
// the panel's growth from its height, so a change here resizes both.
const Vector MENU_BUTTON_DIMENSION(140.0f, 20.0f);
// The word about a hosted game: three lines of text over its two buttons.
const Vector HOSTED_GAME_LABEL_DIMENSION(200.0f, 42.0f);

} // namespace

const std::string MenuPanel::WEBSITE = "https://www.tarsune.net/";
const std::string MenuPanel::END_HOSTED_GAME_TAG = "EndHostedGame";

// The base class is built before the member hud is set, so its arguments go through the
// constructor's parameter of the same name. The button and label pointers start null and are
// filled by addButtons() and addHostedGameNotice().
MenuPanel::MenuPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(220.0f, 271.0f),
                        hud.getCore()->getLanguageManager()->get("GUI/Menu"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, Vector(8.0f, 8.0f))),
      creditsButton(nullptr),
      hud(hud),
      loadGameButton(nullptr),
      multiplayerButton(nullptr),
      newGameButton(nullptr),
      continueButton(nullptr),
      quitButton(nullptr),
      settingsButton(nullptr),
      websiteButton(nullptr),
      hostedGameLabel(nullptr),
      returnToGameButton(nullptr),
      endGameButton(nullptr),
      hostedGameID(0),
      hostedGamePort(0),
      sinceHostedGameCheck(0),
      plainHeight(0.0f) {
    setContentMargin(getContentMargin() + orvek::core::Box(Vector(0.0f, 8.0f), Vector(0.0f, 0.0f)));
    addButtons();
    // Has to follow addButtons() and the margin: it records the content height at this moment as
    // the height without the notice, and its three parts have to come last in the flow layout.
    addHostedGameNotice();
    setVisible(false, false);
    setBlendFactor(0.0);
}

MenuPanel::~MenuPanel() = default;

// Creates a button captioned with the language text of the key and appends it below the earlier
// children. The raw pointer is taken before the move; the panel owns the button from then on, so
// the pointer members must not be deleted. Subscribing to the button is left to the caller.
orvek::gui::Button* MenuPanel::addButton(const std::string& key) {
    auto ownedButton = getFactory().createButton();
    orvek::gui::Button* button = ownedButton.get();
    button->setDimension(MENU_BUTTON_DIMENSION);
    button->setCaption(orvek::video::Text(getCore()->getLanguageManager()->get(key)));
    addChild(std::move(ownedButton));
    return button;
}

// The order of the calls is the order on the panel, since the layout places children as they are
// added.
void MenuPanel::addButtons() {
    continueButton = addButton("GUI/Continue");
    newGameButton = addButton("GUI/NewGame");
    loadGameButton = addButton("GUI/LoadGame");
    multiplayerButton = addButton("GUI/Multiplayer");
    settingsButton = addButton("GUI/Settings");
    creditsButton = addButton("GUI/Credits");
    websiteButton = addButton("GUI/Website");
    websiteButton->setHint(orvek::video::Text(getCore()->getLanguageManager()->get("GUI/OpenWebsite")), true);
    quitButton = addButton("GUI/Quit");
    for (orvek::gui::Button* button : {continueButton, newGameButton, loadGameButton, multiplayerButton,
                                       settingsButton, creditsButton, websiteButton, quitButton}) {
        button->addReceiver(this);
    }
    // The panel listens to itself as well: onMessage() refreshes Continue and the notice when the
    // panel's own SHOWN message arrives.
    addReceiver(this);
}

void MenuPanel::addHostedGameNotice() {
    plainHeight = getContent().getDimension().getY();
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(""));
    hostedGameLabel = ownedLabel.get();
    // The size stays fixed, because refreshHostedGame() adds exactly this height to the panel; a
    // label that grew with its text would no longer fit that sum.
    hostedGameLabel->setAutoSize(false);
    hostedGameLabel->setWordWrap(true);
    hostedGameLabel->setDimension(HOSTED_GAME_LABEL_DIMENSION);
    hostedGameLabel->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedLabel));
    returnToGameButton = addButton("GUI/ReturnToGame");
    endGameButton = addButton("GUI/EndHostedGame");
    for (orvek::gui::Button* button : {returnToGameButton, endGameButton}) {
        button->addReceiver(this);
    }
    // The casts give the braced list one element type; a Label pointer and Button pointers
    // together would not let the loop deduce one. The parts start hidden, which matches the
    // initial port of 0.
    for (orvek::gui::Component* part : {static_cast<orvek::gui::Component*>(hostedGameLabel),
                                        static_cast<orvek::gui::Component*>(returnToGameButton),
                                        static_cast<orvek::gui::Component*>(endGameButton)}) {
        part->setVisible(false, false);
    }
}

// Asks the server manager for the hosted game and changes the panel only when the port differs
// from the one already shown. Without a server manager, or when the lookup throws, the result
// stays empty and the notice disappears as if no game ran.
void MenuPanel::refreshHostedGame() {
    GUI& gui = static_cast<GUI&>(getGUI());
    tarsune::client::core::ServerManager* servers = gui.getServerManager();
    std::optional<tarsune::client::core::ServerManager::HostedGame> hosted;
    if (servers != nullptr) {
        try {
            hosted = servers->getHostedGame();
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("The process table could not be read: ") + error.what());
        }
    }
    const unsigned short port = hosted ? hosted->port : 0;
    // Stored before the early return below, so that another process on the same port still updates
    // the ID that endHostedGame() uses.
    hostedGameID = hosted ? hosted->id : 0;
    // Skips the caption and layout work on the regular checks that find nothing new. It also keeps
    // the panel from being centred again every second.
    if (port == hostedGamePort) {
        return;
    }
    hostedGamePort = port;
    const bool shown = port != 0;
    if (shown) {
        const std::string text =
            (orvek::core::Formatter(getCore()->getLanguageManager()->get("GUI/HostedGameRuns")) % port).str();
        hostedGameLabel->setCaption(orvek::video::Text(text), true);
    }
    for (orvek::gui::Component* part : {static_cast<orvek::gui::Component*>(hostedGameLabel),
                                        static_cast<orvek::gui::Component*>(returnToGameButton),
                                        static_cast<orvek::gui::Component*>(endGameButton)}) {
        part->setVisible(shown, true);
    }
    const float gap = 8.0f;
    // Three gaps, one for each added part, with the same 8 as the panel's flow layout: 42 + 2 * 20
    // + 3 * 8 = 106. A plain content height of 200 would become 306 with the notice and return to
    // 200 without it.
    const float extra = HOSTED_GAME_LABEL_DIMENSION.getY() + 2.0f * MENU_BUTTON_DIMENSION.getY() + 3.0f * gap;
    // Computed from plainHeight and not from the current height, so repeated appearances do not
    // add up.
    setContentDimension(Vector(getContent().getDimension().getX(), plainHeight + (shown ? extra : 0.0f)));
    getContent().reposition();
    center();
}

void MenuPanel::update(unsigned int elapsed) {
    orvek::gui::Panel::update(elapsed);
    if (!isVisible()) {
        return;
    }
    // Time counts only while the panel is visible. The remainder is dropped at a check: frames of
    // 400 ms give 400, 800, 1200, then a check and 0 again.
    sinceHostedGameCheck += elapsed;
    if (sinceHostedGameCheck >= HOSTED_GAME_CHECK_INTERVAL) {
        sinceHostedGameCheck = 0;
        refreshHostedGame();
    }
}

// Does nothing while no hosted game is known. Otherwise it connects to the stored port, which may
// be as old as the last check.
void MenuPanel::returnToHostedGame() {
    if (hostedGamePort == 0) {
        return;
    }
    GUI& gui = static_cast<GUI&>(getGUI());
    StatusPane& pane = *gui.getStatusPane();
    // The way back is the host's own: this computer's address and the
    // game's port, with the seat's secret the client kept for it.
    setMultiplayer(true);
    const orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    // Comes after setMultiplayer(), which sets the name from "AccountName"; the name for direct
    // connections then replaces it if it is present and not empty. In the other order it would be
    // overwritten.
    if (const std::string* name = settings.contains("DirectConnectName"); name != nullptr && !name->empty()) {
        pane.setPlayerName(*name);
    }
    pane.setReturnPanel(this);
    pane.connect("127.0.0.1", hostedGamePort, -1);
}

void MenuPanel::confirmEndHostedGame() {
    GUI& gui = static_cast<GUI&>(getGUI());
    ConfirmationPanel* confirmation = gui.getConfirmationPanel();
    if (confirmation == nullptr || hostedGamePort == 0) {
        return;
    }
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    // The subscription lasts until the answer arrives; onMessage() removes it then. The tag passed
    // to show() comes back as the message's data and identifies the question.
    confirmation->addReceiver(this);
    confirmation->show(END_HOSTED_GAME_TAG, language.get("GUI/EndHostedGameTitle"),
                       language.get("GUI/EndHostedGameMessage"), nullptr);
}

// Runs after the player has confirmed. The hosted game may have vanished in the meantime, in which
// case a check has set the ID to 0 and nothing happens.
void MenuPanel::endHostedGame() {
    GUI& gui = static_cast<GUI&>(getGUI());
    tarsune::client::core::ServerManager* servers = gui.getServerManager();
    if (servers == nullptr || hostedGameID == 0) {
        return;
    }
    const unsigned short port = hostedGamePort;
    // The seat is forgotten only if the server manager reports success; after a failure the player
    // can still return to the game. The refresh below runs in both cases.
    if (servers->endHostedGame(hostedGameID)) {
        // The game is over: its seat goes with it.
        gui.getStatusPane()->forgetSeat("127.0.0.1", port);
    }
    refreshHostedGame();
}

void MenuPanel::open(orvek::gui::Panel* panel) {
    if (panel == nullptr) {
        return;
    }
    setVisible(false, true);
    panel->setVisible(true, true);
}

// Handles the confirmation's answer first, then the panel's own showing, then button clicks. Each
// of the first two branches returns, so its messages never reach the button comparisons.
void MenuPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    GUI& gui = static_cast<GUI&>(getGUI());
    const orvek::core::Messenger* sender = message.getSender();
    if (ConfirmationPanel* confirmation = gui.getConfirmationPanel(); confirmation != nullptr && sender == confirmation) {
        const auto* tag = static_cast<const std::string*>(message.getData());
        const bool answered = message == orvek::gui::MessageType::VALUE_CHANGED ||
                              message == orvek::gui::MessageType::ACTIVATED;
        // The confirmation panel is shared, so messages about other questions are ignored by their
        // tag. The null test has to precede the comparison.
        if (!answered || tag == nullptr || *tag != END_HOSTED_GAME_TAG) {
            return;
        }
        confirmation->removeReceiver(this);
        // Both message types count as an answer and end the subscription, but only VALUE_CHANGED
        // ends the hosted game.
        if (message == orvek::gui::MessageType::VALUE_CHANGED) {
            endHostedGame();
        }
        return;
    }
    if (sender == this) {
        if (!(message == orvek::gui::MessageType::SHOWN)) {
            return;
        }
        refreshHostedGame();
        gui.getStatusPane()->setReturnPanel(this);
        gui.setCommunicator(nullptr);
        std::pair<std::string, std::string> last;
        if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
            last = load->getLastSave();
        }
        // The first element is the save's path and the second its hint. An empty path, which also
        // results when there is no load panel, disables Continue.
        continueButton->setEnabled(!last.first.empty());
        continueButton->setHint(orvek::video::Text(last.second), true);
        return;
    }
    if (!(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    if (sender == continueButton) {
        SaveLoadPanel* load = hud.getLoadGamePanel();
        if (load == nullptr) {
            return;
        }
        // Asked again at the click instead of kept from the showing. With an empty path the
        // function returns before it hides the menu, so the player is not left without a panel.
        const std::string path = load->getLastSave().first;
        if (path.empty()) {
            return;
        }
        setVisible(false, true);
        setMultiplayer(false);
        load->setReturnPanel(this);
        gui.getStatusPane()->loadGame(path);
    } else if (sender == newGameButton) {
        setVisible(false, true);
        setMultiplayer(false);
        gui.getStatusPane()->initGame(true, true);
    } else if (sender == loadGameButton) {
        SaveLoadPanel* load = hud.getLoadGamePanel();
        if (load == nullptr) {
            return;
        }
        setMultiplayer(false);
        load->setReturnPanel(this);
        open(load);
    } else if (sender == multiplayerButton) {
        // Without the online login the game browser, or else direct
        // connect, is the way in.
        orvek::gui::Panel* next = hud.getLoginPanel();
        if (next == nullptr) {
            next = hud.getGameBrowserPanel();
        }
        if (next == nullptr) {
            next = hud.getDirectConnectPanel();
        }
        // The mode is set before the next panel opens. If all three candidates are null, open()
        // leaves the menu visible.
        setMultiplayer(true);
        open(next);
    } else if (sender == settingsButton) {
        open(hud.getSettingsPanel());
    } else if (sender == creditsButton) {
        if (CreditsPanel* credits = hud.getCreditsPanel()) {
            credits->setVisible(true, true);
            setVisible(false, true);
        }
    } else if (sender == websiteButton) {
        orvek::core::Process::open(WEBSITE);
    } else if (sender == quitButton) {
        gui.setQuit(true);
    } else if (sender == returnToGameButton) {
        returnToHostedGame();
    } else if (sender == endGameButton) {
        confirmEndHostedGame();
    }
}

void MenuPanel::setMultiplayer(bool multiplayer) {
    const std::string directory = multiplayer ? tarsune::world::SavedGames::getMultiplayerDirectory()
                                              : tarsune::world::SavedGames::getSinglePlayerDirectory();
    GUI& gui = static_cast<GUI&>(getGUI());
    if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
        load->setCurrentDirectory(directory);
    }
    if (world::WorldScreen* worldScreen = gui.getWorldScreen()) {
        for (orvek::gui::Panel* dialog : {worldScreen->getHUD()->getSaveGamePanel(),
                                          worldScreen->getHUD()->getLoadGamePanel()}) {
            // The cast skips a null dialog as well as a panel of another type.
            if (auto* panel = dynamic_cast<SaveLoadPanel*>(dialog)) {
                panel->setCurrentDirectory(directory);
            }
        }
    }
    StatusPane& pane = *gui.getStatusPane();
    pane.setMultiplayer(multiplayer);
    // Replaces whatever name the pane held, so a caller that wants a different name has to set it
    // after this call.
    pane.setPlayerName(getCore()->getConfigManager()->get("AccountName"));
}

} // namespace tarsune::client::gui::menu
