#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Client.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/Command.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/PeerTesting.h"
#include "tests/support/DamagedWorlds.h"
#include "tests/support/Wait.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::StatusPane;
using tarsune::core::Command;
namespace fs = std::filesystem;

class StatusPaneTest : public ::testing::Test {
protected:
    void SetUp() override { start(false); }

    // With worldDefinitions, the shell loads the game's content definitions,
    // without which the lobby cannot read the world the server sends.
    void start(bool worldDefinitions) {
        shell = std::make_unique<Shell>("English", nullptr, false, false, worldDefinitions);
        shell->create();
        pane = shell->gui->getStatusPane();
        hud = shell->gui->getMenuScreen()->getHUD();
    }

    // The messages of connection 0 that have arrived, kept in order.
    std::vector<orvek::network::NetworkMessage> drain() {
        std::vector<orvek::network::NetworkMessage> got;
        while (orvek::network::NetworkMessage message = shell->network->getTCPClient().getMessage(0)) {
            got.push_back(message);
        }
        return got;
    }

    // Runs frames until a message of the command arrives; the ones before it
    // are kept in inbox.
    bool receive(unsigned short command) {
        return shell->runUntil([&] {
            for (const orvek::network::NetworkMessage& message : drain()) {
                inbox.push_back(message);
            }
            for (const orvek::network::NetworkMessage& message : inbox) {
                if (message.getCommand() == command) {
                    return true;
                }
            }
            return false;
        });
    }

    bool received(unsigned short command) const {
        for (const orvek::network::NetworkMessage& message : inbox) {
            if (message.getCommand() == command) {
                return true;
            }
        }
        return false;
    }

    // The command line the server child was started with. The parent of a
    // spawn runs on while the kernel still lays out the child's arguments, so
    // an empty line is read again for up to 5 s.
    orvek::core::Process* serverProcess() const {
        return shell->core->getProcessManager()->contains(tarsune::client::core::ServerManager::PROCESS_NAME);
    }

    std::vector<std::string> serverCommandLine() const {
        orvek::core::Process* server = serverProcess();
        std::vector<std::string> words;
        if (server == nullptr) {
            return words;
        }
        testsupport::waitUntil([&] {
            std::ifstream file("/proc/" + std::to_string(server->getID()) + "/cmdline");
            std::string word;
            while (std::getline(file, word, '\0')) {
                words.push_back(word);
            }
            return !words.empty();
        }, std::chrono::seconds(5));
        return words;
    }

    // A gzip file of the world-state corpus's saved game.
    fs::path savedGame() const {
        std::ifstream in(fs::path(TARSUNE_SOURCE_DIR) / "fuzz" / "corpus" / "WorldState" / "saved-game",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const fs::path path = fs::path(shell->home->string()) / "Saved.sav";
        orvek::core::Compressor().compressData(bytes.str(), path.string(), 6);
        return path;
    }

    std::string dialogText() const {
        return shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString();
    }

    std::unique_ptr<Shell> shell;
    StatusPane* pane = nullptr;
    tarsune::client::gui::menu::MenuHUD* hud = nullptr;
    std::vector<orvek::network::NetworkMessage> inbox;
};

// A single-player start against the game's own definitions, as a player's
// client has them.
class StatusPaneLobbyTest : public StatusPaneTest {
protected:
    void SetUp() override { start(true); }
};

TEST_F(StatusPaneLobbyTest, SinglePlayerStartsTheLocalServerAndLeavesTheConnectionToTheLobby) {
    tarsune::client::gui::menu::MenuPanel* menuPanel = hud->getMenuPanel();
    pane->setMultiplayer(false);
    pane->setPlayerName("");
    pane->setReturnPanel(menuPanel);
    pane->initGame(true, true);
    EXPECT_TRUE(pane->hasState(StatusPane::INITIALIZING_GAME));
    EXPECT_EQ(pane->getLabel()->getCaption().toString(), shell->text("Messages/InitializingGame"));
    const std::vector<std::string> line = serverCommandLine();
    ASSERT_GE(line.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(line.begin() + 1, line.end()),
              (std::vector<std::string>{"--port=0", "--address=127.0.0.1", "--client=" + std::to_string(getpid()),
                                        "--no-publish", "--no-update", "--no-dedicated"}));
    // The server is held while the pane fades in, so that the picture shows
    // the pane whatever the machine's speed: a held server publishes no port.
    const pid_t server = static_cast<pid_t>(serverProcess()->getID());
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    shell->settle({pane});
    ASSERT_TRUE(pane->hasState(StatusPane::INITIALIZING_GAME));
    EXPECT_EQ(pane->getBlendFactor(), 1.0);
    shell->screenshot("StatusPane");
    ASSERT_EQ(::kill(server, SIGCONT), 0);

    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::CONNECTED); }));
    // Single player keeps the first caption while connecting.
    EXPECT_EQ(pane->getLabel()->getCaption().toString(), shell->text("Messages/InitializingGame"));
    tarsune::client::gui::menu::GameLobbyPanel* lobby = hud->getGameLobbyPanel();
    EXPECT_EQ(shell->gui->getCommunicator(), lobby);
    EXPECT_FALSE(lobby->isMultiplayer());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(menuPanel->isVisible());
    EXPECT_TRUE(hud->getNewGamePanel()->isVisible());
    EXPECT_FALSE(lobby->isVisible());

    // The lobby, the communicator now, reads the server's answers: the
    // controlled player and the lobby world, where that player is named
    // "Player".
    ASSERT_TRUE(shell->runUntil([&] {
        return shell->world->hasController() && !shell->world->getPlayerManager().getItems().empty();
    }));
    EXPECT_EQ(shell->world->getController().getName(), "Player");
    EXPECT_EQ(shell->gui->getCommunicator(), lobby);

    // Leaving keeps the connection until the menu has faded in, then closes
    // it and empties the world.
    tarsune::client::gui::menu::MenuScreen& menu = *shell->gui->getMenuScreen();
    menu.setVisible(false, false);
    menu.setBlendFactor(0.0);
    const int controller = shell->world->getControllerID();
    pane->leaveGame();
    EXPECT_TRUE(pane->hasState(StatusPane::LEAVING_GAME));
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 17u);
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    EXPECT_TRUE(menuPanel->isVisible());
    shell->frames(30, 16);
    EXPECT_TRUE(pane->hasState(StatusPane::LEAVING_GAME));
    EXPECT_TRUE(shell->network->getTCPClient().isConnected(0));
    EXPECT_NE(shell->world->getPlayerManager().contains(controller), nullptr);
    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::IDLE); }));
    EXPECT_EQ(menu.getBlendFactor(), 1.0);
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 0u);
    EXPECT_EQ(shell->world->getPlayerManager().contains(controller), nullptr);
    EXPECT_TRUE(shell->runUntil([&] { return !shell->network->getTCPClient().isConnected(0); }));
}

TEST_F(StatusPaneTest, SavedGameLoadedWhileNotConnectedGoesAsWorldAndTheWorldScreenTakesOverAfterTheFade) {
    pane->setReturnPanel(hud->getMenuPanel());
    pane->loadGame(savedGame().string());
    EXPECT_TRUE(pane->hasState(StatusPane::INITIALIZING_GAME));
    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::INITIALIZING_WORLD); }, std::chrono::seconds(60), 1));
    EXPECT_TRUE(pane->getPendingSavedGame().empty());
    EXPECT_EQ(pane->getLabel()->getCaption().toString(), shell->text("Messages/InitializingWorld"));
    tarsune::client::gui::world::WorldScreen* worldScreen = shell->gui->getWorldScreen();
    ASSERT_TRUE(shell->runUntil([&] { return shell->gui->getCommunicator() != nullptr; }));
    EXPECT_EQ(shell->gui->getCommunicator(), worldScreen);
    EXPECT_EQ(pane->getBlendFactor(), 1.0);
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 17u);
    EXPECT_FALSE(shell->gui->getMenuScreen()->isInteractive());
    // The server took the file after VERSION and PLAYER_NAME: it answers it,
    // with the game or with why it refuses it.
    EXPECT_TRUE(shell->runUntil([&] {
        for (const orvek::network::NetworkMessage& message : drain()) {
            inbox.push_back(message);
        }
        return received(Command::SERVER_INFO) || received(Command::WORLD_COMPLETE);
    }));
    // The world screen ends the wait.
    pane->setState(StatusPane::IDLE, true, false, false);
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 0u);
}

TEST_F(StatusPaneTest, SavedGameLoadedInTheMultiplayerLobbyGoesAsLoadInLobby) {
    tarsune::client::gui::menu::GameLobbyPanel* lobby = hud->getGameLobbyPanel();
    pane->setMultiplayer(true);
    pane->setPlayerName("Host");
    pane->setReturnPanel(hud->getMenuPanel());
    pane->initGame(false, true);
    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::CONNECTED); }));
    EXPECT_TRUE(lobby->isMultiplayer());
    EXPECT_TRUE(lobby->isVisible());
    // The lobby reads the connection as the communicator; the test takes it
    // over to see the server's answers.
    shell->gui->setCommunicator(nullptr);
    ASSERT_TRUE(receive(Command::WORLD));
    inbox.clear();
    shell->gui->setCommunicator(lobby);

    pane->setReturnPanel(lobby);
    lobby->setVisible(false, false);
    pane->loadGame(savedGame().string());
    EXPECT_TRUE(pane->hasState(StatusPane::CONNECTED));
    EXPECT_TRUE(pane->getPendingSavedGame().empty());
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), lobby);
    shell->gui->setCommunicator(nullptr);
    // The lobby answers the file: the loaded game's lobby or a refusal.
    EXPECT_TRUE(shell->runUntil([&] {
        for (const orvek::network::NetworkMessage& message : drain()) {
            inbox.push_back(message);
        }
        return received(Command::SERVER_INFO) || received(Command::WORLD);
    }));

    // The lobby's start: nobody reads the connection until the pane has
    // faded in, then the world screen does.
    shell->frames(15, 16);
    ASSERT_EQ(pane->getBlendFactor(), 0.0);
    pane->initWorld();
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    shell->frames(5, 16);
    EXPECT_LT(pane->getBlendFactor(), 1.0);
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 0u);
    shell->frames(10, 16);
    EXPECT_EQ(pane->getBlendFactor(), 1.0);
    EXPECT_EQ(shell->gui->getCommunicator(), shell->gui->getWorldScreen());
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 17u);
}

TEST_F(StatusPaneTest, FailuresEndInTheMessageDialogAndStartNothing) {
    tarsune::client::gui::menu::MenuPanel* menuPanel = hud->getMenuPanel();
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();

    // A multiplayer connection to a port nobody listens on.
    unsigned short closed = 0;
    {
        boost::asio::io_context service;
        boost::asio::ip::tcp::acceptor acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
        closed = acceptor.local_endpoint().port();
    }
    pane->setMultiplayer(true);
    pane->setReturnPanel(menuPanel);
    pane->connect("127.0.0.1", closed, -1);
    EXPECT_EQ(pane->getLabel()->getCaption().toString(), shell->text("Messages/ConnectingToServer"));
    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::IDLE); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getTitle()->getCaption().toString(), shell->text("Messages/NetworkError"));
    EXPECT_EQ(dialogText(), shell->text("Messages/ServerUnreachable"));
    EXPECT_FALSE(menuPanel->isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);

    // Saved games that cannot be read: nothing is started or sent.
    const fs::path plain = fs::path(shell->home->string()) / "Plain.sav";
    std::ofstream(plain) << "not a saved game";
    const fs::path cut = fs::path(shell->home->string()) / "Cut.sav";
    {
        const std::string whole = savedGame().string();
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // A whole gzip file that does not begin as a saved game.
    const fs::path stranger = fs::path(shell->home->string()) / "Stranger.sav";
    orvek::core::Compressor().compressData("a gzip file of something else", stranger.string(), 6);
    pane->setMultiplayer(false);
    // The notice names the reason the log gives.
    const std::string unreadable = "it is no gzip file, or a damaged one.";
    const struct {
        fs::path path;
        std::string reason;
    } files[] = {
        {fs::path(shell->home->string()) / "Missing.sav", unreadable},
        {plain, unreadable},
        {cut, unreadable},
        {stranger, "Invalid save game: \"" + stranger.string() + "\"."},
    };
    for (const auto& file : files) {
        dialog.setVisible(false, false);
        pane->loadGame(file.path.string());
        EXPECT_TRUE(pane->hasState(StatusPane::IDLE)) << file.path;
        EXPECT_TRUE(pane->getPendingSavedGame().empty()) << file.path;
        EXPECT_TRUE(dialog.isVisible()) << file.path;
        EXPECT_EQ(dialogText(), "The saved game could not be loaded: \"" + file.reason + "\"")
            << file.path;
        EXPECT_TRUE(serverCommandLine().empty()) << file.path;
        if (file.path == cut) {
            shell->frames(14, 16);
            shell->screenshot("UnreadableSavedGame");
        }
    }

    // A local server that has not published its port after 120000 ms.
    dialog.setVisible(false, false);
    pane->setReturnPanel(menuPanel);
    pane->initGame(true, true);
    shell->frames(1, StatusPane::SERVER_TIMEOUT);
    EXPECT_TRUE(pane->hasState(StatusPane::IDLE));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getTitle()->getCaption().toString(), shell->text("Messages/Error"));
    EXPECT_EQ(dialogText(), shell->text("Messages/GameInitializationFailed"));
    shell->frames(14, 16);
    shell->screenshot("MessageDialog");
}

TEST_F(StatusPaneTest, AFileRefusedDuringAGameSaysTheSavedGameCouldNotBeLoadedAndTheGameGoesOn) {
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    pane->setMultiplayer(false);
    pane->setReturnPanel(hud->getMenuPanel());
    pane->initGame(true, true);
    ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::CONNECTED); }));
    const fs::path plain = fs::path(shell->home->string()) / "Plain.sav";
    std::ofstream(plain) << "not a saved game";
    dialog.setVisible(false, false);
    pane->loadGameInPlace(plain.string());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogText(), "The saved game could not be loaded: \"it is no gzip file, or a damaged one.\"");
    EXPECT_NE(dialogText(), shell->text("Messages/GameInitializationFailed"));
    EXPECT_TRUE(pane->getPendingSavedGame().empty());
    EXPECT_TRUE(shell->network->getTCPClient().isConnected(0));
    EXPECT_TRUE(pane->hasState(StatusPane::CONNECTED));
}

// A local server that ends before it publishes a port ends the wait at once:
// one killed as it starts, and a hosted one that cannot listen on the port of
// the setting, which another program holds; that notice names the port.
TEST_F(StatusPaneTest, ALocalServerThatDiesBeforeItsPortEndsTheWaitAtOnce) {
    tarsune::client::gui::menu::MenuPanel* menuPanel = hud->getMenuPanel();
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor taken(service, {boost::asio::ip::make_address("0.0.0.0"), 0});
    const std::string held = orvek::core::toString(static_cast<unsigned int>(taken.local_endpoint().port()));
    shell->core->getConfigManager()->set("ServerPort", held);
    struct Case {
        bool multiplayer;
        bool hosted;
        const char* title;
        std::string text;
    };
    const std::string cannotListen =
        (orvek::core::Formatter(shell->text("Messages/ServerCannotListen")) % held).str();
    const Case cases[] = {
        {false, false, "Messages/Error", shell->text("Messages/GameInitializationFailed")},
        {true, false, "Messages/NetworkError", shell->text("Messages/ServerUnreachable")},
        {true, true, "Messages/Error", cannotListen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.setVisible(false, false);
        pane->setMultiplayer(c.multiplayer);
        pane->setReturnPanel(menuPanel);
        pane->initGame(!c.hosted, true);
        ASSERT_TRUE(pane->hasState(StatusPane::INITIALIZING_GAME));
        if (!c.hosted) {
            // Killed while it loads its data, long before it listens.
            ASSERT_EQ(kill(serverProcess()->getID(), SIGKILL), 0);
        }
        const unsigned int started = shell->now;
        ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::IDLE); }));
        // Long before the wait for a port would have run out.
        EXPECT_LT(shell->now - started, StatusPane::SERVER_TIMEOUT / 2);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.getTitle()->getCaption().toString(), shell->text(c.title));
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_FALSE(menuPanel->isVisible());
        EXPECT_FALSE(shell->network->getTCPClient().isConnected(0));
    }
    EXPECT_NE(cannotListen.find(held), std::string::npos) << cannotListen;
    shell->core->getConfigManager()->set("ServerPort", "0");
}

// A world that the client cannot take ends the wait for it: the player is
// back at the main menu with a notice that says why, and the connection is
// closed. Without a world at all, Cancel ends the wait the same way.
TEST_F(StatusPaneLobbyTest, AWorldTheClientRefusesOrCancelEndsTheWaitAtTheMenu) {
    tarsune::client::gui::menu::MenuPanel* menuPanel = hud->getMenuPanel();
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    const std::vector<testsupport::DamagedWorld> worlds = testsupport::makeDamagedWorlds();
    ASSERT_GT(worlds.size(), 10u);
    const testsupport::DamagedWorld& ownerless = worlds[10];
    ASSERT_NE(ownerless.reason.find("has no owner"), std::string::npos);
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "a refused world" : "Cancel");
        dialog.setVisible(false, false);
        peertesting::Peer server(*shell);
        ASSERT_TRUE(server.connected);
        pane->setReturnPanel(menuPanel);
        menuPanel->setVisible(false, false);
        pane->initWorld();
        ASSERT_TRUE(shell->runUntil([&] { return shell->gui->getCommunicator() == shell->gui->getWorldScreen(); }));
        EXPECT_TRUE(pane->getCancelButton()->isVisible());
        if (refused) {
            server.send(Command::WORLD, ownerless.contents.getData());
        } else {
            pane->getCancelButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        ASSERT_TRUE(shell->runUntil([&] { return pane->hasState(StatusPane::IDLE); }));
        EXPECT_TRUE(menuPanel->isVisible() || dialog.isVisible());
        EXPECT_TRUE(shell->runUntil([&] { return !shell->network->getTCPClient().isConnected(0); }));
        EXPECT_TRUE(shell->gui->getMenuScreen()->isInteractive());
        if (refused) {
            ASSERT_TRUE(dialog.isVisible());
            const std::string said = dialogText();
            EXPECT_NE(said.find(ownerless.reason), std::string::npos) << said;
            EXPECT_EQ(said.find(".cpp:"), std::string::npos) << said;
            shell->frames(14, 16);
            shell->screenshot("RefusedWorld");
        } else {
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

// Cancel while the local server starts ends it, and the player is back at
// the panel the start began from.
TEST_F(StatusPaneTest, CancelWhileTheServerStartsEndsItAndGoesBack) {
    tarsune::client::gui::menu::MenuPanel* menuPanel = hud->getMenuPanel();
    pane->setMultiplayer(false);
    pane->setReturnPanel(menuPanel);
    menuPanel->setVisible(false, false);
    pane->initGame(true, true);
    ASSERT_TRUE(pane->hasState(StatusPane::INITIALIZING_GAME));
    ASSERT_NE(serverProcess(), nullptr);
    EXPECT_TRUE(pane->getCancelButton()->isVisible());
    EXPECT_EQ(pane->getCancelButton()->getCaption().toString(), shell->text("GUI/Cancel"));
    pane->getCancelButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(pane->hasState(StatusPane::IDLE));
    EXPECT_TRUE(menuPanel->isVisible());
    EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_TRUE(shell->runUntil([&] {
        orvek::core::Process* server = serverProcess();
        return server == nullptr || !server->isRunning();
    }));
    // Nothing more comes of the start.
    shell->frames(10, 16);
    EXPECT_TRUE(pane->hasState(StatusPane::IDLE));
    EXPECT_FALSE(shell->network->getTCPClient().isConnected(0));
}

} // namespace
