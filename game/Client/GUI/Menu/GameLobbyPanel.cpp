/*
 * Builds the lobby where players gather before a game starts, and reads the game connection for
 * it. communicate turns packets into changes of the world, chat lines or the end of the lobby; the
 * world reports its changes to onMessage, which has refreshEnabled set the controls anew. Ready
 * and a solo Cancel go out as commands to the server. followWorld ties the lobby to the world
 * while it, the new-game panel or the load panel is shown. The countdown flag locks the controls,
 * and ofRunningGame decides whether leaving or losing the connection gives up the seat.
 */
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Announcement.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/Client/GUI/Menu/WorldParametersContainer.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::menu {

namespace {

// The server's announcement that the world of the lobby's choices could not
// be created; it names the reason.
const std::string WORLD_NOT_CREATED = "WorldNotCreated";
// The server's answer to a join whose seat's secret names no seat of its game.
const std::string SEAT_UNKNOWN = "SeatUnknown";

} // namespace

namespace {

using orvek::core::Vector;
using orvek::video::Text;
using tarsune::core::Command;

// Used both as the gap of the panel's flow layout and, by hand, as the distance between the
// players' rows and the chat.
const Vector WIDE_GAP(8.0f, 8.0f);

} // namespace

const Vector GameLobbyPanel::LEFT_COLUMN_DIMENSION(416.0f, 406.0f);
// As high as the left column, so that the two stand level side by side.
const Vector GameLobbyPanel::WORLD_PARAMETER_CONTAINER_DIMENSION(240.0f, 406.0f);

// The world is taken from the GUI by reference here, so the GUI must have one before the lobby is
// made, and must keep that same one for the lobby's life.
GameLobbyPanel::GameLobbyPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), hud.getCore()->getLanguageManager()->get("GUI/GameLobby"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, WIDE_GAP)),
      buttonBar(nullptr),
      cancelButton(nullptr),
      chat(nullptr),
      chatDelegate(nullptr),
      countdown(false),
      hud(hud),
      leftColumn(nullptr),
      loadButton(nullptr),
      multiplayer(false),
      playersContainer(nullptr),
      readyButton(nullptr),
      world(*static_cast<GUI&>(hud.getGUI()).getWorld()),
      worldParametersContainer(nullptr),
      following(false) {
    // No messages are taken until the end of the constructor: onMessage works with the buttons,
    // the containers and the HUD's panels, which are not all in place before then.
    setSuppressMessageReceiving(true);
    setVisible(false, false);
    setBlendFactor(0.0);
    // Room for both columns, the gap of 8 between them and 32 below for the button bar: 416 + 8 +
    // 240 = 664 wide, and 406 + 32 = 438 high.
    setContentDimension(Vector(LEFT_COLUMN_DIMENSION.getX() + 8.0f + WORLD_PARAMETER_CONTAINER_DIMENSION.getX(),
                               std::max(LEFT_COLUMN_DIMENSION.getY(), WORLD_PARAMETER_CONTAINER_DIMENSION.getY()) + 32.0f));
    orvek::gui::GUIFactory& factory = getFactory();
    // The players' rows stand above the chat and in front of it: a faction or
    // name list that a row opens drops over the chat, drawn over it and
    // taking the clicks first.
    auto ownedLeftColumn = factory.createContainer(Vector(0.0f, 0.0f), LEFT_COLUMN_DIMENSION);
    // The plain pointer is taken before its owner is moved into the tree. From then on the parent
    // owns the component, and the pointer is good for as long as the tree stands. The other
    // children are handled the same way.
    leftColumn = ownedLeftColumn.get();
    auto ownedPlayersContainer = std::make_unique<PlayersContainer>(*this);
    playersContainer = ownedPlayersContainer.get();
    auto ownedChat = std::make_unique<ChatContainer>(getGUI());
    chat = ownedChat.get();
    chat->setDimension(LEFT_COLUMN_DIMENSION - Vector(0.0f, playersContainer->getDimension().getY() + 4.0f));
    chat->setPosition(Vector(0.0f, playersContainer->getDimension().getY() + WIDE_GAP.getY()));
    chat->setKeepBackgroundVisible(true);
    // In the lobby the chat is a pane of the column, not the map's overlay
    // that stays on top of everything.
    chat->setStayOnTop(false);
    // The order of adding matters: the chat goes in first and the players' rows last, which puts
    // the rows in front.
    leftColumn->addChild(std::move(ownedChat));
    auto ownedChatDelegate = factory.createDelegate(*chat);
    chatDelegate = ownedChatDelegate.get();
    chatDelegate->setVisible(false, false);
    chatDelegate->setForceHandle(true);
    leftColumn->addChild(std::move(ownedChatDelegate));
    playersContainer->setPosition(Vector(0.0f, 0.0f));
    leftColumn->addChild(std::move(ownedPlayersContainer));
    addChild(std::move(ownedLeftColumn));
    worldParametersContainer = addChild(std::make_unique<WorldParametersContainer>(*this));
    createButtonBar();

    // Without audio or a mixer there is no voice, and playSound then does nothing.
    if (orvek::audio::Audio* audio = getGUI().getAudio()) {
        if (orvek::audio::Mixer* mixer = audio->getMixer()) {
            voice = std::make_unique<orvek::audio::SoundSource>(*mixer, nullptr);
            voice->setVolumeGroup("Voice");
        }
    }

    // The lobby hears itself and both neighbouring panels, so that one branch of onMessage can
    // tell when the last of them is hidden. The new-game panel must exist by now; the load panel
    // may be missing.
    addReceiver(this);
    hud.getNewGamePanel()->addReceiver(this);
    if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
        load->addReceiver(this);
    }
    setSuppressMessageReceiving(false);
}

GameLobbyPanel::~GameLobbyPanel() {
    // Done while the children still stand, since it takes playersContainer off the world's
    // receivers and clears its rows; the base class destroys the tree only after this body.
    followWorld(false);
    // It may still be attached to readyButton, so it goes before the button does.
    highlight.reset();
    voice.reset();
}

// An unchecked cast: the lobby can only be made under the client's own GUI, as the constructor
// assumes too.
GUI& GameLobbyPanel::getClientGUI() const { return static_cast<GUI&>(getGUI()); }

void GameLobbyPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getFactory();
    auto layout =
        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT);
    // A player who is no admin has no Load button; collapsing closes the hole it would leave
    // between the others.
    layout->setCollapseInvisible(true);
    auto ownedButtonBar = factory.createLayoutContainer(std::move(layout));
    buttonBar = ownedButtonBar.get();
    // The width comes from the content's dimension, so the constructor must set that before it
    // calls this.
    buttonBar->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    readyButton = buttonBar->addChild(factory.createButton(Text(language.get("GUI/Ready"))));
    // Made here but attached to nothing yet; refreshEnabled attaches and detaches it.
    highlight = std::make_unique<Highlight>(getGUI());
    loadButton = buttonBar->addChild(factory.createButton(Text(language.get("GUI/Load"))));
    cancelButton = buttonBar->addChild(factory.createButton(Text(language.get("GUI/Cancel"))));
    addChild(std::move(ownedButtonBar));
    readyButton->addReceiver(this);
    loadButton->addReceiver(this);
    cancelButton->addReceiver(this);
}

// Works out every control's state afresh from the controller, the countdown and the world, so it
// can be called after any change and as often as wanted. Until the server has named a controller,
// the controls stay as they are.
void GameLobbyPanel::refreshEnabled() {
    if (!world.hasController()) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    const bool admin = controller.isAdmin();
    const bool fresh = world.isNew();
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    readyButton->setCaption(Text(language.get(controller.isReady() ? "GUI/Unready" : "GUI/Ready")));
    // A game needs at least two non-native players: with one the button is off, with two it is on.
    // The countdown locks it too, so nobody can take back being ready from here while it runs.
    readyButton->setEnabled(!countdown && world.getPlayerManager().getControlledNonNativePlayerCount() > 1);
    // The highlight asks for a press, so it shows only on an enabled button that the player has
    // not pressed yet. It reads the enabled state set just above, so the order counts.
    if (controller.isReady() || !readyButton->isEnabled()) {
        highlight->detach();
    } else {
        highlight->attachTo(*readyButton);
    }
    loadButton->setVisible(admin, true);
    loadButton->setEnabled(!countdown && admin);
    // Load may just have appeared or gone, and the bar has to close up or make room.
    buttonBar->reposition();
    // Any player may change the rows of a new world, but its parameters are for the admin. Once
    // the world is not new, both are locked.
    playersContainer->setEnabled(!countdown && fresh);
    worldParametersContainer->setEnabled(!countdown && admin && fresh);
}

// A name without a sound silences whatever the voice is still playing. The audio needs no check
// here, because a voice exists only if the constructor found it.
void GameLobbyPanel::playSound(const std::string& name) {
    if (!voice) {
        return;
    }
    orvek::audio::Sound* sound = getGUI().getAudio()->getSoundManager()->contains(name);
    if (sound != nullptr) {
        voice->setSound(sound);
        voice->play();
    } else {
        voice->stop();
    }
}

void GameLobbyPanel::playFactionSound(const std::string&) {}

// Takes packets from connection 0 until none is waiting. A case that ends in break goes on with
// the next packet; one that returns leaves the rest queued for whoever reads the connection next.
void GameLobbyPanel::communicate() {
    GUI& gui = getClientGUI();
    orvek::network::tcp::Client& client = gui.getNetwork()->getTCPClient();
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    orvek::network::Network& network = *gui.getNetwork();
    // The time is taken anew for each packet, so that the chat case excuses just what its own line
    // cost.
    for (auto taken = std::chrono::steady_clock::now();; taken = std::chrono::steady_clock::now()) {
        orvek::network::NetworkMessage message = client.getMessage(0);
        if (!message) {
            break;
        }
        orvek::core::Packet& packet = message;
        switch (message.getCommand()) {
        case Command::CONTROLLER_ID: {
            orvek::core::logger.logInfo("Receiving info ...");
            unsigned char id = 0;
            packet >> id;
            world.setControllerID(id);
            std::string notKept;
            // The pane reads on in the packet where the ID ended, so the ID must be read first. A
            // text it returns goes to the chat below as plain text, so nothing in it acts as
            // formatting.
            if (StatusPane* pane = gui.getStatusPane()) {
                notKept = pane->keepSeatSecret(packet);
            }
            playersContainer->reset();
            chat->getTextField()->clear();
            if (!notKept.empty()) {
                chat->add(orvek::video::Text::fromPlainText(notKept));
            }
            break;
        }
        case Command::ANNOUNCEMENT: {
            // The key alone, from a copy: the reader takes the whole packet.
            std::string key;
            orvek::core::Packet copy(packet);
            copy >> key;
            const Text text = Announcement::read(world, packet);
            orvek::core::logger.logInfo("ANNOUNCE: " + text.toString());
            chat->add(text);
            if (key == WORLD_NOT_CREATED) {
                // The server has set the lobby up again: the choices can be
                // changed and the game started anew.
                countdown = false;
                refreshEnabled();
                // When hosting from the new-game panel the lobby's chat is out of sight, so the
                // reason is shown in a message as well and Start is enabled again. Packets still
                // queued wait for the next call.
                if (NewGamePanel* newGame = hud.getNewGamePanel(); newGame != nullptr && newGame->isVisible()) {
                    newGame->getStartButton()->setEnabled(true);
                    gui.getMessagePanel()->showKeepingCommunicator(language.get("Messages/Error"), text, newGame);
                    return;
                }
            } else if (text == language.get("Messages/Countdown5")) {
                // The countdown is known by its translated text, not by its key, so the entry must
                // read the same here as Announcement::read renders it. Only the announcement for
                // five locks the controls; the later ones change nothing here.
                countdown = true;
                refreshEnabled();
            } else if (text == language.get("Messages/CountdownStopped")) {
                countdown = false;
                refreshEnabled();
            }
            break;
        }
        case Command::CHAT: {
            signed char sender = 0;
            signed char receiver = 0;
            std::string text;
            packet >> sender >> receiver >> text;
            // Checked after all three reads, so a packet cut short anywhere adds no line.
            if (packet.isGood()) {
                chat->add(sender, receiver, text);
            }
            // A burst of chat lines holds back no join, ready state or countdown.
            network.excuseRunTime(
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - taken));
            break;
        }
        case orvek::network::ReservedCommand::DISCONNECTED:
            // Losing a lobby gives up its seat; in a running game the seat is kept, so that it can
            // be taken back. The flag is cleared only after it has been read here.
            if (StatusPane* pane = gui.getStatusPane(); pane != nullptr && !ofRunningGame) {
                pane->forgetSeat();
            }
            ofRunningGame = false;
            if (multiplayer) {
                hud.showMessage("Messages/NetworkError", "Messages/ConnectionLost");
            } else {
                hud.showMessage("Messages/Error", "Messages/Unknown");
            }
            setVisible(false, true);
            hud.getNewGamePanel()->setVisible(false, true);
            break;
        case Command::SERVER_INFO: {
            // A refused saved game leaves the lobby as it was, under the notice.
            NewGamePanel* newGame = hud.getNewGamePanel();
            // The panel the notice belongs to: the lobby if visible, else the new-game panel, else
            // none.
            orvek::gui::Panel* shown = isVisible()                                   ? static_cast<orvek::gui::Panel*>(this)
                                       : newGame != nullptr && newGame->isVisible() ? newGame
                                                                                    : nullptr;
            const std::string key = hud.showServerInfo(packet, multiplayer, shown != nullptr, shown);
            if (shown != nullptr && MenuHUD::refusesOnlyTheSave(key)) {
                return;
            }
            if (key == SEAT_UNKNOWN || key == "HostEndedGame") {
                // The secret names no seat of this game and never will (or
                // the game has ended). A full game or a seat held for
                // another keeps it: the seat may be this client's, held a
                // moment later.
                if (StatusPane* pane = gui.getStatusPane()) {
                    pane->forgetSeat();
                }
            }
            ofRunningGame = false;
            setVisible(false, true);
            return;
        }
        case Command::WORLD:
            try {
                // A packet that cannot be loaded throws; the refusal is shown and both panels
                // close rather than showing a world that did not load.
                world.load(packet);
            } catch (const std::exception& caught) {
                hud.showRefusedWorld(caught.what());
                setVisible(false, true);
                hud.getNewGamePanel()->setVisible(false, true);
                return;
            }
            // The rows are emptied and the players announced one by one, so that the world's
            // receivers take them up as if newly created. While the lobby does not follow the
            // world, these messages pass it by; followWorld rebuilds the rows later.
            playersContainer->reset();
            for (tarsune::world::Player* player : world.getPlayerManager().getItems()) {
                world.sendMessage(tarsune::world::WorldMessage::PLAYER_CREATED, player);
            }
            world.sendMessage(tarsune::world::WorldMessage::PARAMETERS_CHANGED, nullptr);
            break;
        case Command::RECORDS: {
            std::string error;
            world.getSerializer().deserialize(packet, error);
            break;
        }
        // Returns rather than breaks: what follows in the queue belongs to the running game, not
        // to the lobby. The panels are hidden before the status pane sets up the world.
        case Command::START_GAME:
            ofRunningGame = false;
            setVisible(false, true);
            hud.getNewGamePanel()->setVisible(false, true);
            gui.getStatusPane()->initWorld();
            return;
        default:
            break;
        }
    }
}

void GameLobbyPanel::followWorld(bool follow) {
    // SHOWN can come from three panels, so this may be asked for twice in a row; the check keeps
    // the receivers from being added or removed a second time.
    if (follow == following) {
        return;
    }
    following = follow;
    if (follow) {
        world.addReceiver(this);
        world.addReceiver(playersContainer);
        world.addReceiver(worldParametersContainer);
        // What the world did while nobody watched.
        playersContainer->rebuild();
        worldParametersContainer->refresh();
    } else {
        world.removeReceiver(this);
        world.removeReceiver(playersContainer);
        world.removeReceiver(worldParametersContainer);
        // Unwatched, the world may delete its players without a word: no
        // row keeps one.
        playersContainer->clear();
    }
}

void GameLobbyPanel::leave() {
    GUI& gui = getClientGUI();
    if (!ofRunningGame) {
        // A lobby holds no seat.
        gui.getStatusPane()->forgetSeat();
    }
    ofRunningGame = false;
    // Connection 0 is the one communicate reads. With the communicator cleared next, the lobby is
    // no longer asked to read it.
    gui.getNetwork()->getTCPClient().disconnect(0);
    gui.setCommunicator(nullptr);
    // The connection the status pane made is gone: it is idle again, so that
    // the next game can be hosted or joined from a fresh start.
    gui.getStatusPane()->setState(StatusPane::IDLE, true, false, false);
    // No row keeps a player the world is about to delete.
    playersContainer->clear();
    // The lobby is still shown and following when Cancel calls this, so the world is destroyed in
    // silence; otherwise its receivers would react to a world half gone.
    world.setSuppressMessageSending(true);
    world.destroy(true);
    world.setSuppressMessageSending(false);
}

// Sorts messages by sender: first the three panels being shown or hidden, then button presses,
// then the world's changes.
void GameLobbyPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    GUI& gui = getClientGUI();
    if (sender == this || sender == hud.getNewGamePanel() ||
        (hud.getLoadGamePanel() != nullptr && sender == hud.getLoadGamePanel())) {
        if (message == orvek::gui::MessageType::SHOWN) {
            // From here on the game's own connection counts, so the one to the master server is
            // closed.
            gui.getNetwork()->getTCPClient().disconnect(tarsune::core::CommunicationEndpoint::MASTER_SERVER_ID);
            followWorld(true);
            // A countdown left over from an earlier lobby would keep the controls locked.
            countdown = false;
            refreshEnabled();
        } else if (message == orvek::gui::MessageType::HIDDEN) {
            // Going from one of the panels to another hides the first before the second is shown.
            // Following then ends and starts again, and followWorld's rebuild catches up with
            // whatever was missed.
            const bool anyVisible = isVisible() || hud.getNewGamePanel()->isVisible() ||
                                    (hud.getLoadGamePanel() != nullptr && hud.getLoadGamePanel()->isVisible());
            if (!anyVisible) {
                followWorld(false);
            }
            if (voice) {
                voice->stop();
            }
        }
        return;
    }
    if (message == orvek::gui::MessageType::ACTIVATED) {
        if (sender == loadButton) {
            if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
                setVisible(false, true);
                // Set before the load panel opens, so that it knows to come back to the lobby.
                load->setReturnPanel(this);
                load->setVisible(true, true);
            }
        } else if (sender == readyButton) {
            // The packet is empty and nothing changes here yet: caption and highlight follow when
            // the world reports the changed player.
            ServerCommand::send(gui, Command::READY, orvek::core::Packet());
        } else if (sender == cancelButton) {
            // Alone with a new world, Cancel goes one step back: the world and its parameters are
            // reset on both sides, and the connection stays for another try. With other players,
            // or a world that is not new, it leaves the game for the main menu.
            if (!multiplayer && world.isNew()) {
                world.destroy(false);
                world.getParameters().reset();
                ServerCommand::send(gui, Command::RESET_WORLD, orvek::core::Packet());
                setVisible(false, true);
                hud.getNewGamePanel()->setVisible(true, true);
            } else {
                leave();
                setVisible(false, true);
                hud.getMenuPanel()->setVisible(true, true);
            }
        }
        return;
    }
    // These four can change who the admin is, who is ready or how many players there are, which is
    // what refreshEnabled looks at. The world's other messages leave the controls alone.
    if (sender == &world && (message == tarsune::world::WorldMessage::PARAMETERS_CHANGED ||
                             message == tarsune::world::WorldMessage::PLAYER_CREATED ||
                             message == tarsune::world::WorldMessage::PLAYER_REMOVED ||
                             message == tarsune::world::WorldMessage::PLAYER_CHANGED)) {
        refreshEnabled();
    }
}

} // namespace tarsune::client::gui::menu
