#include <signal.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/Compressor.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/ProcessManager.h"
#include "engine/GUI/Blink.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/CinematicScreen.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/World/KeyboardScrollController.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/MouseDragScrollController.h"
#include "game/Client/GUI/World/MouseEdgeScrollController.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/Client/GUI/World/TurnNotification.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "engine/Video/String.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/FontStyle.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/GUI/World/ZoomController.h"
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"
#include "engine/GUI/Hint.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Overlay/MovementArea.h"
#include "game/Client/Scene/Overlay/MovementLine.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Core/Command.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/TinyServerWorld.h"
#include "tests/game/Client/GUI/PeerTesting.h"
#include "tests/game/Client/GUI/World/ReportAndTipTesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Packet;
using orvek::core::Vector;
using orvek::network::NetworkMessage;
using tarsune::client::gui::LoadGamePanel;
using tarsune::client::gui::SaveGamePanel;
using tarsune::client::gui::SettingsPanel;
using tarsune::client::gui::StatusPane;
using tarsune::world::SavedGames;
using tarsune::client::gui::world::WorldHUD;
using tarsune::client::gui::world::WorldScreen;
using tarsune::core::Command;

NetworkMessage message(unsigned short command, const Packet& packet = Packet()) {
    return NetworkMessage(command, packet, -1, 0);
}

Packet byte(unsigned char value) {
    Packet packet;
    packet << value;
    return packet;
}

Packet strings(const std::vector<std::string>& values) {
    Packet packet;
    for (const std::string& value : values) {
        packet << value;
    }
    return packet;
}

NetworkMessage chat(signed char sender, signed char addressee, const std::string& text) {
    Packet packet;
    packet << sender << addressee << text;
    return message(Command::CHAT, packet);
}

// Records the world's messages with the turn at the time of each.
class WorldProbe : public orvek::core::Messenger {
public:
    explicit WorldProbe(tarsune::world::World& world, std::function<void(unsigned int)> seen = nullptr)
        : seen(std::move(seen)), world(world) {
        world.addReceiver(this);
    }
    ~WorldProbe() override { world.removeReceiver(this); }
    void onMessage(const orvek::core::Message& message) override {
        if (message.getSender() == &world) {
            got.emplace_back(message.getType(), world.getParameters().getTurn());
            if (seen) {
                seen(message.getType());
            }
        }
    }
    std::vector<std::pair<unsigned int, unsigned int>> got;
    std::function<void(unsigned int)> seen;

private:
    tarsune::world::World& world;
};

// The real client GUI over the whole data set, shared by the cases, with a
// game world generated by the world library as the server would, and an
// inbox of server messages the case scripts.
class WorldScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell("English", {}, true);
        shell->create();
        server = clientguitesting::makeTinyServerWorld(*shell->core->getLanguageManager(), 3);
        server->setSuppressMessageSending(false);
    }

    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        delete shell;
        shell = nullptr;
    }

    void SetUp() override {
        screen = shell->gui->getWorldScreen();
        hud = screen->getHUD();
        shell->core->getConfigManager()->set("PlayCutscenes", false);
    }

    void TearDown() override {
        // Back to the main menu with an empty mirror, whatever the case did.
        StatusPane& pane = *shell->gui->getStatusPane();
        if (screen->isVisible() || !pane.hasState(StatusPane::IDLE)) {
            if (!pane.hasState(StatusPane::LEAVING_GAME)) {
                pane.leaveGame();
            }
            // The pane waits for the menu's fade, which a case need not watch.
            shell->gui->getMenuScreen()->setBlendFactor(1.0);
            EXPECT_TRUE(shell->runUntil([&] { return pane.hasState(StatusPane::IDLE); }));
        }
        shell->gui->getMessagePanel()->setVisible(false, false);
        screen->getMusicSource().stop();
        shell->world->getParameters().setMultiplayer(false);
        shell->drawMap(true);
    }

    // Hands the messages to the world screen's pump; what it leaves stays.
    void pump(std::deque<NetworkMessage>& inbox) {
        screen->communicate([&inbox] {
            if (inbox.empty()) {
                return NetworkMessage(0, Packet(), -1, 0);
            }
            NetworkMessage next = inbox.front();
            inbox.pop_front();
            return next;
        });
    }
    void pump(std::deque<NetworkMessage>&& inbox) { pump(inbox); }

    // What the server sends a client when the game starts: the controlled
    // player, the world and its end.
    std::deque<NetworkMessage> worldTransfer(unsigned char controller = 0) const {
        Packet world;
        server->getSerializer().serializeWorld(world);
        return {message(Command::CONTROLLER_ID, byte(controller)), message(Command::WORLD, world),
                message(Command::WORLD_COMPLETE)};
    }

    // The world transfer, as the status pane starts it.
    void startGame() {
        shell->gui->getStatusPane()->initWorld();
        pump(worldTransfer());
        ASSERT_TRUE(shell->world->hasController());
    }

    // The game started with the map alone in front: no turn banner, report
    // or tip; the map itself is not drawn.
    void startOverTheBareMap() {
        shell->drawMap(false);
        startGame();
        hud->getTurnNotification()->setVisible(false, false);
        ASSERT_TRUE(reportandtiptesting::dismissReportAndTip(*hud, [&] { shell->frames(1); }))
            << "the turn report or the tip stays open";
    }

    std::string chatLog() const {
        return hud->getChatContainer()->getTextField()->getCaption().toString();
    }
    std::string dialogTitle() const {
        return shell->gui->getMessagePanel()->getTitle()->getCaption().toString();
    }
    std::string dialogText() const {
        return shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString();
    }
    std::string caption() const { return hud->getMessageLabel()->getCaption().toString(); }

    // Advances a component alone by count steps of step milliseconds.
    static void advance(orvek::gui::Component& component, unsigned int count, unsigned int step) {
        for (unsigned int i = 0; i < count; ++i) {
            component.update(step);
        }
    }

    // One input event handed to a component as the GUI root would.
    bool offer(orvek::gui::Component& component, const orvek::input::Event& event) {
        orvek::input::EventManager& events = *shell->input->getEventManager();
        events.add(event);
        EXPECT_TRUE(events.hasNext(*shell->input->getKeyboard()));
        shell->input->getMouse()->update();
        return component.handle();
    }
    static orvek::input::Event key(bool press, int code) {
        orvek::input::Event event(press ? orvek::input::EventType::KEY_PRESS : orvek::input::EventType::KEY_RELEASE);
        event.setKeyboardKey(code);
        return event;
    }
    // Control and the key pressed and let go, as the world screen's
    // shortcuts take them.
    void controlKey(int code) {
        offer(*screen, key(true, WorldScreen::Key::LEFT_CONTROL));
        offer(*screen, key(true, code));
        offer(*screen, key(false, code));
        offer(*screen, key(false, WorldScreen::Key::LEFT_CONTROL));
    }
    static orvek::input::Event mouse(int type, int x, int y) {
        orvek::input::Event event(type);
        event.setMousePositionX(x);
        event.setMousePositionY(y);
        event.setMouseButton(0);
        return event;
    }

    // After the frame that applies the move: only children that stay on top
    // (captions, controllers) come after the component in the HUD.
    bool inFront(orvek::gui::Component* component) {
        shell->frames(1, 16);
        const auto& children = hud->getChildren();
        auto at = std::find(children.begin(), children.end(), component);
        if (at == children.end()) {
            return false;
        }
        return std::all_of(std::next(at), children.end(),
                           [](const orvek::gui::Component* later) { return later->isStayOnTop(); });
    }

    static Shell* shell;
    static tarsune::world::World* server;
    WorldScreen* screen = nullptr;
    WorldHUD* hud = nullptr;
};

Shell* WorldScreenTest::shell = nullptr;
tarsune::world::World* WorldScreenTest::server = nullptr;

TEST_F(WorldScreenTest, CompleteWorldShowsTheMapWithTheTurnOneNotificationAndEndsTheWait) {
    // The suite's first game: no research tree stands yet. The world
    // announces itself over a built map, and the research tree's widgets
    // come after that.
    ASSERT_TRUE(hud->getResearchPanel()->getItems().empty());
    std::size_t nodesAtCreation = 1;
    std::size_t mapNodesAtCreation = 0;
    WorldProbe probe(*shell->world, [&](unsigned int type) {
        if (type == tarsune::world::WorldMessage::WORLD_CREATED) {
            nodesAtCreation = hud->getResearchPanel()->getItems().size();
            mapNodesAtCreation = screen->getScene()->getTerritoryNodeCount();
        }
    });
    startGame();
    EXPECT_EQ(nodesAtCreation, 0u);
    EXPECT_GT(mapNodesAtCreation, 0u);
    EXPECT_FALSE(hud->getResearchPanel()->getItems().empty());
    tarsune::world::World& world = *shell->world;
    EXPECT_EQ(world.getControllerID(), 0);
    EXPECT_EQ(world.getParameters().getTurn(), 1u);
    EXPECT_EQ(world.getTerritoryManager().getItems().size(), server->getTerritoryManager().getItems().size());
    EXPECT_EQ(screen->getScene()->getTerritoryNodeCount(), world.getTerritoryManager().getItems().size());
    // The mirror announced the received world, then the end of a turn.
    ASSERT_GE(probe.got.size(), 2u);
    EXPECT_EQ(probe.got[probe.got.size() - 2].first, tarsune::world::WorldMessage::WORLD_CREATED);
    EXPECT_EQ(probe.got.back().first, tarsune::world::WorldMessage::PROCESSING_FINISHED);
    // The camera jumped to the start territory.
    const tarsune::world::Territory* start = world.getController().getStartTerritory();
    ASSERT_NE(start, nullptr);
    const Vector focus = screen->getScene()->getCameraManager().getFocusTarget();
    EXPECT_EQ(focus.getX(), start->getPosition().getX());
    EXPECT_EQ(focus.getY(), start->getPosition().getY());
    // Shown at once without cutscenes; the menu goes, the status pane is idle.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isInteractive());
    EXPECT_TRUE(screen->getScene()->isVisible());
    EXPECT_FALSE(shell->gui->getMenuScreen()->isVisible());
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::IDLE));
    // The turn notification of turn 1: the faction and the date.
    tarsune::client::gui::world::TurnNotification& notification = *hud->getTurnNotification();
    EXPECT_TRUE(notification.isVisible());
    const std::string text = notification.getLabel()->getCaption().toString();
    EXPECT_NE(text.find(world.getController().getFaction()->getDisplayName()), std::string::npos) << text;
    EXPECT_NE(text.find(world.getParameters().getDate(world.getLanguageManager())), std::string::npos) << text;

    // It fades in over a second, stays two and fades out.
    advance(notification, 63, 16);
    EXPECT_EQ(notification.getBlendFactor(), 1.0);
    // The menu screen's fade-out is its own; the picture shows the map.
    shell->gui->getMenuScreen()->setBlendFactor(0.0);
    shell->screenshot("WorldScreenTurnNotification");
    advance(notification, 124, 16);
    EXPECT_TRUE(notification.isVisible()) << "1984 ms shown";
    advance(notification, 2, 16);
    EXPECT_FALSE(notification.isVisible()) << "2016 ms shown";
    advance(notification, 70, 16);
    EXPECT_EQ(notification.getBlendFactor(), 0.0);
    // A turn while the HUD is toggled away shows no notification.
    hud->setBlendFactor(0.0);
    pump({message(Command::PROCESSING_STARTED), message(Command::PROCESSING_FINISHED)});
    EXPECT_FALSE(notification.isVisible());
    hud->setBlendFactor(1.0);
    shell->screenshot("WorldScreenMap");
    // The map is updated once a frame while it is shown, and not while hidden.
    guitesting::MessageLog sceneUpdates;
    screen->getSceneDelegate()->addReceiver(&sceneUpdates);
    shell->frames(2, 16);
    EXPECT_EQ(sceneUpdates.typesAmong({orvek::gui::MessageType::ACTIVATED}).size(), 2u);
    screen->setVisible(false, true);
    shell->frames(1, 16);
    EXPECT_EQ(sceneUpdates.typesAmong({orvek::gui::MessageType::ACTIVATED}).size(), 2u);
    EXPECT_FALSE(screen->getScene()->isVisible());
    screen->getSceneDelegate()->removeReceiver(&sceneUpdates);
}

TEST_F(WorldScreenTest, WorldCompleteWithoutAControllerLeavesTheGame) {
    shell->gui->getStatusPane()->initWorld();
    std::deque<NetworkMessage> inbox = worldTransfer(200);
    pump(inbox);
    EXPECT_FALSE(shell->world->hasController());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::LEAVING_GAME));
    EXPECT_EQ(dialogTitle(), shell->text("Messages/Error"));
    EXPECT_EQ(dialogText(), shell->text("Messages/Unknown"));
}

TEST_F(WorldScreenTest, CutscenesShowTheIntroFirstOnTurnOneAndTheScreenAfterIt) {
    shell->core->getConfigManager()->set("PlayCutscenes", true);
    // Without an intro clip in the data set the screen shows at once.
    startGame();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(shell->gui->getMenuScreen()->isVisible());
    TearDown();

    // A clip of the data set stands in for the intro, with its sound track.
    const std::filesystem::path clips = std::filesystem::path(TARSUNE_BINARIES_DIR) / ".." / "Data" / "Cinematics" / "Clips";
    shell->cinematics->getClipManager()->setFromFile("Languages/English/Intro", (clips / "FrameCounter.mkv").string());
    shell->audio->getMusicManager()->setFromFile("Languages/English/Intro", (clips / "FrameCounter.ogg").string());
    shell->gui->getMenuScreen()->setVisible(true, true);
    startGame();
    tarsune::client::gui::CinematicScreen& cinematic = *shell->gui->getCinematicScreen();
    EXPECT_TRUE(cinematic.isVisible());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(shell->gui->getMenuScreen()->isVisible());
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::IDLE));
    // Escape ends the clip; the world screen comes.
    shell->script.frame().keyPress(256).keyRelease(256);
    EXPECT_TRUE(shell->runUntil([&] { return screen->isVisible(); }));
    EXPECT_TRUE(screen->isInteractive());
    EXPECT_FALSE(cinematic.isVisible());
}

TEST_F(WorldScreenTest, ServerNoticeEndsTheFramesDrainingAndHidesTheScreen) {
    struct Case {
        bool multiplayer;
        const char* title;
        const char* text;
    };
    for (const Case& c : {Case{false, "Messages/Error", "Messages/Unknown"},
                          Case{true, "Messages/ServerInfo", "Messages/IncompatibleVersion"}}) {
        SCOPED_TRACE(c.multiplayer);
        startGame();
        shell->world->getParameters().setMultiplayer(c.multiplayer);
        const std::string before = c.multiplayer ? "before in multiplayer" : "before alone";
        const std::string after = c.multiplayer ? "after in multiplayer" : "after alone";
        std::deque<NetworkMessage> inbox = {chat(1, -1, before),
                                            message(Command::SERVER_INFO, strings({"IncompatibleVersion"})),
                                            chat(1, -1, after)};
        pump(inbox);
        EXPECT_NE(chatLog().find(before), std::string::npos);
        EXPECT_EQ(chatLog().find(after), std::string::npos);
        ASSERT_EQ(inbox.size(), 1u) << "the rest waits for a later frame";
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(dialogTitle(), shell->text(c.title));
        EXPECT_EQ(dialogText(), shell->text(c.text));
        EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::LEAVING_GAME));
        pump(inbox);
        EXPECT_NE(chatLog().find(after), std::string::npos);
        TearDown();
    }
}

// A lost connection ends the game screen at once and the frame's draining,
// as a server notice does: the map is no longer drawn while the menu comes,
// and a second loss in the same inbox shows no second notice. A single-player
// notice names the cause the client knows of its own server: it ended (killed)
// or it stopped answering (hung).
TEST_F(WorldScreenTest, ALostConnectionEndsTheGameScreenAtOnceAndNamesTheKnownCause) {
    tarsune::client::core::ServerManager& serverManager = *shell->gui->getServerManager();
    enum class Server { REMOTE, KILLED, HUNG };
    struct Case {
        const char* name;
        bool multiplayer;
        Server server;
        const char* title;
        const char* cause;
    };
    for (const Case& c : {Case{"multiplayer", true, Server::REMOTE, "Messages/NetworkError", "Messages/ConnectionLost"},
                          Case{"killed", false, Server::KILLED, "Messages/Error", "Messages/ServerEnded"},
                          Case{"hung", false, Server::HUNG, "Messages/Error", "Messages/ServerNotAnswering"}}) {
        SCOPED_TRACE(c.name);
        int serverID = 0;
        if (c.server != Server::REMOTE) {
            ASSERT_EQ(serverManager.start(true, true), tarsune::client::core::ServerManager::Start::STARTED);
            serverID = shell->core->getProcessManager()->contains("Server")->getID();
            ASSERT_EQ(kill(serverID, c.server == Server::KILLED ? SIGKILL : SIGSTOP), 0);
        }
        startGame();
        shell->world->getParameters().setMultiplayer(c.multiplayer);
        std::deque<NetworkMessage> inbox = {message(orvek::network::ReservedCommand::DISCONNECTED),
                                            message(orvek::network::ReservedCommand::DISCONNECTED)};
        pump(inbox);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(inbox.size(), 1u) << "the rest waits for a later frame";
        EXPECT_EQ(dialogTitle(), shell->text(c.title));
        const std::string text = dialogText();
        EXPECT_EQ(text.rfind(shell->text(c.cause), 0), 0u) << text;
        if (!c.multiplayer) {
            const bool saved = !shell->gui->getMenuScreen()->getHUD()->getLoadGamePanel()->getLastSave().first.empty();
            EXPECT_EQ(text.find(shell->text("Messages/ContinueLastSave")) != std::string::npos, saved) << text;
        }
        EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::LEAVING_GAME));
        // The menu comes without waiting for the map: it takes clicks once
        // its own fade has ended.
        EXPECT_TRUE(shell->runUntil([&] { return shell->gui->getMenuScreen()->isInteractive(); }));
        if (serverID != 0) {
            kill(serverID, SIGCONT);
            serverManager.terminate();
        }
        TearDown();
    }
}

TEST_F(WorldScreenTest, CommandsReachTheMirrorAndTheHUD) {
    startGame();
    tarsune::world::World& world = *shell->world;
    WorldProbe probe(world);
    // Turn processing: announced before the turn advances, twice.
    pump({message(Command::PROCESSING_STARTED), message(Command::PROCESSING_STARTED),
          message(Command::PROCESSING_FINISHED)});
    EXPECT_EQ(probe.got, (std::vector<std::pair<unsigned int, unsigned int>>{
                             {tarsune::world::WorldMessage::PROCESSING_STARTED, 1},
                             {tarsune::world::WorldMessage::PROCESSING_STARTED, 2},
                             {tarsune::world::WorldMessage::PROCESSING_FINISHED, 3}}));
    EXPECT_EQ(world.getParameters().getTurn(), 3u);

    // A controller naming no player leaves the mirror without a controller;
    // a cut message changes nothing.
    pump({message(Command::CONTROLLER_ID, byte(77))});
    EXPECT_FALSE(world.hasController());
    pump({message(Command::CONTROLLER_ID, byte(1)), message(Command::CONTROLLER_ID)});
    EXPECT_EQ(world.getControllerID(), 1);
    pump({message(Command::CONTROLLER_ID, byte(0))});

    // Chat lines with signed sender and addressee; an unknown command and a
    // cut chat change nothing.
    pump({chat(1, 0, "to you"), message(999, strings({"x"})), message(Command::CHAT, byte(1))});
    EXPECT_NE(chatLog().find("to you"), std::string::npos);

    // A world reset keeps the players and drops the entities.
    const std::size_t players = world.getPlayerManager().getItems().size();
    pump({message(Command::RESET_WORLD)});
    EXPECT_EQ(world.getPlayerManager().getItems().size(), players);
    EXPECT_TRUE(world.getTerritoryManager().getItems().empty());
}

TEST_F(WorldScreenTest, AnnouncementsShowTheirTextOrTheUnknownTextForBadPackets) {
    startGame();
    const std::string unknown = shell->text("Messages/Unknown");
    struct Case {
        const char* name;
        Packet packet;
        std::string shown;
    };
    Packet cut;
    cut << std::string("PlayerLeftGame");
    std::string bytes = cut.getData();
    cut = Packet(bytes.substr(0, bytes.size() - 3));
    const Case cases[] = {
        {"filled", strings({"PlayerLeftGame", "Bea"}), "Bea has left the game; a computer player takes over."},
        {"without placeholders", strings({"ServerFull"}), shell->text("Messages/ServerFull")},
        {"missing key", strings({"NoSuchMessage"}), unknown},
        {"too few arguments", strings({"PlayerLeftGame"}), unknown},
        {"cut packet", cut, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->getMessageLabel()->setCaption(orvek::video::Text(""), false);
        pump({message(Command::ANNOUNCEMENT, c.packet)});
        EXPECT_EQ(caption(), c.shown);
        EXPECT_TRUE(hud->getMessageLabel()->isVisible());
    }
}

// What a hostile player names themself, or a server rewrites, fills the
// announcement as written; and no caption, whatever its markup names, fails
// its layout in the frames that follow.
TEST_F(WorldScreenTest, AnnouncedNamesShowAsWrittenAndNoCaptionEndsTheFrame) {
    startGame();
    orvek::gui::Label& label = *hud->getMessageLabel();
    const std::string left = shell->text("Messages/PlayerLeftGame");
    const std::string rest = left.substr(left.find("%1%") + 3);
    // Our own texts are markup; a missing picture, font or huge size in them
    // shows as nothing, in the default font, or at the bounded size.
    auto announce = [&](const std::string& name) {
        return [this, name] { pump({message(Command::ANNOUNCEMENT, strings({"PlayerLeftGame", name}))}); };
    };
    auto own = [&](const std::string& markup) { return [this, markup] { hud->setMessageCaption(markup); }; };
    struct Case {
        const char* name;
        std::function<void()> show;
        std::string shown;
    };
    const Case cases[] = {
        {"a name that styles", announce("<style color='Red'/>Bea"), "<style color='Red'/>Bea" + rest},
        {"a name that names a picture", announce("<icon texture='x'/>"), "<icon texture='x'/>" + rest},
        {"a name with a huge size and a break", announce("<style size='60000'/>B<br/>ea"),
         "<style size='60000'/>B<br/>ea" + rest},
        {"our markup naming a missing picture", own("<icon texture='NoSuchPicture'/>Hi"),
         "<icon texture='NoSuchPicture'/>Hi"},
        {"our markup naming a missing font", own("<style font='NoSuchFont'/>Hi"), "Hi"},
        {"our markup with a huge size", own("<style size='60000'/>Hi"), "Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(caption(), c.shown);
        ASSERT_TRUE(shell->runUntil([&] { return !label.isModified() && label.getShownText().toString() == c.shown; }));
        for (const auto& line : label.getCaption().getLines()) {
            for (const auto& item : line) {
                if (item->getType() == orvek::video::TextItem::STRING) {
                    const auto& string = static_cast<const orvek::video::String&>(*item);
                    EXPECT_NE(string.getStyle().getColor(), orvek::core::Color::RED) << string.toString();
                    EXPECT_LE(string.getEffectiveStyle().getSize(), orvek::video::FontStyle::MAX_SIZE);
                }
            }
        }
        EXPECT_EQ(label.getCaption().getLines().size(), 1u) << "a name adds no line";
    }
}

TEST_F(WorldScreenTest, SavedGamesGoToTheirRequestsAndOneNobodyAskedForShowsTheSaveError) {
    shell->core->getConfigManager()->set("AutoSave", true);
    startGame();
    auto* save = dynamic_cast<SaveGamePanel*>(hud->getSaveGamePanel());
    ASSERT_NE(save, nullptr);
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    auto answer = [&](const std::string& bytes) {
        hud->getMessageLabel()->setCaption(orvek::video::Text(""), false);
        pump({message(Command::SAVE_GAME, Packet(bytes))});
        return caption();
    };
    // The received world counts as the end of a turn: its automatic save
    // waits, and its answer is written without a caption.
    ASSERT_EQ(save->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(answer("turn one"), "");
    const std::string automatic = directory + SaveGamePanel::AUTO_SAVE_PREFIX + "1" + SavedGames::EXTENSION;
    Packet header;
    shell->world->getSerializer().serializeSaveGameHeader(header);
    EXPECT_EQ(orvek::core::Compressor().uncompressFile(automatic), header.getData() + "turn one");

    // Processing announced twice before it ends still saves once.
    pump({message(Command::PROCESSING_STARTED), message(Command::PROCESSING_STARTED),
          message(Command::PROCESSING_FINISHED)});
    ASSERT_EQ(save->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(answer("turn three"), "");

    // F11 alone saves quickly, with a caption; Shift+F11 is no shortcut.
    offer(*screen, key(true, 340));
    offer(*screen, key(true, WorldScreen::Key::F11));
    offer(*screen, key(false, WorldScreen::Key::F11));
    offer(*screen, key(false, 340));
    EXPECT_TRUE(save->getPendingSaveFiles().empty());
    EXPECT_TRUE(offer(*screen, key(true, WorldScreen::Key::F11)));
    offer(*screen, key(false, WorldScreen::Key::F11));
    ASSERT_EQ(save->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(save->getPendingSaveFiles().front(),
              directory + SaveGamePanel::QUICK_SAVE_PREFIX + "1" + SavedGames::EXTENSION);
    EXPECT_EQ(answer("quick"), shell->text("Messages/GameSaved"));
    EXPECT_TRUE(std::filesystem::exists(save->getSaveFile()));

    // A save the player names is told of, unless its name says it is an
    // automatic one wherever the words stand.
    const struct {
        const char* name;
        bool told;
    } named[] = {{"Before the war.sav", true}, {"Auto Save kept.sav", false}, {"Kept Auto Save 2.sav", false}};
    for (const auto& c : named) {
        SCOPED_TRACE(c.name);
        save->setSaveFile(directory + c.name);
        save->requestSave();
        EXPECT_EQ(answer("named"), c.told ? shell->text("Messages/GameSaved") : "");
        EXPECT_TRUE(std::filesystem::exists(directory + c.name));
    }

    // An answer that no request waits for cannot be written.
    EXPECT_EQ(answer("stray"), shell->text("Messages/GameSaveError"));

    // Leaving the game drops a request still waiting: the next game's first
    // answer is its own.
    save->quickSave();
    ASSERT_EQ(save->getPendingSaveFiles().size(), 1u);
    TearDown();
    EXPECT_TRUE(save->getPendingSaveFiles().empty());
}

// The top bar's Menu button, clicked as a player does, opens the game's menu
// and closes it again.
TEST_F(WorldScreenTest, TheTopBarsMenuButtonOpensAndClosesTheMenu) {
    // Menus, dialogs and keys: no picture of the map is looked at.
    shell->drawMap(false);
    startGame();
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    orvek::gui::Button& button = *hud->getTopBar()->getMenuButton();
    ASSERT_FALSE(menu.isVisible());
    const orvek::core::Vector middle = button.getAbsolutePosition() + button.getDimension() * 0.5f;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "open" : "close");
        shell->script.frame().move(static_cast<int>(middle.getX()), static_cast<int>(middle.getY()));
        shell->frames(2);
        // Pressed and released within one frame, as a quick click on a slow
        // frame comes.
        shell->script.frame().press(0).release(0);
        shell->settle({&menu});
        EXPECT_EQ(menu.isVisible(), shown);
    }
}

TEST_F(WorldScreenTest, TheInGameMenuOpensTheDialogsWhichReturnToIt) {
    // Menus, dialogs and keys: no picture of the map is looked at.
    shell->drawMap(false);
    startGame();
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    auto* save = dynamic_cast<SaveGamePanel*>(hud->getSaveGamePanel());
    auto* load = dynamic_cast<LoadGamePanel*>(hud->getLoadGamePanel());
    auto* settings = dynamic_cast<SettingsPanel*>(hud->getSettingsPanel());
    ASSERT_NE(save, nullptr);
    ASSERT_NE(load, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getReturnPanel(), &menu);
    struct Case {
        const char* name;
        orvek::gui::Button* opener;
        orvek::gui::Panel* dialog;
        orvek::gui::Button* closer;
    };
    const Case cases[] = {
        {"SaveDialog", menu.getSaveGameButton(), save, save->getCancelButton()},
        {"LoadDialog", menu.getLoadGameButton(), load, load->getCancelButton()},
        {"SettingsDialog", menu.getSettingsButton(), settings, settings->getOKButton()},
    };
    // The pictures show the dialogs over the map alone: no banner, caption
    // or chat lines of earlier cases.
    shell->gui->getMenuScreen()->setBlendFactor(0.0);
    hud->getTurnNotification()->setVisible(false, false);
    hud->getTurnNotification()->setBlendFactor(0.0);
    hud->getMessageLabel()->setVisible(false, false);
    hud->getChatContainer()->getTextField()->clear();
    // The main menu's New game points the save dialog at the single-player
    // folder; this game came without the menu.
    save->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu.setVisible(true, true);
        menu.setBlendFactor(1.0);
        ASSERT_TRUE(c.opener->isEnabled());
        c.opener->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        EXPECT_FALSE(menu.isVisible());
        ASSERT_TRUE(c.dialog->isVisible());
        EXPECT_TRUE(inFront(c.dialog)) << "in front of the HUD's panels";
        if (auto* saveLoad = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(c.dialog)) {
            EXPECT_EQ(saveLoad->getReturnPanel(), &menu);
        }
        shell->settle({c.dialog, &menu}, 40);
        shell->screenshot("WorldScreen" + std::string(c.name));
        c.closer->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_TRUE(menu.isVisible());
        menu.setVisible(false, true);
    }
}

// Each dialog goes back to where the player opened it, once: the menu when
// it came from the menu, the map when a shortcut opened it there; the notice
// after the settings goes back to the settings' return panel, and to none the
// player already went back to.
TEST_F(WorldScreenTest, EachDialogGoesBackOnceToWhereThePlayerOpenedIt) {
    startOverTheBareMap();
    if (HasFatalFailure()) {
        return;
    }
    shell->gui->getMenuScreen()->setBlendFactor(0.0);
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    tarsune::client::gui::MessagePanel& notice = *shell->gui->getMessagePanel();
    auto* settings = dynamic_cast<SettingsPanel*>(hud->getSettingsPanel());
    auto* load = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(hud->getLoadGamePanel());
    auto* save = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(hud->getSaveGamePanel());
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(load, nullptr);
    ASSERT_NE(save, nullptr);
    const auto activate = [](orvek::gui::Button* button) {
        button->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    };
    const auto fromMenu = [&](orvek::gui::Button* opener) {
        return [&menu, opener, activate] {
            menu.setVisible(true, true);
            activate(opener);
        };
    };
    const auto control = [this](int code) { return [this, code] { controlKey(code); }; };
    const std::function<void()> restart = [&] { settings->setRestartRequired(true); };
    const std::function<void()> settingsOK = [&] { activate(settings->getOKButton()); };
    const std::function<void()> noticeOK = [&] {
        ASSERT_TRUE(notice.isVisible());
        activate(notice.getOKButton());
    };
    // The top bar's Menu button, which the notice leaves to the mouse, and
    // the menu's Continue.
    const std::function<void()> menuButton = [&] { activate(hud->getTopBar()->getMenuButton()); };
    const std::function<void()> resume = [&] { activate(menu.getContinueButton()); };
    // Escape pressed and let go at once, in the next two frames.
    const std::function<void()> escape = [&] {
        shell->script.frame().keyPress(orvek::input::Key::ESCAPE);
        shell->frames(1, 16);
        shell->script.frame().keyRelease(orvek::input::Key::ESCAPE);
        shell->frames(1, 16);
    };
    const std::function<void()> cancelLoad = [&] { load->cancel(); };
    const std::function<void()> cancelSave = [&] { save->cancel(); };
    struct Flow {
        const char* name;
        // The first step opens the dialog.
        std::vector<std::function<void()>> steps;
        // How often the menu shows after the opening, and whether it is open
        // at the end.
        std::size_t menuShown;
        bool menuOpen;
    };
    const Flow flows[] = {
        {"MenuSettingsOK", {fromMenu(menu.getSettingsButton()), settingsOK}, 1, true},
        {"MenuSettingsNoticeOK", {fromMenu(menu.getSettingsButton()), restart, settingsOK, noticeOK}, 1, true},
        {"MenuSettingsNoticeOKEscape",
         {fromMenu(menu.getSettingsButton()), restart, settingsOK, noticeOK, escape}, 1, false},
        {"MenuReopenedAndClosedUnderTheNotice",
         {fromMenu(menu.getSettingsButton()), restart, settingsOK, menuButton, resume, noticeOK}, 1, false},
        {"CtrlESettingsOK", {control(WorldScreen::Key::E), settingsOK}, 0, false},
        {"CtrlESettingsNoticeOK", {control(WorldScreen::Key::E), restart, settingsOK, noticeOK}, 0, false},
        {"CtrlEOverTheMenuNoticeOK",
         {menuButton, control(WorldScreen::Key::E), restart, settingsOK, noticeOK}, 1, true},
        {"MenuSettingsAfterCtrlE", {fromMenu(menu.getSettingsButton()), restart, settingsOK, noticeOK}, 1, true},
        {"MenuLoadCancel", {fromMenu(menu.getLoadGameButton()), cancelLoad}, 1, true},
        {"CtrlLCancel", {control(WorldScreen::Key::L), cancelLoad}, 0, false},
        {"MenuSaveCancel", {fromMenu(menu.getSaveGameButton()), cancelSave}, 1, true},
        {"CtrlSCancel", {control(WorldScreen::Key::S), cancelSave}, 0, false},
    };
    guitesting::MessageLog shown;
    menu.addReceiver(&shown);
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        ASSERT_FALSE(menu.isVisible());
        flow.steps.front()();
        shown.entries.clear();
        for (std::size_t step = 1; step < flow.steps.size(); ++step) {
            flow.steps[step]();
        }
        // Long enough for every fade to end: nothing comes back later.
        shell->settle({&menu, &notice, settings, load, save});
        EXPECT_EQ(shown.typesAmong({orvek::gui::MessageType::SHOWN}).size(), flow.menuShown);
        EXPECT_EQ(menu.isVisible(), flow.menuOpen);
        EXPECT_FALSE(notice.isVisible());
        EXPECT_FALSE(settings->isVisible());
        menu.setVisible(false, true);
        shell->settle({&menu});
    }
    menu.removeReceiver(&shown);
    EXPECT_EQ(settings->getReturnPanel(), &menu);
    EXPECT_EQ(load->getReturnPanel(), &menu) << "Ctrl+L keeps the return panel for the menu's next opening";
}

TEST_F(WorldScreenTest, AnUnreadableSavedGameLoadedDuringTheGameLeavesTheGameGoingOn) {
    namespace fs = std::filesystem;
    shell->drawMap(false);
    startGame();
    tarsune::world::World& world = *shell->world;
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    auto* load = dynamic_cast<LoadGamePanel*>(hud->getLoadGamePanel());
    ASSERT_NE(load, nullptr);
    orvek::gui::Panel* savePanel = hud->getSaveGamePanel();
    tarsune::client::gui::MessagePanel& notice = *shell->gui->getMessagePanel();
    StatusPane& pane = *shell->gui->getStatusPane();
    // The game began at the main menu, which the status pane still holds as
    // the panel it started from.
    orvek::gui::Panel* mainMenu = shell->gui->getMenuScreen()->getHUD()->getMenuPanel();
    pane.setReturnPanel(mainMenu);
    mainMenu->setVisible(false, false);

    peertesting::Peer server(*shell);
    ASSERT_TRUE(server.connected);
    shell->gui->setCommunicator(screen);

    // A saved game cut in half, and a whole gzip file that holds no saved game.
    const fs::path folder = fs::path(SavedGames::getSinglePlayerDirectory());
    fs::create_directories(folder);
    Packet header;
    shell->world->getSerializer().serializeSaveGameHeader(header);
    Packet whole(header);
    shell->world->getSerializer().serializeWorld(whole);
    const std::string cutPath = (folder / ("Cut" + SavedGames::EXTENSION)).string();
    orvek::core::Compressor().compressData(whole.getData(), cutPath, -1);
    fs::resize_file(cutPath, fs::file_size(cutPath) / 2);
    const std::string strangerPath = (folder / ("Stranger" + SavedGames::EXTENSION)).string();
    orvek::core::Compressor().compressData("a gzip file of something else", strangerPath, -1);
    const std::string quickSlot = (folder / (LoadGamePanel::QUICK_SAVE_NAME + SavedGames::EXTENSION)).string();

    enum class Opener { F12, MENU, CONTROL_L };
    struct Case {
        const char* name;
        Opener opener;
        std::string file;
    };
    const Case cases[] = {
        {"F12, cut off", Opener::F12, cutPath},
        {"F12, no saved game", Opener::F12, strangerPath},
        {"load dialog, cut off", Opener::MENU, cutPath},
        {"load dialog, no saved game", Opener::MENU, strangerPath},
        {"load dialog by Ctrl+L over the map", Opener::CONTROL_L, cutPath},
    };
    int line = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opener == Opener::F12) {
            fs::copy_file(c.file, quickSlot, fs::copy_options::overwrite_existing);
            offer(*screen, key(true, WorldScreen::Key::F12));
            offer(*screen, key(false, WorldScreen::Key::F12));
        } else {
            if (c.opener == Opener::MENU) {
                menu.setVisible(true, true);
                menu.getLoadGameButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
            } else {
                controlKey(WorldScreen::Key::L);
            }
            ASSERT_TRUE(load->isVisible());
            load->load(c.file);
        }
        ASSERT_TRUE(notice.isVisible());
        // The notice names the reason the log gives.
        const std::string read = c.opener == Opener::F12 ? quickSlot : c.file;
        const std::string reason = c.file == cutPath ? std::string("it is no gzip file, or a damaged one.")
                                                     : "Invalid save game: \"" + read + "\".";
        // The reason is the loader's, quoted as plain text.
        EXPECT_EQ(dialogText(), "The saved game could not be loaded: \"" + reason + "\"");
        // Nothing was sent and no server started.
        EXPECT_TRUE(pane.hasState(StatusPane::IDLE));
        EXPECT_TRUE(pane.getPendingSavedGame().empty());
        EXPECT_EQ(shell->core->getProcessManager()->contains(tarsune::client::core::ServerManager::PROCESS_NAME),
                  nullptr);
        notice.getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        EXPECT_FALSE(notice.isVisible());
        // The world screen reads the game's messages again, the save dialog
        // still hears the world, and the dialog's opener is back; after F12
        // or Ctrl+L over the map no panel shows, least of all the main menu's.
        EXPECT_EQ(shell->gui->getCommunicator(), screen);
        const auto& senders = savePanel->getSenders();
        EXPECT_NE(std::find(senders.begin(), senders.end(), &world), senders.end());
        EXPECT_EQ(menu.isVisible(), c.opener == Opener::MENU);
        EXPECT_FALSE(mainMenu->isVisible());
        menu.setVisible(false, true);
        const std::string text = "still here " + std::to_string(++line);
        Packet said;
        said << static_cast<signed char>(1) << static_cast<signed char>(-1) << text;
        const std::string frame = said.getData();
        const unsigned int length = static_cast<unsigned int>(frame.size() + 2);
        std::string bytes = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                             static_cast<char>((length >> 16) & 0xFF), static_cast<char>(length >> 24),
                             static_cast<char>(Command::CHAT & 0xFF), static_cast<char>(Command::CHAT >> 8)};
        bytes += frame;
        boost::asio::write(server.socket, boost::asio::buffer(bytes));
        EXPECT_TRUE(shell->runUntil([&] { return chatLog().find(text) != std::string::npos; },
                                    std::chrono::seconds(20)));
    }
    fs::remove(quickSlot);
}

// One player's burst of chat holds nobody's game back: 2,000 lines that
// arrive at once cost the client under two seconds of processor time, and the
// turn that comes behind them starts in the frame that takes them, under the
// client's own budget for the server's messages a frame.
TEST_F(WorldScreenTest, ABurstOfChatHoldsBackNoTurn) {
    constexpr int LINES = 2000;
    shell->drawMap(false);
    startGame();
    tarsune::world::World& world = *shell->world;
    world.getParameters().setMultiplayer(true);
    peertesting::Peer server(*shell);
    ASSERT_TRUE(server.connected);
    // Nothing is taken while the burst arrives.
    shell->gui->setCommunicator(nullptr);
    std::string burst;
    const auto frame = [&burst](unsigned short command, const std::string& payload) {
        const unsigned int length = static_cast<unsigned int>(payload.size() + 2);
        for (int shift = 0; shift < 32; shift += 8) {
            burst.push_back(static_cast<char>((length >> shift) & 0xFF));
        }
        burst.push_back(static_cast<char>(command & 0xFF));
        burst.push_back(static_cast<char>(command >> 8));
        burst += payload;
    };
    for (int i = 1; i <= LINES; ++i) {
        Packet line;
        line << static_cast<signed char>(1) << static_cast<signed char>(-1)
             << "line " + std::to_string(i) + " of a flood that goes on and on to fill the whole chat box";
        frame(Command::CHAT, line.getData());
    }
    frame(Command::PROCESSING_STARTED, "");
    frame(Command::PROCESSING_FINISHED, "");
    // The client's network threads answer a ping in the order they read:
    // its answer tells that all before it waits in the client's inbox.
    frame(orvek::network::ReservedCommand::PING, "");
    boost::asio::write(server.socket, boost::asio::buffer(burst));
    server.next(orvek::network::ReservedCommand::PONG);

    const unsigned int turn = world.getParameters().getTurn();
    tarsune::client::gui::world::TurnNotification& notification = *hud->getTurnNotification();
    notification.setVisible(false, false);
    shell->network->setMaxRunTime(orvek::network::Network::DEFAULT_MAX_RUN_TIME);
    shell->gui->setCommunicator(screen);
    const std::clock_t start = std::clock();
    shell->frames(1, 16);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;

    shell->network->setMaxRunTime(0);
    EXPECT_EQ(world.getParameters().getTurn(), turn + 1) << "the turn waits behind the chat";
    EXPECT_TRUE(notification.isVisible());
    EXPECT_LT(seconds, 2.0);
    const orvek::video::Text& log = hud->getChatContainer()->getTextField()->getCaption();
    ASSERT_EQ(log.getLines().size(), tarsune::client::gui::ChatContainer::LOG_MAX);
    EXPECT_NE(log.getLine(static_cast<unsigned int>(log.getLines().size() - 1)).toString().find("line 2000 "),
              std::string::npos);
}

// The Players panel follows each world that arrives: one joined while it
// runs (no lobby announced its parameters) shows it, and a game of one human
// after it hides it again.
TEST_F(WorldScreenTest, ThePlayersPanelFollowsEachWorldThatArrives) {
    shell->drawMap(false);
    tarsune::client::gui::world::map::PlayersPanel& panel = *hud->getMapHUD()->getPlayersPanel();
    for (const bool multiplayer : {true, false, true}) {
        SCOPED_TRACE(multiplayer);
        server->getParameters().setMultiplayer(multiplayer);
        startGame();
        server->getParameters().setMultiplayer(false);
        EXPECT_EQ(panel.isVisible(), multiplayer);
        if (multiplayer) {
            // Ada, the one human of the world, has her row.
            const auto& rows = panel.getPlayerContainers();
            EXPECT_TRUE(rows[0]->isVisible());
            EXPECT_FALSE(rows[1]->isVisible()) << "a computer player has no row";
        }
        TearDown();
    }
}

// Ctrl+H hides the whole interface, but not while the player types: the
// text box takes its keys first.
TEST_F(WorldScreenTest, CtrlHHidesTheInterfaceButNotWhileATextBoxTakesTyping) {
    shell->drawMap(false);
    startGame();
    orvek::gui::TextBox& chat = *hud->getChatContainer()->getTextBox();
    const auto ctrlH = [&] {
        offer(*screen, key(true, WorldScreen::Key::LEFT_CONTROL));
        offer(*screen, key(true, orvek::input::Key::H));
        offer(*screen, key(false, orvek::input::Key::H));
        offer(*screen, key(false, WorldScreen::Key::LEFT_CONTROL));
    };
    for (const bool typing : {true, false}) {
        SCOPED_TRACE(typing);
        if (typing) {
            chat.beginInput();
        }
        ASSERT_EQ(chat.isInput(), typing);
        ASSERT_TRUE(hud->isVisible());
        ctrlH();
        EXPECT_EQ(hud->isVisible(), typing);
        if (typing) {
            chat.endInput();
        } else {
            ctrlH();
            EXPECT_TRUE(hud->isVisible());
        }
    }
}

// The client's notice over the map (as a refused load leaves it) is a window
// of its own: Space and Escape answer it as OK does, and neither they nor
// Control+Space reach the turn's buttons or the menu behind it.
TEST_F(WorldScreenTest, TheNoticeTakesSpaceAndEscapeAndNoTurnEndsBehindIt) {
    startOverTheBareMap();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(hud->hasOpenWindow());
    tarsune::client::gui::MessagePanel& notice = *shell->gui->getMessagePanel();
    tarsune::client::gui::world::map::MapHUD& map = *hud->getMapHUD();
    guitesting::MessageLog turnKeys;
    map.getTurnButton()->addReceiver(&turnKeys);
    map.getForceEndTurnButton()->addReceiver(&turnKeys);
    orvek::input::EventManager& events = *shell->input->getEventManager();
    const auto chord = [&](const std::vector<int>& codes) {
        for (int code : codes) {
            orvek::input::Event press(orvek::input::EventType::KEY_PRESS);
            press.setKeyboardKey(code);
            events.add(press);
        }
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
            orvek::input::Event release(orvek::input::EventType::KEY_RELEASE);
            release.setKeyboardKey(*code);
            events.add(release);
        }
        // The frame that takes the queued keys.
        shell->frames(1, 16);
    };
    constexpr int SPACE = 32;
    const struct {
        const char* name;
        std::vector<int> keys;
        bool answers;
    } cases[] = {
        {"Space", {SPACE}, true},
        {"Escape", {orvek::input::Key::ESCAPE}, true},
        {"Control+Space", {orvek::input::Key::LEFT_CONTROL, SPACE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notice.showKeepingCommunicator(shell->text("Messages/Error"), shell->text("Messages/InvalidSaveGame"), nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return notice.getBlendFactor() >= 1.0; }));
        EXPECT_TRUE(hud->hasOpenWindow()) << "the notice is no open window";
        turnKeys.entries.clear();
        chord(c.keys);
        EXPECT_EQ(notice.isVisible(), !c.answers);
        EXPECT_EQ(turnKeys.typesAmong({orvek::gui::MessageType::PRESSED, orvek::gui::MessageType::ACTIVATED}),
                  std::vector<unsigned int>{})
            << "the key reached the turn's buttons behind the notice";
        EXPECT_FALSE(hud->getMenuPanel()->isVisible()) << "the menu opened behind the notice";
        notice.setVisible(false, false);
        shell->frames(1, 16);
    }
    map.getTurnButton()->removeReceiver(&turnKeys);
    map.getForceEndTurnButton()->removeReceiver(&turnKeys);
}

TEST_F(WorldScreenTest, ControlKeysToggleTheDialogsAndKeepTheirReturnPanel) {
    startGame();
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    auto* load = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(hud->getLoadGamePanel());
    ASSERT_NE(load, nullptr);
    // The menu opened the load dialog once and made itself its return panel.
    menu.setVisible(true, true);
    menu.getLoadGameButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    load->cancel();
    menu.setVisible(false, true);
    struct Case {
        int key;
        orvek::gui::Panel* dialog;
    };
    const Case cases[] = {
        {WorldScreen::Key::S, hud->getSaveGamePanel()},
        {WorldScreen::Key::L, hud->getLoadGamePanel()},
        {WorldScreen::Key::E, hud->getSettingsPanel()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.dialog, nullptr);
        for (const bool shown : {true, false}) {
            const int control = shown ? int(WorldScreen::Key::LEFT_CONTROL) : int(WorldScreen::Key::RIGHT_CONTROL);
            offer(*screen, key(true, control));
            EXPECT_TRUE(offer(*screen, key(true, c.key)));
            offer(*screen, key(false, c.key));
            offer(*screen, key(false, control));
            EXPECT_EQ(c.dialog->isVisible(), shown);
            if (shown) {
                EXPECT_TRUE(inFront(c.dialog));
            }
        }
        // Two modifiers held: no shortcut.
        offer(*screen, key(true, WorldScreen::Key::LEFT_CONTROL));
        offer(*screen, key(true, 342));
        offer(*screen, key(true, c.key));
        for (int code : {c.key, 342, int(WorldScreen::Key::LEFT_CONTROL)}) {
            offer(*screen, key(false, code));
        }
        EXPECT_FALSE(c.dialog->isVisible());
    }
    EXPECT_EQ(load->getReturnPanel(), &menu) << "Ctrl+L sets no return panel";
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(WorldScreenTest, AReceivedWorldTellsTheServerTheDisabledFormerOrders) {
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    for (const auto& former : SettingsPanel::FORMER_ORDERS) {
        config.set(former.key, true);
    }
    config.set("FormersBuildRoads", false);
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    startGame();
    Packet expected;
    expected << std::set<std::string>{"BuildRoad"};
    EXPECT_EQ(peer.next(Command::DISABLED_FORMER_ORDERS), expected.getData());
    config.set("FormersBuildRoads", true);
}

TEST_F(WorldScreenTest, MusicStartsWithTheFirstWorldTrackAfterTheMenuAndNeverRepeatsThePreviousPick) {
    startGame();
    orvek::audio::MusicSource& source = screen->getMusicSource();
    source.stop();
    source.setMusic(&shell->audio->getMusicManager()->get("Menu"));
    screen->update(16);
    ASSERT_NE(source.getMusic(), nullptr);
    EXPECT_EQ(source.getMusic()->getName(), "World0");
    EXPECT_TRUE(source.isPlaying());
    screen->update(16);
    EXPECT_EQ(source.getMusic()->getName(), "World0") << "a playing track plays on";
    // Ctrl+N stops the track; the next update starts another one.
    const int control = WorldScreen::Key::LEFT_CONTROL;
    std::string previous = "World0";
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        const int modifier = i % 2 == 0 ? control : int(WorldScreen::Key::RIGHT_CONTROL);
        offer(*screen, key(true, modifier));
        EXPECT_TRUE(offer(*screen, key(true, WorldScreen::Key::N)));
        offer(*screen, key(false, WorldScreen::Key::N));
        offer(*screen, key(false, modifier));
        EXPECT_FALSE(source.isPlaying());
        screen->update(16);
        ASSERT_TRUE(source.isPlaying());
        const std::string name = source.getMusic()->getName();
        EXPECT_NE(name, previous);
        EXPECT_EQ(name.rfind("World", 0), 0u) << name;
        heard.insert(name);
        previous = name;
    }
    EXPECT_GT(heard.size(), 6u);
    // Two modifiers held are no shortcut: the track plays on.
    offer(*screen, key(true, control));
    offer(*screen, key(true, 342));
    offer(*screen, key(true, WorldScreen::Key::N));
    for (int code : {int(WorldScreen::Key::N), 342, control}) {
        offer(*screen, key(false, code));
    }
    EXPECT_TRUE(source.isPlaying());
    // Hidden, the screen picks nothing.
    screen->setVisible(false, true);
    source.stop();
    screen->update(16);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(WorldScreenTest, CaptionsLastFourSecondsFromTheirArrivalAndTheStatusLinePulses) {
    startGame();
    shell->gui->setMaxElapsedTime(0, 0);
    orvek::gui::Label& label = *hud->getMessageLabel();
    hud->setMessageCaption("first");
    advance(*hud, 25, 100);
    EXPECT_TRUE(label.isVisible());
    hud->setMessageCaption("second");
    EXPECT_EQ(caption(), "second");
    advance(*hud, 39, 100);
    EXPECT_TRUE(label.isVisible()) << "3.9 s after the second caption";
    advance(*hud, 2, 100);
    EXPECT_FALSE(label.isVisible()) << "4.1 s after the second caption";

    orvek::gui::Label& status = *hud->getStatusLabel();
    hud->setStatusCaption("Choose a target");
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.getCaption().toString(), "Choose a target");
    hud->setStatusCaption("");
    EXPECT_FALSE(status.isVisible());
    hud->setStatusCaption("Again");
    EXPECT_TRUE(status.isVisible());
    orvek::gui::Blink* blink = nullptr;
    for (orvek::gui::Component* child : hud->getChildren()) {
        blink = blink != nullptr ? blink : dynamic_cast<orvek::gui::Blink*>(child);
    }
    ASSERT_NE(blink, nullptr);
    std::set<double> factors;
    for (int i = 0; i < 30; ++i) {
        status.update(100);
        blink->update(100);
        factors.insert(status.getBlendFactor());
    }
    EXPECT_GT(factors.size(), 5u) << "it pulses";
    EXPECT_LT(*factors.begin(), 0.9);
}

TEST_F(WorldScreenTest, LayoutAt1024By768) {
    startGame();
    shell->gui->setDimension(Vector(1024.0f, 768.0f));
    shell->frames(1, 16);
    orvek::gui::Label& status = *hud->getStatusLabel();
    orvek::gui::Label& message = *hud->getMessageLabel();
    EXPECT_EQ(status.getPosition().getX(), 112.0f);
    EXPECT_EQ(message.getPosition().getX(), 112.0f);
    // The captions hang 8 below the tip panel, which is moved down by the top
    // bar's height (28 and its 2 of frame) and 3.
    tarsune::client::gui::world::TipPanel& tip = *hud->getTipPanel();
    ASSERT_NE(hud->getTopBar(), nullptr);
    EXPECT_EQ(hud->getTopBar()->getDimension().getY(), 30.0f);
    EXPECT_EQ(tip.getPosition().getY(), 30.0f + 3.0f);
    EXPECT_EQ(status.getPosition().getY(), tip.getPosition().getY() + tip.getDimension().getY() + 8.0f);
    EXPECT_EQ(message.getPosition().getY(), status.getPosition().getY() + 20.0f + 8.0f);
    tarsune::client::gui::ChatContainer& chatBox = *hud->getChatContainer();
    const Vector& chatSize = chatBox.getDimension();
    EXPECT_EQ(chatBox.getPosition().getX(), std::round((1024.0f - chatSize.getX()) / 2.0f));
    EXPECT_EQ(chatBox.getPosition().getY(), 768.0f - chatSize.getY() - 128.0f);
    tarsune::client::gui::world::TurnNotification& notification = *hud->getTurnNotification();
    EXPECT_EQ(notification.getPosition().getY(), 96.0f);
    EXPECT_EQ(notification.getPosition().getX(), 0.0f);
    EXPECT_EQ(notification.getDimension(), Vector(1024.0f, 36.0f));
    EXPECT_EQ(screen->getSceneDelegate()->getDimension(), Vector(1024.0f, 768.0f));
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    EXPECT_EQ(menu.getDimension(), Vector(220.0f, 243.0f));
    EXPECT_EQ(menu.getPosition(), Vector(std::round((1024.0f - 220.0f) / 2.0f), std::round((768.0f - 243.0f) / 2.0f)));
    shell->gui->setDimension(Vector(1280.0f, 720.0f));
    shell->frames(1, 16);
    EXPECT_EQ(notification.getPosition().getY(), 90.0f);
    EXPECT_EQ(status.getPosition().getX(), 240.0f);
}

TEST_F(WorldScreenTest, CameraControllersFeedTheCameraManager) {
    startGame();
    tarsune::client::scene::CameraManager& camera = screen->getScene()->getCameraManager();
    // Arrow keys: each direction its own impulse.
    tarsune::client::gui::world::KeyboardScrollController& keys = *hud->getKeyboardScrollController();
    EXPECT_TRUE(offer(keys, key(true, 265)));
    EXPECT_TRUE(offer(keys, key(true, 264)));
    EXPECT_TRUE(offer(keys, key(false, 265)));
    EXPECT_EQ(camera.getKeyboardScrollUp(), 0.0f);
    EXPECT_EQ(camera.getKeyboardScrollDown(), 1.0f);
    EXPECT_TRUE(offer(keys, key(true, 263)));
    EXPECT_EQ(camera.getKeyboardScrollLeft(), 1.0f);
    EXPECT_EQ(camera.getKeyboardScrollRight(), 0.0f);
    EXPECT_FALSE(offer(keys, key(true, 65))) << "other keys are left alone";
    for (int code : {264, 263}) {
        offer(keys, key(false, code));
    }
    EXPECT_EQ(camera.getKeyboardScrollDown(), 0.0f);
    EXPECT_EQ(camera.getKeyboardScrollLeft(), 0.0f);

    // The mouse wheel zooms.
    orvek::input::Event wheel(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    wheel.setMouseWheelScrollDistance(Vector(0.0f, 1.0f, 0.0f, 1.0f));
    const float zoom = camera.getZoomTarget();
    EXPECT_TRUE(offer(*hud->getZoomController(), wheel));
    EXPECT_NE(camera.getZoomTarget(), zoom);

    // A drag of 8 pixels is still a click; 9 pixels move the map and are swallowed.
    tarsune::client::gui::world::MouseDragScrollController& drag = *hud->getMouseDragScrollController();
    using orvek::input::EventType;
    struct Case {
        int distance;
        bool swallowed;
    };
    for (const Case& c : {Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.distance);
        offer(drag, mouse(EventType::MOUSE_MOVE, 640, 360));
        const Vector before = camera.getFocusTarget();
        EXPECT_FALSE(offer(drag, mouse(EventType::MOUSE_BUTTON_PRESS, 640, 360)));
        EXPECT_TRUE(drag.isDragging());
        EXPECT_FALSE(offer(drag, mouse(EventType::MOUSE_MOVE, 640 + c.distance, 360)));
        EXPECT_FLOAT_EQ(drag.getDragLength(), float(c.distance));
        EXPECT_LT(camera.getFocusTarget().getX(), before.getX()) << "the map follows the cursor";
        EXPECT_EQ(offer(drag, mouse(EventType::MOUSE_BUTTON_RELEASE, 640 + c.distance, 360)), c.swallowed);
        EXPECT_FALSE(drag.isDragging());
    }

    // The screen edges, at 1920 by 1080.
    using Edge = tarsune::client::gui::world::MouseEdgeScrollController;
    struct EdgeCase {
        float x, y, left, up, right, down;
    };
    for (const EdgeCase& c : {EdgeCase{1916, 500, 0, 0, 1, 0}, EdgeCase{1915, 500, 0, 0, 0, 0},
                              EdgeCase{900, 3, 0, 1, 0, 0}, EdgeCase{900, 4, 0, 0, 0, 0},
                              EdgeCase{3, 1076, 1, 0, 0, 1}, EdgeCase{4, 1075, 0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        const Edge::Impulses impulses = Edge::getImpulses(c.x, c.y, 1920.0f, 1080.0f);
        EXPECT_EQ(impulses.left, c.left);
        EXPECT_EQ(impulses.up, c.up);
        EXPECT_EQ(impulses.right, c.right);
        EXPECT_EQ(impulses.down, c.down);
    }
    // In a window the edge controller changes nothing and never takes the event.
    camera.setMouseScrollUp(0.0f);
    EXPECT_FALSE(offer(*hud->getMouseEdgeScrollController(), mouse(EventType::MOUSE_MOVE, 0, 0)));
    EXPECT_EQ(camera.getMouseScrollUp(), 0.0f);
}

TEST_F(WorldScreenTest, InGameMenuEnablesLoadingForOneHumanAndLeavesTheGame) {
    startGame();
    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    tarsune::world::World& world = *shell->world;
    struct Case {
        bool secondHuman;
        bool loadEnabled;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.secondHuman);
        world.getPlayerManager().getItems()[1]->setHumanControlled(c.secondHuman);
        menu.setVisible(true, true);
        EXPECT_EQ(menu.getLoadGameButton()->isEnabled(), c.loadEnabled);
        EXPECT_EQ(menu.getFactionLabel()->getCaption().toString(),
                  world.getController().getFaction()->getDisplayName());
        menu.setVisible(false, true);
    }
    world.getPlayerManager().getItems()[1]->setHumanControlled(false);
    // A faction the language texts do not know shows its name as written.
    {
        const std::string odd = "Rogue<style color='Red'/>Fleet";
        const tarsune::world::Faction* own = world.getController().getFaction();
        const std::filesystem::path file =
            std::filesystem::path(TARSUNE_BINARIES_DIR) / ".." / "Data" / "World" / "Factions" / (own->getName() + ".xml");
        tarsune::world::Faction* unknown = world.getFactionManager().setFromFile(odd, file.string());
        ASSERT_NE(unknown, nullptr);
        world.getController().setFaction(unknown);
        menu.setVisible(true, true);
        const orvek::video::Text& caption = menu.getFactionLabel()->getCaption();
        EXPECT_EQ(caption.toString(), odd);
        ASSERT_FALSE(caption.getLines().empty());
        ASSERT_FALSE(caption.getLines()[0].empty());
        const auto* shown = dynamic_cast<const orvek::video::String*>(&caption.getLines()[0].front());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isPlain()) << "read as markup";
        menu.setVisible(false, true);
        world.getController().setFaction(own);
    }
    menu.setVisible(true, true);
    menu.setBlendFactor(1.0);
    shell->gui->getMenuScreen()->setBlendFactor(0.0);
    shell->screenshot("WorldScreenMenu");
    // Continue hides it; exit to the main menu hides it and leaves the game.
    menu.getContinueButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(menu.isVisible());
    menu.setVisible(true, true);
    menu.getExitToMainMenuButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::LEAVING_GAME));
    shell->gui->getMenuScreen()->setBlendFactor(1.0);
    EXPECT_TRUE(shell->runUntil([&] { return shell->gui->getStatusPane()->hasState(StatusPane::IDLE); }));
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(shell->gui->getMenuScreen()->isVisible());
}

} // namespace

// The map HUD's selection and orders drive the map's markers: the ring under
// the selected unit, the reachable area and target marker while a target is
// picked, the path preview as the pointer moves, a confirmation after the
// order; leaving target mode or the selection takes them away again.
TEST_F(WorldScreenTest, MapSelectionAndTargetModeDriveTheSceneMarkers) {
    startGame();
    tarsune::world::World& world = *shell->world;
    tarsune::client::gui::world::map::MapHUD& map = *hud->getMapHUD();
    tarsune::client::scene::overlay::OverlayView& overlay = screen->getScene()->getOverlayView();
    // The start's units are still in their colony pod: a rover stands on
    // the start territory.
    tarsune::world::Territory* start = world.getController().getStartTerritory();
    ASSERT_NE(start, nullptr);
    const tarsune::world::UnitSpec parts(world, world.getUnitTypeManager().get("Rover"),
                                         world.getWeaponTypeManager().get("None"),
                                         world.getDeviceTypeManager().get("None"),
                                         world.getArmorTypeManager().get("None"));
    auto* unit = new tarsune::world::Unit(world, parts, *start, world.getController());
    world.getUnitManager().add(unit);
    world.sendMessage(tarsune::world::WorldMessage::UNIT_CREATED, unit);

    map.setSelection(unit, false, true);
    EXPECT_EQ(overlay.getSelectedUnit(), unit);
    EXPECT_FALSE(overlay.getTargetMarker().isVisible());
    EXPECT_EQ(overlay.getMovementArea().getUnit(), nullptr);

    // A right press enters target mode with the path preview.
    std::vector<tarsune::world::Territory*> targets;
    for (tarsune::world::Territory* next : unit->getTerritory()->getNeighbors()) {
        if (next != nullptr && unit->canEnterTerritory(*next) && unit->getSmartOrderForTarget(*next) != nullptr) {
            targets.push_back(next);
        }
    }
    ASSERT_GE(targets.size(), 2u) << "fewer than two neighbours the unit can go to";
    tarsune::world::Territory* target = targets[0];
    map.onGroundNotification(tarsune::client::scene::GroundView::Notification::RIGHT_PRESS, targets[1]);
    EXPECT_TRUE(map.isTargetMode());
    EXPECT_TRUE(overlay.getTargetMarker().isVisible());
    EXPECT_EQ(overlay.getMovementArea().getUnit(), unit);
    EXPECT_FALSE(overlay.getMovementLine().getLinePoints().empty());
    
    const unsigned int builds = overlay.getMovementLine().getBuildCount();
    map.onGroundNotification(tarsune::client::scene::GroundView::Notification::MOVE, target);
    EXPECT_GT(overlay.getMovementLine().getBuildCount(), builds) << "the preview follows the pointer";
    // The preview leaves the unit's own order and target as they were.
    EXPECT_EQ(unit->getTarget(), unit->getTerritory());

    // The release gives the order and confirms it on the map.
    const std::size_t confirmations = overlay.getConfirmations().size();
    map.onGroundNotification(tarsune::client::scene::GroundView::Notification::RIGHT_RELEASE, target);
    EXPECT_FALSE(map.isTargetMode());
    EXPECT_FALSE(overlay.getTargetMarker().isVisible());
    EXPECT_EQ(overlay.getMovementArea().getUnit(), nullptr);
    EXPECT_EQ(unit->getTarget(), target);
    EXPECT_EQ(overlay.getConfirmations().size(), confirmations + 1);

    map.clearSelection();
    EXPECT_EQ(overlay.getSelectedUnit(), nullptr);
}

TEST_F(WorldScreenTest, ABoxTakingTextKeepsItsKeysFromTheChatAndThePanelsButtons) {
    // Menus, dialogs and keys: no picture of the map is looked at.
    shell->drawMap(false);
    startGame();
    orvek::input::EventManager& events = *shell->input->getEventManager();
    auto key = [&](int code) {
        orvek::input::Event press(orvek::input::EventType::KEY_PRESS);
        press.setKeyboardKey(code);
        orvek::input::Event release(orvek::input::EventType::KEY_RELEASE);
        release.setKeyboardKey(code);
        events.add(press);
        if (code == ' ' || code == '/') {
            orvek::input::Event character(orvek::input::EventType::CHARACTER);
            character.setKeyboardCharacter(static_cast<unsigned int>(code));
            events.add(character);
        }
        events.add(release);
        shell->frames(1, 16);
    };
    constexpr int ENTER = 257;
    constexpr int SLASH = 47;
    constexpr int SPACE = 32;
    orvek::gui::TextBox& chat = *hud->getChatContainer()->getTextBox();
    ASSERT_FALSE(chat.isInput());
    tarsune::client::gui::world::WorkshopPanel& workshop = *hud->getWorkshopPanel();

    // The save dialog's name: "/" and Enter stay with the box, and Enter
    // saves under the typed name.
    auto* save = dynamic_cast<SaveGamePanel*>(hud->getSaveGamePanel());
    ASSERT_NE(save, nullptr);
    save->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
    save->setVisible(true, true);
    save->getNewButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    shell->settle({save});
    SaveGamePanel::NewPanel& named = *save->getNewPanel();
    orvek::gui::TextBox& name = *named.getNameTextBox();
    ASSERT_TRUE(name.isInput());
    name.setCaption(orvek::video::Text::fromPlainText("Ada"));
    // The automatic save of the game's start may still wait for its answer.
    const std::size_t pending = save->getPendingSaveFiles().size();
    key(SLASH);
    EXPECT_FALSE(chat.isInput()) << "\"/\" opened the chat";
    EXPECT_TRUE(name.isInput());
    key(ENTER);
    EXPECT_FALSE(chat.isInput()) << "Enter opened the chat";
    EXPECT_FALSE(name.isInput());
    EXPECT_FALSE(named.isVisible()) << "Enter did not save";
    ASSERT_EQ(save->getPendingSaveFiles().size(), pending + 1);
    EXPECT_NE(save->getPendingSaveFiles().back().find("Ada"), std::string::npos);
    save->setVisible(false, true);
    shell->settle({save});

    // The workshop's design name: Space is a letter of the name, not the
    // window's Close key; Enter ends the name and leaves the chat shut.
    workshop.setVisible(true, true);
    shell->settle({&workshop});
    workshop.getNewButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    shell->frames(2, 16);
    orvek::gui::TextBox& design = *workshop.getNameBox();
    ASSERT_TRUE(design.isVisible());
    design.setCaption(orvek::video::Text::fromPlainText("Lancer"));
    // An arrow held down before the typing began scrolls the map until it
    // is let go, also while the box takes the keys.
    constexpr int UP = 265;
    tarsune::client::scene::CameraManager& camera = screen->getScene()->getCameraManager();
    orvek::input::Event hold(orvek::input::EventType::KEY_PRESS);
    hold.setKeyboardKey(UP);
    events.add(hold);
    shell->frames(1, 16);
    ASSERT_EQ(camera.getKeyboardScrollUp(), 1.0f);
    design.beginInput();
    orvek::input::Event letGo(orvek::input::EventType::KEY_RELEASE);
    letGo.setKeyboardKey(UP);
    events.add(letGo);
    shell->frames(1, 16);
    EXPECT_EQ(camera.getKeyboardScrollUp(), 0.0f) << "the map scrolls on";
    EXPECT_TRUE(design.isInput());
    key(SPACE);
    EXPECT_TRUE(workshop.isVisible()) << "Space closed the workshop while a name was typed";
    EXPECT_EQ(design.getCaption(), "Lancer ");
    key(ENTER);
    EXPECT_FALSE(chat.isInput()) << "Enter opened the chat";
    EXPECT_FALSE(design.isInput());
    EXPECT_TRUE(workshop.isVisible());

}

// The map takes no hover through a window. With the pointer resting on the
// map and the territory's hint shown, the in-game menu opened as its key opens it (or
// a strategic window opened over the pointer) takes the hint away, and the
// pointer moving over the window, or from the map onto it, never brings the
// map's hint back while the window is open.
TEST_F(WorldScreenTest, TheMapsTerritoryHintNeverShowsOverAnOpenWindow) {
    // The territory under the pointer comes from the camera's ray, not from
    // the picture: no picture of the map is looked at but the screenshot's.
    shell->drawMap(false);
    startGame();
    tarsune::world::World& world = *shell->world;
    std::set<unsigned int> all;
    for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        all.insert(territory->getID());
    }
    world.getController().setExploredTerritoriesByID(all);
    shell->gui->getMenuScreen()->setBlendFactor(0.0);
    hud->getTurnNotification()->setVisible(false, false);
    // The map open: no report or tip of the turn over it.
    ASSERT_TRUE(reportandtiptesting::dismissReportAndTip(*hud, [&] { shell->frames(1); }))
        << "the turn report or the tip stays open";
    ASSERT_FALSE(hud->hasOpenWindow());
    tarsune::client::gui::world::map::TerritoryHint& territoryHint = *hud->getMapHUD()->getTerritoryHint();
    orvek::gui::Hint& tooltip = *shell->gui->getHintObject();
    const auto mapsHintShown = [&] {
        return territoryHint.getLabel() != nullptr && tooltip.getHint() == territoryHint.getLabel() &&
               tooltip.isVisible() && tooltip.getBlendFactor() >= 1.0;
    };
    const auto mapsHintGone = [&] {
        return !tooltip.isVisible() || tooltip.getHint() != territoryHint.getLabel();
    };
    // Runs the frames that deliver the scripted input.
    const auto deliver = [&] {
        ASSERT_TRUE(shell->runUntil([&] { return shell->script.empty(); }, std::chrono::seconds(20)));
        shell->frames(1);
    };
    // A pointer that comes to rest on the map after a move across it.
    // What stood between the pointer and the hint, for a failure's message.
    const auto describe = [&] {
        std::ostringstream text;
        const Vector at = shell->input->getMouse()->getPosition();
        const orvek::gui::Component* window = hud->getOpenWindowAt(at);
        text << "pointer " << at.getX() << "," << at.getY() << "; territory "
             << (territoryHint.getTerritory() != nullptr ? territoryHint.getTerritory()->getCoordinatesString() : "none")
             << (territoryHint.getTerritory() != nullptr &&
                         world.getController().hasExploredTerritory(*territoryHint.getTerritory())
                     ? " explored"
                     : " unexplored")
             << "; window there " << (window != nullptr ? typeid(*window).name() : "none") << "; tooltip holds "
             << (tooltip.getHint() == nullptr ? "nothing" : tooltip.getHint() == territoryHint.getLabel() ? "the territory's label" : "another hint")
             << ", visible " << tooltip.isVisible() << ", blend " << tooltip.getBlendFactor() << "; focus "
             << (shell->gui->getFocus() != nullptr ? typeid(*shell->gui->getFocus()).name() : "none")
             << "; map HUD visible "
             << hud->getMapHUD()->isVisible() << "; scene interactive " << screen->getScene()->isInteractive();
        return text.str();
    };
    const auto restOnTheMap = [&](int x, int y) {
        shell->script.frame().move(x - 2, y).frame().move(x, y);
        ASSERT_TRUE(shell->runUntil(mapsHintShown))
            << "no hint of the territory under the pointer on the open map: " << describe();
    };

    tarsune::client::gui::world::MenuPanel& menu = *hud->getMenuPanel();
    const Vector menuAt = menu.getAbsolutePosition();
    const Vector menuSize = menu.getDimension();
    // The menu's lower left corner, inside its frame and beside its buttons.
    const int insideX = static_cast<int>(menuAt.getX() + 5.0f);
    const int insideY = static_cast<int>(menuAt.getY() + menuSize.getY() - 5.0f);

    {
        SCOPED_TRACE("the menu opened under a resting pointer");
        restOnTheMap(insideX, insideY);
        // As Escape opens it: the top bar's menu button, with the pointer
        // left where it rests.
        hud->getTopBar()->getMenuButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return menu.isVisible() && menu.getBlendFactor() >= 1.0; },
                                    std::chrono::seconds(20)));
        EXPECT_TRUE(shell->runUntil(mapsHintGone, std::chrono::seconds(5)))
            << "the territory's hint stays over the menu";
        shell->screenshot("WorldScreenMenuOverTheMapsHint");
        for (int step = 1; step <= 3; ++step) {
            shell->script.frame().move(insideX + step, insideY - step);
            deliver();
            EXPECT_TRUE(mapsHintGone()) << "a move over the menu showed the territory's hint, step " << step;
        }
        menu.setVisible(false, true);
        ASSERT_TRUE(shell->runUntil([&] { return menu.getBlendFactor() <= 0.0; }, std::chrono::seconds(20)));
    }
    {
        SCOPED_TRACE("from the map onto the open menu");
        restOnTheMap(static_cast<int>(menuAt.getX() - 60.0f), insideY);
        menu.setVisible(true, true);
        shell->script.frame().move(insideX, insideY);
        deliver();
        EXPECT_TRUE(shell->runUntil(mapsHintGone, std::chrono::seconds(5)))
            << "the territory's hint stays over the menu";
        menu.setVisible(false, true);
        ASSERT_TRUE(shell->runUntil([&] { return menu.getBlendFactor() <= 0.0; }, std::chrono::seconds(20)));
    }
    {
        SCOPED_TRACE("a strategic window opened over a resting pointer");
        tarsune::client::gui::world::ResearchPanel& research = *hud->getResearchPanel();
        const Vector at = research.getAbsolutePosition() + research.getDimension() * 0.5f;
        restOnTheMap(static_cast<int>(at.getX()), static_cast<int>(at.getY()));
        research.setVisible(true, true);
        EXPECT_TRUE(shell->runUntil(mapsHintGone, std::chrono::seconds(5)))
            << "the territory's hint stays over the research window";
        research.setVisible(false, true);
        ASSERT_TRUE(shell->runUntil([&] { return research.getBlendFactor() <= 0.0; }, std::chrono::seconds(20)));
    }
    {
        SCOPED_TRACE("the pointer resting on the map beside a notice");
        tarsune::client::gui::MessagePanel& notice = *shell->gui->getMessagePanel();
        notice.show("Notice", "The saved game could not be loaded.", nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return notice.isVisible() && notice.getBlendFactor() >= 1.0; },
                                    std::chrono::seconds(20)));
        const Vector at = notice.getAbsolutePosition();
        const Vector size = notice.getStoredDimension();
        const auto coversTheNotice = [&] {
            const Vector hintAt = tooltip.getAbsolutePosition();
            const Vector extent = tooltip.getStoredDimension();
            return hintAt.getX() < at.getX() + size.getX() && at.getX() < hintAt.getX() + extent.getX() &&
                   hintAt.getY() < at.getY() + size.getY() && at.getY() < hintAt.getY() + extent.getY();
        };
        // Just above the notice's left part and just left of its middle, where
        // the hint beside the pointer would reach over its frame.
        for (const Vector& pointer : {Vector(at.getX() + 20.0f, at.getY() - 6.0f),
                                      Vector(at.getX() - 30.0f, at.getY() + size.getY() * 0.5f)}) {
            // The last rest's hint may still show: the move is delivered first.
            const int x = static_cast<int>(pointer.getX());
            const int y = static_cast<int>(pointer.getY());
            shell->script.frame().move(x - 2, y).frame().move(x, y);
            deliver();
            ASSERT_TRUE(shell->runUntil(mapsHintShown)) << "no hint beside the notice: " << describe();
            EXPECT_FALSE(coversTheNotice()) << "the territory's hint over the notice, pointer at " << pointer.getX()
                                            << "," << pointer.getY();
            // Still beside the pointer, not somewhere else on the screen.
            const Vector hintAt = tooltip.getAbsolutePosition();
            const Vector extent = tooltip.getStoredDimension();
            EXPECT_TRUE(hintAt.getX() - 20.0f <= pointer.getX() && pointer.getX() <= hintAt.getX() + extent.getX() + 20.0f &&
                        hintAt.getY() - 20.0f <= pointer.getY() && pointer.getY() <= hintAt.getY() + extent.getY() + 20.0f)
                << "the hint stands away from the pointer at " << hintAt.getX() << "," << hintAt.getY();
        }
        shell->screenshot("WorldScreenMapsHintBesideANotice");
        notice.getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return notice.getBlendFactor() <= 0.0; }, std::chrono::seconds(20)));
    }
    {
        SCOPED_TRACE("the screen ended under a resting pointer");
        restOnTheMap(640, 360);
        // As a lost game or a server notice ends it: the notice and the menu
        // come without the map's hint.
        screen->setVisible(false, true);
        EXPECT_TRUE(mapsHintGone());
    }
}
