/*
 * Carries a game from its start to the running world and back to the menu, as a state machine
 * drawn as a small waiting pane. A new local game waits in INITIALIZING_GAME until the server
 * publishes a port, then connects; a remote game begins with connect(). After the connection the
 * pane opens the lobby or the new game panel, or sends a pending saved game. On the way it hands
 * the role of communicator, which reads the network messages, from itself to the lobby or the
 * world screen. Failures show a notice and end in IDLE. It also keeps the secrets by which a
 * player takes a seat back.
 */
#include "game/Client/GUI/StatusPane.h"

#include <exception>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/Input/Key.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/Client/Core/SeatSecrets.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/Command.h"
#include "game/Core/GameIdentity.h"
#include "game/Core/Version.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui {

namespace {

using orvek::core::Vector;

} // namespace

// The content height is 60 for the label plus one button with its gap; the label below gets what
// the button row leaves.
StatusPane::StatusPane(GUI& gui)
    : orvek::gui::Pane(gui, Vector(0.0f, 0.0f),
                       Vector(240.0f, 60.0f + orvek::gui::Button::getDefaultDimension().getY() +
                                          orvek::gui::Layout::GAP_DEFAULT.getY()),
                       std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER,
                                                                orvek::gui::Layout::GAP_DEFAULT)),
      orvek::core::StateMachine(IDLE),
      multiplayer(false),
      returnPanel(nullptr),
      label(nullptr),
      cancelButton(nullptr),
      timer(SERVER_TIMEOUT),
      clientGUI(gui) {
    auto ownedLabel = gui.getFactory().createLabel(orvek::video::Text(""));
    label = ownedLabel.get();
    label->setAutoSize(false);
    const float buttonRow =
        orvek::gui::Button::getDefaultDimension().getY() + orvek::gui::Layout::GAP_DEFAULT.getY();
    label->setDimension(Vector(getContent().getDimension().getX(), getContent().getDimension().getY() - buttonRow));
    label->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedLabel));
    // The way out while the pane waits.
    auto ownedButton = gui.getFactory().createButton();
    cancelButton = ownedButton.get();
    cancelButton->setCaption(orvek::video::Text(text("GUI/Cancel")));
    cancelButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    cancelButton->addReceiver(this);
    addChild(std::move(ownedButton));
    setStayOnTop(true);
    // Hidden from the start to match IDLE. onStateEnter() shows the pane on entering another
    // state.
    setVisible(false, false);
    setBlendFactor(0.0);
    setProgressive(true);
    // The seats a client of this user held before (one that crashed among them).
    for (const tarsune::client::core::SeatSecrets::Seat& seat : tarsune::client::core::SeatSecrets::read()) {
        // Keyed by host and port, so of two stored seats for one address the one read later
        // replaces the earlier.
        seatSecrets[{seat.host, seat.port}] = {seat.secret, seat.identity};
    }
}

StatusPane::~StatusPane() = default;

// Both bases need the elapsed time: the pane for its display, the state machine for the waiting
// done in onStateUpdate().
void StatusPane::update(unsigned int elapsed) {
    orvek::gui::Pane::update(elapsed);
    orvek::core::StateMachine::update(elapsed);
}

// Reads the client's messages only while CONNECTING. Messages other than CONNECTED and
// DISCONNECTED are taken from the queue and dropped. Either of those two ends the loop at once, so
// whatever follows stays queued for the communicator that takes over.
void StatusPane::communicate() {
    if (!hasState(CONNECTING)) {
        return;
    }
    orvek::network::tcp::Client& client = clientGUI.getNetwork()->getTCPClient();
    while (orvek::network::NetworkMessage message = client.getMessage(0)) {
        if (message == orvek::network::ReservedCommand::CONNECTED) {
            ORVEK_DEBUG("CONNECTED!!!!");
            // The version goes out before the player's name.
            orvek::core::Packet version;
            tarsune::core::Version::VERSION.serialize(version);
            ServerCommand::send(client, tarsune::core::Command::VERSION, version);
            orvek::core::Packet name;
            name << (playerName.empty() ? std::string("Player") : playerName);
            // The secret follows the name only when a seat is held at this address, so without one
            // the packet ends after the name. The lookup relies on connect() having set the
            // address.
            const auto secret = seatSecrets.find(game);
            if (secret != seatSecrets.end()) {
                name << secret->second.secret;
            }
            ServerCommand::send(client, tarsune::core::Command::PLAYER_NAME, name);
            setState(CONNECTED, true, false, false);
            return;
        }
        if (message == orvek::network::ReservedCommand::DISCONNECTED) {
            ORVEK_DEBUG("DISCONNECTED!!!!");
            setState(CONNECTION_FAILED, true, false, false);
            return;
        }
    }
}

void StatusPane::onMessage(const orvek::core::Message& message) {
    orvek::gui::Pane::onMessage(message);
    if (message.getSender() == cancelButton && message == orvek::gui::MessageType::ACTIVATED) {
        cancel();
    }
}

// Gives up the wait according to how far it got. Once the world was asked for, the way out is
// LEAVING_GAME, which disconnects only after the menu has faded in. Before that the connection is
// dropped right here and the player returns to the panel the start came from, or to the main menu
// when there is none.
void StatusPane::cancel() {
    switch (getState()) {
    case INITIALIZING_WORLD:
        // The world was asked for: the game on this screen ends as a lost
        // one does, back at the main menu.
        orvek::core::logger.logInfo("The wait for the world was given up.");
        savedGame.clear();
        leaveGame();
        return;
    case INITIALIZING_GAME:
    case CONNECTING:
        break;
    // In the other states the button and Escape change nothing.
    default:
        return;
    }
    orvek::core::logger.logInfo("The start of the game was given up.");
    const bool started = hasState(INITIALIZING_GAME);
    // The saved game and the pending start are dropped together, so that neither is taken up by
    // the next game that is started.
    savedGame.clear();
    pendingStart.reset();
    timer.stop();
    clientGUI.getNetwork()->getTCPClient().disconnect(0);
    if (started) {
        if (tarsune::client::core::ServerManager* serverManager = clientGUI.getServerManager()) {
            serverManager->terminate();
        }
    }
    clientGUI.setCommunicator(nullptr);
    setState(IDLE, true, false, false);
    if (returnPanel != nullptr) {
        returnPanel->setVisible(true, true);
    } else if (menu::MenuScreen* menuScreen = clientGUI.getMenuScreen()) {
        menuScreen->getHUD()->getMenuPanel()->setVisible(true, true);
    }
}

// The address is remembered because communicate() looks up the seat's secret by it and
// keepSeatSecret() files the new one under it. The pane becomes the communicator before
// connecting, so the answer is read by communicate().
void StatusPane::connect(const std::string& host, unsigned short port, int relay) {
    game = {host, port};
    clientGUI.setCommunicator(this);
    clientGUI.getNetwork()->getTCPClient().connect(host, port, 0, relay);
    setState(CONNECTING, true, false, false);
}

// Reads the secret and an optional identity from the packet and returns a notice for the player,
// or an empty string when there is nothing to tell. Empty covers a packet without a secret, a
// single-player game, a seat that was stored, and a failure already reported.
std::string StatusPane::keepSeatSecret(orvek::core::Packet& controller) {
    if (!controller.isGood() || controller.getRemaining() == 0) {
        return {};
    }
    std::string secret;
    controller >> secret;
    if (!controller.isGood() || secret.empty()) {
        return {};
    }
    // The game's identity follows from a server that gives one.
    std::string identity;
    if (controller.getRemaining() > 0) {
        controller >> identity;
        if (!controller.isGood() || !tarsune::core::GameIdentity::isValid(identity)) {
            ORVEK_WARNING("The game server sent a game identity of a form no server gives; the seat is kept "
                          "by address and port alone.");
            identity.clear();
        }
    }
    if (!multiplayer) {
        // A single-player game's server takes only the client that started
        // it: no later client takes its seat back, and none is kept.
        return {};
    }
    // The seat goes into memory before the file is written, so it can still be used for a
    // reconnect from this client when writing fails.
    seatSecrets[game] = {secret, identity};
    // At once: a client that crashes a moment later leaves it for the next.
    std::string problem;
    if (tarsune::client::core::SeatSecrets::keep({game.first, game.second, secret, identity}, problem)) {
        seatNotKeptTold = false;
        return {};
    }
    // One notice for a run of failures: the first failed write tells the player, further ones stay
    // silent, and a successful write clears the flag so that a later failure is told again.
    if (seatNotKeptTold) {
        return {};
    }
    seatNotKeptTold = true;
    // The reason without where in the program it was raised.
    return (orvek::core::Formatter(text("Messages/SeatNotKept")) % orvek::core::Exception::messageOf(problem)).str();
}

void StatusPane::forgetSeat(const std::string& host, unsigned short port) {
    seatSecrets.erase({host, port});
    // Also a seat another client of the user kept since this one started.
    tarsune::client::core::SeatSecrets::forget(host, port);
}

// Looks in memory only: the seats read at construction and those kept since. A seat that another
// client stored later is not seen here.
bool StatusPane::holdsSeat(const std::string& host, unsigned short port) const {
    return seatSecrets.count({host, port}) != 0;
}

// Empty both when no seat is held and when the seat was kept without an identity; holdsSeat()
// tells the two apart.
std::string StatusPane::getSeatIdentity(const std::string& host, unsigned short port) const {
    const auto found = seatSecrets.find({host, port});
    return found == seatSecrets.end() ? std::string() : found->second.identity;
}

void StatusPane::initGame(bool localOnly, bool unpublished) {
    // The state is set before the server is asked for, because startServer() can fail at once and
    // go to IDLE, which a later change to INITIALIZING_GAME would undo.
    setState(INITIALIZING_GAME, true, false, false);
    pendingStart = ServerStart{localOnly, unpublished};
    startServer();
}

void StatusPane::startServer() {
    using Start = tarsune::client::core::ServerManager::Start;
    // Needs pendingStart to be set. On WAITING it stays set, which makes onStateUpdate() call this
    // again; on any other outcome it is cleared. After a successful start the empty pendingStart
    // lets onStateUpdate() go on to watch for the server's port.
    try {
        const Start result = clientGUI.getServerManager()->start(pendingStart->localOnly, pendingStart->unpublished);
        if (result == Start::WAITING) {
            return; // asked again on the next frame
        }
        pendingStart.reset();
        if (result == Start::REFUSED) {
            fail("Messages/Error", "Messages/AnotherGameRunning");
        }
    } catch (const std::exception& caught) {
        pendingStart.reset();
        ORVEK_WARNING(caught.what());
        fail("Messages/Error", "Messages/GameInitializationFailed");
    }
}

void StatusPane::initWorld() { setState(INITIALIZING_WORLD, true, false, false); }

void StatusPane::leaveGame() { setState(LEAVING_GAME, true, false, false); }

// Gives the running game's screen up for the lobby. Unlike LEAVING_GAME it does not disconnect:
// the lobby becomes the communicator on the same connection.
void StatusPane::returnToLobby() {
    if (world::WorldScreen* worldScreen = clientGUI.getWorldScreen()) {
        // The lobby's world comes from the server: the game screen keeps
        // nothing of the game it leaves.
        worldScreen->end();
    }
    menu::MenuScreen& menuScreen = *clientGUI.getMenuScreen();
    menuScreen.setVisible(true, true);
    menuScreen.setInteractive(true);
    menu::MenuHUD& hud = *menuScreen.getHUD();
    menu::GameLobbyPanel* lobby = hud.getGameLobbyPanel();
    hud.getMenuPanel()->setVisible(false, true);
    multiplayer = true;
    lobby->setMultiplayer(true);
    lobby->setOfRunningGame(true);
    setState(IDLE, true, false, false);
    clientGUI.setCommunicator(lobby);
    lobby->setVisible(true, true);
    lobby->setBlendFactor(1.0);
}

// The two loading calls differ only in the panel given to the notice for an unreadable file: the
// return panel here, none for loading in place.
void StatusPane::loadGame(const std::string& path) { load(path, returnPanel); }

void StatusPane::loadGameInPlace(const std::string& path) { load(path, nullptr); }

void StatusPane::load(const std::string& path, orvek::gui::Panel* panel) {
    orvek::network::tcp::Client& client = clientGUI.getNetwork()->getTCPClient();
    // The check applies only while the world screen is the communicator on an open connection. A
    // load from the main menu or the lobby passes it by.
    if (world::WorldScreen* worldScreen = clientGUI.getWorldScreen();
        worldScreen != nullptr && client.isConnected(0) && clientGUI.getCommunicator() == worldScreen &&
        !world::WorldScreen::mayLoad(worldScreen->getWorld())) {
        // Whatever door it came through: in a game of several players only
        // the admin loads.
        ORVEK_WARNING("A saved game is loaded in a game of several players by its admin alone.");
        return;
    }
    // Reading comes before any change of state, so an unreadable file leaves the present game and
    // the pane's state as they were.
    if (!savedGame.read(path)) {
        ORVEK_WARNING("\"" + path + "\" is no readable saved game: " + savedGame.getRefusal());
        // The notice says why, from the main menu as in a running game. The
        // reason may carry the file's own texts: quoted, never markup.
        std::string reason = orvek::core::Exception::messageOf(savedGame.getRefusal());
        if (!reason.empty() && reason.back() != '.') {
            reason += '.';
        }
        const orvek::video::Text said =
            (orvek::video::TextFormat(text("Messages/SavedGameUnreadable")) % MessagePanel::quote(reason)).text();
        MessagePanel& notice = *clientGUI.getMessagePanel();
        if (client.isConnected(0)) {
            // A running game or the lobby goes on after the notice: only the
            // file was refused.
            notice.showKeepingCommunicator(text("Messages/Error"), said, panel);
        } else {
            notice.show(text("Messages/Error"), said, panel);
        }
        return;
    }
    if (world::WorldScreen* worldScreen = clientGUI.getWorldScreen()) {
        if (orvek::gui::Panel* savePanel = worldScreen->getHUD()->getSaveGamePanel()) {
            worldScreen->getWorld().removeReceiver(savePanel);
        }
    }
    // Without a connection a local server is started first, and the file waits in savedGame until
    // enterConnected() finds it pending. With one, the pane goes straight to CONNECTED and the
    // file is sent over it.
    if (!client.isConnected(0)) {
        initGame(true, true);
    } else {
        setState(CONNECTED, true, false, true);
    }
}

// IDLE hides the pane and leaves early. The other states show it first, and LEAVING_GAME and most
// ways through enterConnected() hide it again.
void StatusPane::onStateEnter() {
    if (hasState(IDLE)) {
        pendingStart.reset();
        clientGUI.setMaxElapsedTime(0, 0);
        setVisible(false, true);
        return;
    }
    setVisible(true, true);
    switch (getState()) {
    case INITIALIZING_GAME:
        setCaption("Messages/InitializingGame");
        timer.reset();
        timer.start();
        break;
    case CONNECTING:
        // In a single-player game the connection to the local server is no news to the player, so
        // the earlier caption stays.
        if (multiplayer) {
            setCaption("Messages/ConnectingToServer");
        }
        break;
    case CONNECTION_FAILED:
        if (multiplayer) {
            fail("Messages/NetworkError", "Messages/ServerUnreachable");
        } else {
            fail("Messages/Error", "Messages/GameInitializationFailed");
        }
        break;
    case CONNECTED:
        enterConnected();
        break;
    case INITIALIZING_WORLD:
        setCaption("Messages/InitializingWorld");
        // No communicator marks that the world screen has not taken over yet; onStateUpdate()
        // tests for exactly this.
        clientGUI.setCommunicator(nullptr);
        break;
    case LEAVING_GAME: {
        setVisible(false, true);
        // Only the display changes here. The connection and the world last until the menu screen
        // is fully blended in, when onStateUpdate() closes both.
        clientGUI.getWorldScreen()->setInteractive(false);
        menu::MenuScreen& menuScreen = *clientGUI.getMenuScreen();
        menuScreen.setVisible(true, true);
        menu::MenuPanel& menuPanel = *menuScreen.getHUD()->getMenuPanel();
        menuPanel.setVisible(true, true);
        menuPanel.setBlendFactor(1.0);
        clientGUI.setMaxElapsedTime(GUI::MAX_ELAPSED_TIME, 0);
        clientGUI.setCommunicator(nullptr);
        break;
    }
    default:
        break;
    }
}

// Takes one of three ways: a saved game for a running multiplayer game goes to the server and the
// game screen stays; another saved game leads to the lobby or straight to the world; without one,
// the lobby or the new game panel opens.
void StatusPane::enterConnected() {
    menu::MenuHUD& hud = *clientGUI.getMenuScreen()->getHUD();
    menu::GameLobbyPanel* lobby = hud.getGameLobbyPanel();
    orvek::network::tcp::Client& client = clientGUI.getNetwork()->getTCPClient();
    if (savedGame.isPending()) {
        // A multiplayer game that runs is set up again in the lobby, where
        // every player takes a seat of the saved game.
        world::WorldScreen* worldScreen = clientGUI.getWorldScreen();
        const bool inGame = worldScreen != nullptr && clientGUI.getCommunicator() == worldScreen;
        if (inGame && worldScreen->getWorld().getParameters().isMultiplayer()) {
            // The game screen goes on until the server answers: with
            // GameLoadedInLobby it gives way to the lobby, with a refusal
            // the notice comes over the running game.
            savedGame.send(client, true);
            setState(IDLE, true, false, false);
            // Entering IDLE sets this limit to 0, so the running game's limit has to be set after
            // it to last.
            clientGUI.setMaxElapsedTime(GUI::MAX_ELAPSED_TIME, 0);
            return;
        }
        // The file as it was when it was chosen.
        const bool toLobby = returnPanel == lobby;
        // The panel the player came from decides: from the lobby the game is sent for seating
        // there, from elsewhere the wait for the world begins.
        savedGame.send(client, toLobby);
        if (toLobby) {
            setVisible(false, true);
            lobby->setVisible(true, true);
        } else {
            initWorld();
        }
        return;
    }
    if (returnPanel != nullptr) {
        returnPanel->setVisible(false, true);
    }
    lobby->setMultiplayer(multiplayer);
    // The lobby reads the messages in a single-player game too, although the new game panel is
    // what gets shown.
    clientGUI.setCommunicator(lobby);
    setVisible(false, true);
    if (multiplayer) {
        lobby->setVisible(true, true);
    } else {
        hud.getNewGamePanel()->setVisible(true, true);
    }
}

void StatusPane::onStateUpdate(unsigned int elapsed) {
    switch (getState()) {
    case INITIALIZING_GAME: {
        timer.update(elapsed);
        if (pendingStart) {
            // Another game's server is still listed; the frames go on meanwhile.
            startServer();
            break;
        }
        tarsune::client::core::ServerManager& serverManager = *clientGUI.getServerManager();
        const unsigned short port = serverManager.getPort();
        // Port 0 means that the server has published none yet, so the wait goes on. A port is
        // looked for first, then the two definite failures, which end the wait early, and the time
        // limit last.
        if (port != 0) {
            connect("127.0.0.1", port, -1);
        } else if (serverManager.couldNotListen()) {
            timer.stop();
            failWith("Messages/Error",
                     (orvek::core::Formatter(text("Messages/ServerCannotListen")) % serverManager.getRequestedPort()).str());
        } else if (serverManager.hasEnded()) {
            // A server that is gone publishes no port: no need to wait on.
            timer.stop();
            setState(CONNECTION_FAILED, true, false, false);
        } else if (timer.isTriggered()) {
            timer.stop();
            fail("Messages/Error", "Messages/GameInitializationFailed");
        }
        break;
    }
    case INITIALIZING_WORLD:
        // Waits until the pane is fully opaque before the world screen starts reading messages and
        // the menu stops taking input. Once the world screen is the communicator the first test
        // fails, so the handover is not repeated.
        if (clientGUI.getCommunicator() == nullptr && getBlendFactor() == 1.0) {
            clientGUI.setCommunicator(clientGUI.getWorldScreen());
            clientGUI.setMaxElapsedTime(GUI::MAX_ELAPSED_TIME, 0);
            clientGUI.getMenuScreen()->setInteractive(false);
        }
        break;
    case LEAVING_GAME:
        // The game is torn down behind the finished menu: the connection is closed before the
        // world screen ends its world, and the menu takes input again.
        if (clientGUI.getMenuScreen()->getBlendFactor() == 1.0) {
            clientGUI.setMaxElapsedTime(0, 0);
            clientGUI.getNetwork()->getTCPClient().disconnect(0);
            clientGUI.getMenuScreen()->setInteractive(true);
            clientGUI.getWorldScreen()->end();
            setState(IDLE, true, false, false);
        }
        break;
    default:
        break;
    }
}

void StatusPane::fail(const std::string& titleKey, const std::string& messageKey) {
    failWith(titleKey, text(messageKey));
}

// Takes the message as finished text, for notices with values filled in; fail() looks its message
// up by key first. The notice receives the return panel, and the change to IDLE hides the waiting
// pane.
void StatusPane::failWith(const std::string& titleKey, const std::string& message) {
    // A game that did not start takes its saved game with it: the next
    // game that connects is a new one.
    savedGame.clear();
    pendingStart.reset();
    clientGUI.getMessagePanel()->show(text(titleKey), message, returnPanel);
    setState(IDLE, true, false, false);
}

std::string StatusPane::text(const std::string& key) const {
    return clientGUI.getCore()->getLanguageManager()->get(key);
}

// The caption is also written to the log, in the player's language.
void StatusPane::setCaption(const std::string& key) {
    const std::string caption = text(key);
    orvek::core::logger.logInfo(caption);
    label->setCaption(orvek::video::Text(caption), true);
}

} // namespace tarsune::client::gui
