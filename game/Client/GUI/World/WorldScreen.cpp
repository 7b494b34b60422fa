#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/GUI/World/ResearchPanel.h"

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/Component.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Rand.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/Announcement.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/CinematicScreen.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/SceneRunner.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/Video.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Core/Command.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using tarsune::core::Command;

constexpr double MUSIC_FADE_IN = 1.0;
// The server's word that the running game was replaced by a saved game that
// waits in the lobby.
const std::string GAME_LOADED_IN_LOBBY = "GameLoadedInLobby";
// The server's notice that its host ended the game on purpose.
const std::string HOST_ENDED_GAME = "HostEndedGame";
constexpr unsigned int WORLD_TRACKS = 16;

// The last value drawn under a key, for each thread: the music rule never
// repeats the track it drew before.
std::map<std::string, unsigned int>& lastDrawn() {
    thread_local std::map<std::string, unsigned int> table;
    return table;
}

} // namespace

WorldScreen::WorldScreen(orvek::gui::GUI& gui, tarsune::world::World& world)
    : tarsune::client::gui::Screen(gui, world),
      source(*gui.getAudio()->getMixer(), nullptr),
      hud(nullptr),
      sceneDelegate(nullptr),
      sceneUpdated(false) {
    source.setVolumeGroup("Music");
    create();
    addMessageHandlers();
    addShortcuts();
    hud->align();
    addReceiver(this);
    setProgressive(true);
    setInteractive(false);
    setBlendFactor(-1.0);
    setVisible(false, false);
}

WorldScreen::~WorldScreen() {
    // The delegate stays a child until the base deletes it; it only holds
    // the runner, which never reaches the scene again.
    scene.reset();
}

void WorldScreen::create() {
    // Over the client's own GUI root the screen holds the map scene; over a
    // bare toolkit root (the HUDs' headless tests) it has none.
    if (auto* clientGUI = dynamic_cast<GUI*>(&getGUI())) {
        tarsune::client::scene::Video& video = clientGUI->getSceneVideo();
        scene = std::make_unique<tarsune::client::scene::WorldScene>(getWorld(), video, *video.getHeightfieldManager(),
                                                                     getCore(), getAudio(), &getInput());
    }
    sceneRunner = std::make_unique<tarsune::client::gui::SceneRunner>(scene.get(), getVideo(), true);
    sceneDelegate = addChild(getFactory().createDelegate(*sceneRunner));
    sceneDelegate->addReceiver(this);
    // The screen updates the delegate itself, and only while it is shown:
    // a hidden map neither moves nor tells its overlays to follow.
    sceneDelegate->setInteractive(false);
    hud = addChild(std::make_unique<WorldHUD>(*this));
}

void WorldScreen::communicate() {
    orvek::network::Network* network = getNetwork();
    if (network == nullptr) {
        return;
    }
    orvek::network::tcp::Client& client = network->getTCPClient();
    pump.drain([&client] { return client.getMessage(0); },
               [network](std::chrono::microseconds spent) { network->excuseRunTime(spent); });
}

void WorldScreen::communicate(const std::function<orvek::network::NetworkMessage()>& next) { pump.drain(next); }

void WorldScreen::addMessageHandlers() {
    tarsune::world::World& world = getWorld();
    // The menu's message dialog, over the client's own GUI root.
    auto menuHUD = [this]() -> menu::MenuHUD* {
        menu::MenuScreen* menuScreen = static_cast<GUI&>(getGUI()).getMenuScreen();
        return menuScreen != nullptr ? menuScreen->getHUD() : nullptr;
    };
    auto proceed = [](auto apply) {
        return [apply](orvek::network::NetworkMessage& message) {
            apply(message);
            return true;
        };
    };
    pump.on(Command::RECORDS, proceed([&world](orvek::network::NetworkMessage& message) {
                world.getSerializer().deserialize(message);
            }));
    pump.on(Command::CONTROLLER_ID, proceed([this, &world](orvek::network::NetworkMessage& message) {
                orvek::core::logger.logInfo("Receiving info ...");
                unsigned char id = 0;
                message >> id;
                if (!message.isGood()) {
                    ORVEK_WARNING("A controller message without a player was ignored.");
                } else {
                    // The server names the controlled player before it sends
                    // the world that holds it (a game loaded from the main
                    // menu has no player yet): the ID is kept, and the mirror
                    // only has a controller once that player exists.
                    world.setControllerID(id);
                    if (StatusPane* pane = static_cast<GUI&>(getGUI()).getStatusPane()) {
                        if (const std::string notKept = pane->keepSeatSecret(message); !notKept.empty()) {
                            hud->setMessageCaption(orvek::video::Text::fromPlainText(notKept));
                        }
                    }
                }
            }));
    pump.on(Command::ANNOUNCEMENT, [this, &world](orvek::network::NetworkMessage& message) {
        // The key alone, from a copy: the reader takes the whole packet.
        std::string key;
        orvek::core::Packet copy(message);
        copy >> key;
        const orvek::video::Text text = tarsune::client::gui::Announcement::read(world, message);
        orvek::core::logger.logInfo("ANNOUNCE: " + text.toString());
        hud->setMessageCaption(text);
        if (key == GAME_LOADED_IN_LOBBY) {
            // The saved game's seats and world follow for the lobby, which
            // reads on from here.
            if (StatusPane* pane = static_cast<GUI&>(getGUI()).getStatusPane()) {
                pane->returnToLobby();
                return false;
            }
        }
        return true;
    });
    // A burst of chat lines holds back no turn.
    pump.onFree(Command::CHAT, proceed([this](orvek::network::NetworkMessage& message) {
                signed char sender = 0;
                signed char addressee = 0;
                std::string text;
                message >> sender >> addressee >> text;
                if (message.isGood()) {
                    hud->getChatContainer()->add(static_cast<int>(sender), static_cast<int>(addressee), text);
                }
            }));
    pump.on(Command::DIPLOMACY_ACTION, proceed([&world](orvek::network::NetworkMessage& message) {
                world.getSerializer().deserializeDiplomacyAction(message);
            }));
    // A lost connection ends the game on this screen and the frame's
    // draining at once, as a server notice does: the map is drawn no more
    // while the menu comes.
    pump.on(orvek::network::ReservedCommand::DISCONNECTED, [this, &world, menuHUD](orvek::network::NetworkMessage&) {
        if (menu::MenuHUD* menu = menuHUD()) {
            if (world.getParameters().isMultiplayer()) {
                forgetSeatOfEndedGame();
                menu->showMessage("Messages/NetworkError", "Messages/ConnectionLost");
            } else {
                menu->showText("Messages/Error", describeLoss(*menu));
            }
        }
        setVisible(false, true);
        return false;
    });
    // A server notice ends the game on this screen and the frame's draining;
    // one that refuses only a saved game leaves the running game as it was,
    // under the notice.
    pump.on(Command::SERVER_INFO, [this, &world, menuHUD](orvek::network::NetworkMessage& message) {
        const bool running = isVisible() && world.hasController();
        if (menu::MenuHUD* menu = menuHUD()) {
            const std::string key = menu->showServerInfo(message, world.getParameters().isMultiplayer(), running);
            if (running && menu::MenuHUD::refusesOnlyTheSave(key)) {
                return false;
            }
            if (key == HOST_ENDED_GAME) {
                // The game is over: its seat is nobody's to take back.
                if (StatusPane* pane = static_cast<GUI&>(getGUI()).getStatusPane()) {
                    pane->forgetSeat();
                }
            }
        }
        setVisible(false, true);
        return false;
    });
    // A world this client cannot take ends the wait for it: the game cannot
    // start, and the player is back at the menu with the reason.
    pump.on(Command::WORLD, [this, &world, menuHUD](orvek::network::NetworkMessage& message) {
        try {
            world.load(message);
            return true;
        } catch (const std::exception& error) {
            if (menu::MenuHUD* menu = menuHUD()) {
                menu->showRefusedWorld(error.what());
            }
        }
        setVisible(false, true);
        return false;
    });
    pump.on(Command::SAVE_GAME, proceed([this](orvek::network::NetworkMessage& message) {
                // The save dialog writes the answer to the oldest waiting
                // target; automatic saves go without a caption.
                auto* savePanel = dynamic_cast<SaveGamePanel*>(hud->getSaveGamePanel());
                const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
                if (savePanel == nullptr || !savePanel->saveGame(message)) {
                    hud->setMessageCaption(language.get("Messages/GameSaveError"));
                } else if (!SaveGamePanel::isAutoSave(savePanel->getSaveFile())) {
                    hud->setMessageCaption(language.get("Messages/GameSaved"));
                }
            }));
    pump.on(Command::RESEARCH_COMPLETE, proceed([&world](orvek::network::NetworkMessage& message) {
                world.getSerializer().deserializeResearchComplete(message);
            }));
    pump.on(Command::PROCESSING_STARTED, proceed([this, &world](orvek::network::NetworkMessage&) {
                world.sendMessage(tarsune::world::WorldMessage::PROCESSING_STARTED, nullptr);
                world.getParameters().setTurn(world.getParameters().getTurn() + 1);
                if (orvek::gui::Panel* savePanel = hud->getSaveGamePanel()) {
                    world.addReceiver(savePanel);
                }
            }));
    pump.on(Command::PROCESSING_FINISHED, proceed([&world](orvek::network::NetworkMessage&) {
                world.sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
            }));
    pump.on(Command::RESET_WORLD, proceed([&world](orvek::network::NetworkMessage&) { world.destroy(false); }));
    pump.on(Command::WORLD_COMPLETE, proceed([this](orvek::network::NetworkMessage&) { completeWorld(); }));
}

void WorldScreen::forgetSeatOfEndedGame() {
    using Loss = tarsune::client::core::ServerManager::Loss;
    GUI& gui = static_cast<GUI&>(getGUI());
    tarsune::client::core::ServerManager* serverManager = gui.getServerManager();
    // Only the end of this client's own server is known here: a game
    // elsewhere may have lost only its connection, and its seat is taken
    // back later.
    if (serverManager != nullptr && gui.getStatusPane() != nullptr && serverManager->getLoss() == Loss::ENDED) {
        gui.getStatusPane()->forgetSeat();
    }
}

std::string WorldScreen::describeLoss(const menu::MenuHUD& menu) const {
    using Loss = tarsune::client::core::ServerManager::Loss;
    tarsune::client::core::ServerManager* serverManager = static_cast<GUI&>(getGUI()).getServerManager();
    const Loss loss = serverManager != nullptr ? serverManager->getLoss() : Loss::UNKNOWN;
    if (loss == Loss::UNKNOWN) {
        return menu.messageText("Messages/Unknown");
    }
    std::string text = menu.messageText(loss == Loss::ENDED ? "Messages/ServerEnded" : "Messages/ServerNotAnswering");
    // The game goes on from its last save, which Continue takes up.
    if (const SaveLoadPanel* load = menu.getLoadGamePanel(); load != nullptr && !load->getLastSave().first.empty()) {
        text += " " + menu.messageText("Messages/ContinueLastSave");
    }
    return text;
}

void WorldScreen::addShortcuts() {
    shortcuts.addControl(Key::E, [this] { toggleDialog(hud->getSettingsPanel()); });
    shortcuts.addControl(Key::L, [this] {
        // Open to whoever may load here, as the menu's load button is; the
        // dialog can always be closed again.
        orvek::gui::Panel* load = hud->getLoadGamePanel();
        if (mayLoad(getWorld()) || (load != nullptr && load->isVisible())) {
            toggleDialog(load);
        }
    });
    shortcuts.addControl(Key::N, [this] { source.stop(); });
    shortcuts.addControl(Key::S, [this] { toggleDialog(hud->getSaveGamePanel()); });
    // F11 and F12 count only without any other key held.
    shortcuts.addPlain(Key::F11, [this] {
        if (auto* savePanel = dynamic_cast<SaveGamePanel*>(hud->getSaveGamePanel())) {
            savePanel->quickSave();
        }
    });
    shortcuts.addPlain(Key::F12, [this] {
        if (auto* loadPanel = dynamic_cast<LoadGamePanel*>(hud->getLoadGamePanel());
            loadPanel != nullptr && mayLoad(getWorld())) {
            loadPanel->quickLoad();
        }
    });
}

void WorldScreen::completeWorld() {
    tarsune::world::World& world = getWorld();
    GUI& clientGUI = static_cast<GUI&>(getGUI());
    const bool controlled = world.hasController();
    world.getGenerator().setNeighbors();
    if (controlled) {
        tarsune::world::Player& controller = world.getController();
        controller.getPathfinder().init();
        controller.getAI().getThreatAgent().process();
    }
    world.getResearchTree().generate();
    if (scene != nullptr) {
        scene->build();
    }
    world.sendCreationMessages();
    world.sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    if (controlled) {
        world.getController().setSightedTerritoriesAsRead();
    }
    // The server learns the settings it keeps at the start of every game.
    if (auto* settings = dynamic_cast<SettingsPanel*>(hud->getSettingsPanel())) {
        settings->sendServerSideSettings();
    }
    // The research tree's widgets come once the map and its world stand.
    if (ResearchPanel* research = hud->getResearchPanel()) {
        research->createTree();
    }
    if (controlled && scene != nullptr) {
        if (const tarsune::world::Territory* start = world.getController().getStartTerritory()) {
            scene->getCameraManager().setFocusTarget(start->getPosition(), true);
        }
    }
    orvek::core::logger.logInfo("Complete.");
    menu::MenuScreen* menuScreen = clientGUI.getMenuScreen();
    if (!controlled) {
        ORVEK_WARNING("The world is complete, but no player is controlled here: leaving the game.");
        if (menuScreen != nullptr) {
            menuScreen->getHUD()->showMessage("Messages/Error", "Messages/Unknown");
        }
        return;
    }
    orvek::core::ConfigManager& config = *getCore()->getConfigManager();
    CinematicScreen* cinematicScreen = clientGUI.getCinematicScreen();
    const std::string intro = "Languages/" + config.get("SpokenLanguage") + "/Intro";
    orvek::cinematics::Cinematics* cinematics = getCinematics();
    if (config.getBool("PlayCutscenes") && world.getParameters().getTurn() == 1 && cinematicScreen != nullptr &&
        cinematics != nullptr && cinematics->getClipManager()->contains(intro) != nullptr && playIntro(intro)) {
        // The cinematic screen shows this screen when the clip has ended.
    } else {
        setInteractive(true);
        setVisible(true, true);
    }
    if (menuScreen != nullptr) {
        menuScreen->setVisible(false, true);
    }
    if (StatusPane* statusPane = clientGUI.getStatusPane(); statusPane != nullptr && !statusPane->hasState(StatusPane::IDLE)) {
        statusPane->setState(StatusPane::IDLE, true, false, false);
    }
}

bool WorldScreen::playIntro(const std::string& name) {
    try {
        static_cast<GUI&>(getGUI()).getCinematicScreen()->play(name);
        return true;
    } catch (const std::exception& error) {
        ORVEK_WARNING("The intro \"" + name + "\" cannot be played: " + error.what());
        return false;
    }
}

void WorldScreen::update(unsigned int elapsed) {
    orvek::gui::Component::update(elapsed);
    // Once a frame: the cinematic screen may have updated the scene already
    // when it handed the frame over to this screen.
    if (isVisible() && !sceneUpdated) {
        sceneDelegate->update(elapsed);
    }
    if (!isVisible() || source.isPlaying() || source.isPaused()) {
        return;
    }
    pickMusic();
}

void WorldScreen::pickMusic() {
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr) {
        return;
    }
    std::string name;
    if (source.getMusic() != nullptr && source.getMusic()->getName() == "Menu" &&
        getWorld().getParameters().getTurn() <= 1) {
        // The first track of a game; it counts as the last pick, so that the
        // next one differs from it too.
        name = "World0";
        lastDrawn()["Music"] = 0;
    } else {
        if (!orvek::core::rng) {
            orvek::core::rng.reset(new orvek::core::Rand(0));
        }
        std::map<std::string, unsigned int>& table = lastDrawn();
        auto last = table.find("Music");
        const unsigned int previous =
            last != table.end() ? last->second : orvek::core::rng->_get(0u, WORLD_TRACKS - 1);
        unsigned int track = orvek::core::rng->_get(0u, WORLD_TRACKS - 2);
        if (track >= previous) {
            ++track;
        }
        table["Music"] = track;
        name = "World" + std::to_string(track);
    }
    orvek::audio::Music* music = audio->getMusicManager()->contains(name);
    if (music == nullptr) {
        // Without the track the source stays idle, and the next frame draws again.
        return;
    }
    source.setMusic(music);
    source.fadeIn(MUSIC_FADE_IN);
}

bool WorldScreen::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    // While the player types into a text box (a unit, city or design name,
    // a saved game's name), the box takes every key first: its letters are
    // not order shortcuts, Space does not end the turn, Tab does not cycle
    // the idle units, and Enter, "/" and "`" do not reach the chat. Key
    // releases go on as before, so that a key held down before the typing
    // began (an arrow scrolling the map) is let go.
    if (hud != nullptr && keyboard.isEvent() && !keyboard.isKeyRelease()) {
        if (orvek::gui::TextBox* box = hud->getTypingTextBox()) {
            box->handle();
            return true;
        }
    }
    if (shortcuts.handle(keyboard)) {
        return true;
    }
    return tarsune::client::gui::Screen::handle();
}

void WorldScreen::render() {
    sceneUpdated = false;
    tarsune::client::gui::Screen::render();
}

void WorldScreen::toggleDialog(orvek::gui::Panel* dialog) {
    if (dialog == nullptr) {
        return;
    }
    if (dialog->isVisible()) {
        dialog->setVisible(false, true);
        return;
    }
    // A dialog opened over the in-game menu takes its place, as one the menu
    // opens itself does, and returns to it; one opened over the map returns
    // to the map.
    if (MenuPanel* menu = hud->getMenuPanel(); menu != nullptr && menu->isVisible()) {
        menu->openDialog(dialog);
        return;
    }
    MenuPanel::openFromElsewhere(*dialog);
    dialog->setVisible(true, true);
    dialog->bringToFront();
}

void WorldScreen::setInteractive(bool interactive) {
    if (scene != nullptr) {
        scene->setInteractive(interactive);
    }
    sceneDelegate->setInteractive(interactive);
    tarsune::client::gui::Screen::setInteractive(interactive);
}

void WorldScreen::setVisible(bool visible, bool notify) {
    if (scene != nullptr) {
        scene->setVisible(visible);
    }
    if (sceneDelegate != nullptr) {
        sceneDelegate->setVisible(visible, notify);
    }
    orvek::gui::Component::setVisible(visible, notify);
}

bool WorldScreen::mayLoad(const tarsune::world::World& world) {
    return world.getPlayerManager().getHumanPlayerCount() < 2 ||
           (world.hasController() && world.getController().isAdmin());
}

void WorldScreen::end() {
    setInteractive(false);
    setVisible(false, true);
    // With word to the scene and the HUD, so that none of them keeps a
    // territory, unit or city of the game for the next one to meet.
    tarsune::world::World& world = getWorld();
    const bool suppressed = world.isSuppressSendingMessages();
    world.setSuppressMessageSending(false);
    world.destroy(true);
    world.setSuppressMessageSending(suppressed);
}

void WorldScreen::align() {
    if (hud != nullptr) {
        hud->align();
    }
}

void WorldScreen::onMessage(const orvek::core::Message& message) {
    tarsune::client::gui::Screen::onMessage(message);
    if (message.getSender() == static_cast<orvek::core::Messenger*>(this)) {
        if (message.getType() == orvek::gui::MessageType::SHOWN) {
            hud->refresh();
            if (scene != nullptr) {
                scene->getCamera().setAsListener();
            }
            if (map::MapHUD* mapHUD = hud->getMapHUD()) {
                mapHUD->orderColonyPodDeployment();
            }
        } else if (message.getType() == orvek::gui::MessageType::HIDDEN) {
            // The map's tooltip is the GUI's: it does not stay over the
            // screen that comes instead (a lost game's notice, the menu).
            if (map::MapHUD* mapHUD = hud->getMapHUD(); mapHUD != nullptr && mapHUD->getTerritoryHint() != nullptr) {
                mapHUD->getTerritoryHint()->setTerritory(nullptr);
            }
        }
        return;
    }
    if (message.getSender() == static_cast<orvek::core::Messenger*>(sceneDelegate)) {
        sceneUpdated = sceneUpdated || message.getType() == orvek::gui::MessageType::ACTIVATED;
        return;
    }
    if (message.getSender() == static_cast<orvek::core::Messenger*>(&getGUI()) &&
        message.getType() == orvek::gui::MessageType::DIMENSION_CHANGED) {
        sceneDelegate->setDimension(getGUI().getStoredDimension());
        if (scene != nullptr) {
            scene->setCameraClippingPlanes();
        }
    }
}

void WorldScreen::reload(bool onlyModified) {
    if (scene != nullptr) {
        scene->setFromDirectory();
    }
    tarsune::client::gui::Screen::reload(onlyModified);
}

void WorldScreen::toggleHUDVisible(bool fade) {
    tarsune::client::gui::Screen::toggleHUDVisible(fade);
    hud->toggleVisible(true);
    if (!fade && hud->getBlendDuration() != 0) {
        hud->setBlendFactor(hud->isVisible() ? 1.0 : 0.0);
    }
}

} // namespace tarsune::client::gui::world
