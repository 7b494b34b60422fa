// A saved game loaded in a running multiplayer game and in its lobby, through
// the real client GUI and the real game server: only the admin's doors to a
// load open, the server's refusal comes as a notice over the game or the
// lobby, which go on, and a game screen that is left keeps nothing for the
// next game. The other player is a protocol peer.

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Key.h"
#include "game/Client/Core/SeatSecrets.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/Command.h"
#include "game/Core/ProcessControl.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Server/ServerTesting.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using tarsune::client::gui::StatusPane;
using tarsune::client::gui::world::WorldScreen;
using tarsune::core::Command;
using tarsune::testing::TestClient;

void press(orvek::gui::Button* button) { button->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }

// Holds Ctrl, presses and releases the key, releases Ctrl; the frame that
// follows takes them.
void controlKey(Shell& shell, int key) {
    for (const auto& [type, pressed] : {std::pair{orvek::input::EventType::KEY_PRESS, orvek::input::Key::LEFT_CONTROL},
                                        std::pair{orvek::input::EventType::KEY_PRESS, key},
                                        std::pair{orvek::input::EventType::KEY_RELEASE, key},
                                        std::pair{orvek::input::EventType::KEY_RELEASE, orvek::input::Key::LEFT_CONTROL}}) {
        orvek::input::Event event(type);
        event.setKeyboardKey(pressed);
        shell.input->getEventManager()->add(event);
    }
    shell.frames(1, 16);
}

class LoadInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<Shell>("English", nullptr, false, false, true);
        shell->create();
        pane = shell->gui->getStatusPane();
        hud = shell->gui->getMenuScreen()->getHUD();
        lobby = hud->getGameLobbyPanel();
    }

    void TearDown() override {
        guest.reset();
        if (server && server->isRunning()) {
            ::kill(server->getID(), SIGKILL);
            server->wait();
        }
        shell.reset();
    }

    // A dedicated game server of its own process table (the shell's table
    // then lists no game of another client, and hosting one stays open).
    unsigned short startServer() {
        const unsigned short port = tarsune::testing::freePort();
        const std::string variable = tarsune::core::ProcessControl::NAME_SUFFIX_VARIABLE;
        const std::string own = shell->tableSuffix;
        ::setenv(variable.c_str(), (own + "Dedicated").c_str(), 1);
        orvek::core::Process::Context context;
        context.stdOut = orvek::core::Process::Context::STREAM_NONE;
        server = std::make_unique<orvek::core::Process>(
            std::vector<std::string>{std::string(TARSUNE_BINARIES_DIR) + "/TarsuneServer", "--port=" + std::to_string(port),
                                     "--address=127.0.0.1", "--no-publish", "--no-update"},
            context);
        const tarsune::core::ProcessControl table;
        const bool listening = shell->runUntil([&] { return table.getServerPort(server->getID()) == port; });
        ::setenv(variable.c_str(), own.c_str(), 1);
        EXPECT_TRUE(listening);
        return port;
    }

    // The shell joins the game at the port as Bob, through the status pane
    // as Connect does, and waits in its lobby.
    bool joinLobby(unsigned short port) {
        hud->getMenuPanel()->setMultiplayer(true);
        pane->setMultiplayer(true);
        pane->setPlayerName("Bob");
        pane->setReturnPanel(hud->getMenuPanel());
        hud->getMenuPanel()->setVisible(false, true);
        pane->connect("127.0.0.1", port, -1);
        return shell->runUntil([&] { return shell->gui->getCommunicator() == lobby && shell->world->hasController(); },
                               std::chrono::seconds(120));
    }

    // Both players ready in the lobby; true once the shell plays.
    bool startGame() {
        tarsune::client::gui::ServerCommand::send(*shell->gui, Command::READY, orvek::core::Packet());
        guest->send(Command::READY);
        return shell->runUntil([&] { return inGame(); }, std::chrono::seconds(180));
    }

    // The game server with the peer Ada and the shell's Bob in a running
    // game; adminFirst makes the shell join first, and so the admin.
    void play(bool shellIsAdmin) {
        const unsigned short port = startServer();
        gamePort = port;
        guest = std::make_unique<TestClient>();
        if (!shellIsAdmin) {
            ASSERT_TRUE(guest->join(port, "Ada"));
            ASSERT_TRUE(joinLobby(port));
        } else {
            ASSERT_TRUE(joinLobby(port));
            ASSERT_TRUE(guest->join(port, "Ada"));
        }
        ASSERT_TRUE(startGame());
        // The fades of the start end before the pictures.
        shell->settleAll();
        ASSERT_EQ(shell->world->getController().isAdmin(), shellIsAdmin);
        ASSERT_EQ(shell->world->getPlayerManager().getHumanPlayerCount(), 2u);
    }

    bool inGame() const {
        WorldScreen* screen = shell->gui->getWorldScreen();
        return screen != nullptr && shell->gui->getCommunicator() == screen && screen->isVisible() &&
               shell->world->hasController() && !lobby->isVisible();
    }

    // A saved game the client reads (a gzip file that begins with the
    // header) and the server refuses (its world is cut off).
    fs::path refusedSave() const {
        const tarsune::testing::SavedGame saved = tarsune::testing::makeSavedGame({true, true, false}, 0, 1234, 0u);
        const std::string& bytes = saved.contents.getData();
        const fs::path path = fs::path(shell->homePath) / "Cut.TarsuneSave";
        orvek::core::Compressor().compressData(bytes.substr(0, bytes.size() * 2 / 3), path.string(), 6);
        return path;
    }

    // The whole saved game, uncompressed, as the client sends it.
    static orvek::core::Packet wholeSave() {
        return tarsune::testing::makeSavedGame({true, true, false}, 0, 1234, 0u).contents;
    }

    tarsune::client::gui::MessagePanel& notice() const { return *shell->gui->getMessagePanel(); }

    std::string noticeText() const { return notice().getMessageLabel()->getCaption().toString(); }

    // The notice that holds the text is shown.
    bool noticeShows(const std::string& part) {
        return shell->runUntil([&] { return notice().isVisible() && noticeText().find(part) != std::string::npos; });
    }

    // The turn of the running game goes on: both players end it and the
    // shell's world reaches the next turn.
    bool turnGoesOn() {
        const unsigned int turn = shell->world->getParameters().getTurn();
        tarsune::client::gui::ServerCommand::send(*shell->gui, Command::READY, orvek::core::Packet());
        guest->send(Command::READY);
        return shell->runUntil([&] { return shell->world->getParameters().getTurn() > turn && inGame(); },
                               std::chrono::seconds(180));
    }

    bool guestHeard(const std::string& key) const {
        for (const orvek::network::NetworkMessage& message : guest->history) {
            if (message.getCommand() == Command::ANNOUNCEMENT) {
                const std::vector<std::string> words = tarsune::testing::texts(message);
                if (!words.empty() && words.front() == key) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<Shell> shell;
    StatusPane* pane = nullptr;
    tarsune::client::gui::menu::MenuHUD* hud = nullptr;
    tarsune::client::gui::menu::GameLobbyPanel* lobby = nullptr;
    std::unique_ptr<orvek::core::Process> server;
    std::unique_ptr<TestClient> guest;
    unsigned short gamePort = 0;
};

// The player who does not administer a game of two: Ctrl+L opens no load
// dialog and a load handed to the status pane by any other door sends
// nothing; a load the server gets from such a client anyway is refused with
// a notice over the running game, which goes on.
TEST_F(LoadInGameTest, ANonAdminsLoadIsShutAtEveryDoorAndTheServersRefusalIsANoticeOverTheGame) {
    play(false);
    WorldScreen& screen = *shell->gui->getWorldScreen();
    orvek::gui::Panel* loadPanel = screen.getHUD()->getLoadGamePanel();
    ASSERT_NE(loadPanel, nullptr);
    EXPECT_FALSE(WorldScreen::mayLoad(*shell->world));
    controlKey(*shell, orvek::input::Key::L);
    EXPECT_FALSE(loadPanel->isVisible());
    pane->loadGameInPlace(refusedSave().string());
    EXPECT_TRUE(pane->hasState(StatusPane::IDLE));
    EXPECT_TRUE(inGame());
    EXPECT_FALSE(lobby->isVisible());

    // A client that sends it all the same hears why, and plays on.
    tarsune::client::gui::ServerCommand::send(*shell->gui, Command::LOAD_IN_LOBBY, wholeSave());
    ASSERT_TRUE(noticeShows(shell->text("Messages/LoadOnlyByAdmin")));
    EXPECT_FALSE(lobby->isVisible());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(hud->getMenuPanel()->isVisible());
    shell->settleAll();
    shell->screenshot("NonAdminLoadRefused");
    press(notice().getOKButton());
    ASSERT_TRUE(shell->runUntil([&] { return inGame() && !notice().isVisible(); }));
    EXPECT_FALSE(guestHeard("GameLoadedInLobby"));
    EXPECT_TRUE(turnGoesOn());
}

// A save the server refuses in a running game: the admin's game screen
// waits for the answer and shows the reason over the game, which goes on for
// both players; the other player's lobby took the running game up again.
TEST_F(LoadInGameTest, ASaveTheServerRefusesLeavesTheRunningGameAsItWasUnderTheNotice) {
    play(true);
    WorldScreen& screen = *shell->gui->getWorldScreen();
    auto* loadPanel = dynamic_cast<tarsune::client::gui::LoadGamePanel*>(screen.getHUD()->getLoadGamePanel());
    ASSERT_NE(loadPanel, nullptr);
    EXPECT_TRUE(WorldScreen::mayLoad(*shell->world));
    controlKey(*shell, orvek::input::Key::L);
    ASSERT_TRUE(loadPanel->isVisible()) << "the admin's Ctrl+L opens the dialog";
    bool lobbyShown = false;
    loadPanel->load(refusedSave().string());
    ASSERT_TRUE(shell->runUntil([&] {
        lobbyShown = lobbyShown || lobby->isVisible();
        return notice().isVisible();
    }));
    EXPECT_FALSE(lobbyShown) << "the screens change only on the server's answer";
    EXPECT_NE(noticeText().find(shell->text("Messages/InvalidSaveGame")), std::string::npos) << noticeText();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(hud->getMenuPanel()->isVisible());
    shell->settleAll();
    shell->screenshot("RefusedSaveInGame");
    press(notice().getOKButton());
    ASSERT_TRUE(shell->runUntil([&] { return inGame() && !notice().isVisible(); }));
    EXPECT_TRUE(shell->world->getController().isAdmin());
    // The peer was sent to the lobby and back into the running game.
    EXPECT_TRUE(guest->waitUntilTrue([&] { return guest->count(Command::WORLD_COMPLETE) == 2; },
                                     tarsune::testing::ANSWER_TIMEOUT));
    EXPECT_TRUE(guestHeard("GameLoadedInLobby"));
    EXPECT_EQ(guest->count(Command::SERVER_INFO), 0u);
    EXPECT_TRUE(turnGoesOn());
}

// A save the server refuses in the lobby: the lobby stays under the notice,
// with its seats, and the game is started from it afterwards.
TEST_F(LoadInGameTest, ASaveTheServerRefusesInTheLobbyLeavesTheLobbyAsItWas) {
    const unsigned short port = startServer();
    guest = std::make_unique<TestClient>();
    ASSERT_TRUE(joinLobby(port));
    ASSERT_TRUE(guest->join(port, "Ada"));
    ASSERT_TRUE(shell->world->getController().isAdmin());
    tarsune::client::gui::SaveLoadPanel* loadPanel = hud->getLoadGamePanel();
    ASSERT_NE(loadPanel, nullptr);
    press(lobby->getLoadButton());
    ASSERT_TRUE(loadPanel->isVisible());
    auto* menuLoad = dynamic_cast<tarsune::client::gui::LoadGamePanel*>(loadPanel);
    ASSERT_NE(menuLoad, nullptr);
    menuLoad->load(refusedSave().string());
    ASSERT_TRUE(noticeShows(shell->text("Messages/InvalidSaveGame")));
    shell->settleAll();
    shell->screenshot("RefusedSaveInLobby");
    press(notice().getOKButton());
    ASSERT_TRUE(shell->runUntil([&] {
        return !notice().isVisible() && lobby->isVisible() && shell->gui->getCommunicator() == lobby;
    }));
    EXPECT_TRUE(shell->network->getTCPClient().isConnected(0));
    EXPECT_FALSE(hud->getMenuPanel()->isVisible());
    EXPECT_TRUE(shell->world->hasController());
    EXPECT_TRUE(startGame());
}

// A lobby the game screen gave way to while the server plays on (as a
// client did that went there before the server's answer): Cancel keeps the
// seat's secret, since the server holds the seat, and the next game this
// client hosts starts on a game screen that kept nothing of the one left.
TEST_F(LoadInGameTest, ALobbyOfARunningGameKeepsTheSeatAndTheNextHostedGameStarts) {
    play(false);
    const unsigned short port = gamePort;
    ASSERT_TRUE(pane->holdsSeat("127.0.0.1", port));
    pane->returnToLobby();
    ASSERT_TRUE(shell->runUntil([&] { return lobby->isVisible() && lobby->getBlendFactor() == 1.0; }));
    shell->settleAll();
    shell->screenshot("LobbyOfARunningGame");
    press(lobby->getCancelButton());
    ASSERT_TRUE(shell->runUntil([&] { return hud->getMenuPanel()->isVisible() && pane->hasState(StatusPane::IDLE); }));
    EXPECT_TRUE(pane->holdsSeat("127.0.0.1", port));
    bool filed = false;
    for (const tarsune::client::core::SeatSecrets::Seat& seat : tarsune::client::core::SeatSecrets::read()) {
        filed = filed || (seat.host == "127.0.0.1" && seat.port == port);
    }
    EXPECT_TRUE(filed);
    EXPECT_TRUE(guest->waitUntilTrue([&] { return guestHeard("PlayerLeftGame"); }, tarsune::testing::ANSWER_TIMEOUT));

    // The next game, hosted here.
    pane->setPlayerName("Bob");
    pane->setReturnPanel(hud->getMenuPanel());
    hud->getMenuPanel()->setVisible(false, true);
    pane->initGame(false, true);
    ASSERT_TRUE(shell->runUntil([&] { return shell->gui->getCommunicator() == lobby && shell->world->hasController(); },
                                std::chrono::seconds(120)));
    const unsigned short hosted = shell->serverManager->getPort();
    ASSERT_NE(hosted, 0);
    guest = std::make_unique<TestClient>();
    ASSERT_TRUE(guest->join(hosted, "Cid"));
    ASSERT_TRUE(startGame());
    shell->settleAll();
    shell->screenshot("NextHostedGame");
}

} // namespace
