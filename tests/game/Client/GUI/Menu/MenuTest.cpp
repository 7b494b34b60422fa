#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Audio/Music.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Cinematics/Clip.h"
#include "engine/Core/Color.h"
#include "engine/Core/Compressor.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/Utilities.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/GUI/Announcement.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/CreditsPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/Menu/PlayerSlot.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/Client/GUI/Menu/CheckBox.h"
#include "game/Client/GUI/Menu/TextBox.h"
#include "game/Client/GUI/Menu/DropList.h"
#include "game/Client/GUI/Menu/WorldParametersContainer.h"
#include "game/Client/GUI/Menu/Selection.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/Version.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SavedGames.h"
#include "game/World/WorldMessage.h"
#include "game/World/Serializer.h"
#include "game/World/CityManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/PeerTesting.h"
#include "tests/game/Client/GUI/Menu/BrowserTesting.h"
#include "game/World/Territory.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/Unit.h"
#include "tests/game/Client/GUI/World/TinyServerWorld.h"
#include "tests/support/TestFiles.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::LoadGamePanel;
using tarsune::client::gui::SettingsPanel;
using tarsune::client::gui::menu::CreateAccountPanel;
using tarsune::client::gui::menu::GameBrowserPanel;
using tarsune::client::gui::menu::GameLobbyPanel;
using tarsune::client::gui::menu::LoginPanel;
using tarsune::client::gui::menu::MenuHUD;
using tarsune::client::gui::menu::NewGamePanel;
using tarsune::core::Command;

// One shell for the whole program: the GUI root with the world's content
// loaded before the menu is built, so that the faction lists hold the game's
// factions.
class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell("English", {}, false, true);
        ASSERT_TRUE(shell->createWithWorldContent());
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(shell, nullptr);
        hud = shell->gui->getMenuScreen()->getHUD();
    }

    static void press(orvek::gui::Button* button) { button->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }

    static std::string selected(const orvek::gui::List& list) {
        return tarsune::client::gui::menu::Selection::of(list);
    }

    // The game browser shown from the multiplayer menu, asking the scripted
    // master server, with no message dialog in front.
    GameBrowserPanel& showBrowser(const browsertesting::ScriptedMaster& master) {
        shell->gui->getMessagePanel()->setVisible(false, false);
        shell->core->getConfigManager()->set("MasterServer", master.getAddress());
        tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
        menu.setMultiplayer(true);
        menu.setVisible(false, true);
        GameBrowserPanel& browser = *hud->getGameBrowserPanel();
        browser.setVisible(true, true);
        return browser;
    }

    // The master server takes the browser's call: the version, the relay's
    // private endpoint and one query, in that order.
    static bool takesTheQuery(browsertesting::ScriptedMaster& master) {
        return master.accept() && master.nextCommand().first == Command::VERSION &&
               master.nextCommand().first == orvek::network::ReservedCommand::PRIVATE_ENDPOINT &&
               master.nextCommand().first == Command::GAME_LIST;
    }

    // Waits until the local server's lobby has named this client's player.
    bool waitForLobbyPlayer() {
        return shell->runUntil([&] {
            return shell->world->hasController() &&
                   hud->getGameLobbyPanel()->getPlayersContainer()->getSlots()[0]->getPlayer() != nullptr;
        });
    }

    // The brightest pixel (the sum of its channels) inside a component on
    // the frame last drawn.
    static int brightestIn(const orvek::gui::Component& component) {
        orvek::video::Display& display = *shell->video->getDisplay();
        orvek::video::Renderer& renderer = *shell->video->getRenderer();
        const orvek::core::Vector size = display.getResolution();
        orvek::video::FBO* previous = renderer.getFBO();
        renderer.setFBO(&display.getFBO());
        const std::vector<unsigned char> pixels = renderer.getPixels(size);
        renderer.setFBO(previous);
        const int width = static_cast<int>(size.getX());
        const int height = static_cast<int>(size.getY());
        const orvek::core::Vector& corner = component.getAbsolutePosition();
        const orvek::core::Vector& extent = component.getStoredDimension();
        int brightest = -1;
        for (int y = static_cast<int>(corner.getY()); y < static_cast<int>(corner.getY() + extent.getY()); ++y) {
            for (int x = static_cast<int>(corner.getX()); x < static_cast<int>(corner.getX() + extent.getX()); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) {
                    continue;
                }
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x)) * 3;
                brightest = std::max(brightest, pixels[at] + pixels[at + 1] + pixels[at + 2]);
            }
        }
        return brightest;
    }

    static Shell* shell;
    MenuHUD* hud = nullptr;
};

Shell* MenuTest::shell = nullptr;

TEST_F(MenuTest, MainMenuThroughTheNewGamePanelAndTheLobbyIntoTheGame) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(shell->gui->getStatusPane()->getReturnPanel(), &menu);
    // No game has been saved in this home yet: nothing to continue.
    ASSERT_NE(hud->getLoadGamePanel(), nullptr);
    EXPECT_FALSE(menu.getContinueButton()->isEnabled());
    shell->screenshot("MainMenu");

    press(menu.getNewGameButton());
    EXPECT_FALSE(menu.isVisible());
    NewGamePanel& newGame = *hud->getNewGamePanel();
    ASSERT_TRUE(shell->runUntil([&] { return newGame.isVisible(); }));
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    EXPECT_EQ(shell->gui->getCommunicator(), &lobby);
    // The defaults, shown on the faction category.
    EXPECT_EQ(selected(newGame.getCategoryList()), "Faction");
    EXPECT_EQ(selected(newGame.getFactionOptions().getList()), "Random");
    EXPECT_EQ(selected(newGame.getWorldSizeOptions().getList()), "2");
    EXPECT_EQ(selected(newGame.getWorldShapeOptions().getList()), "3");
    EXPECT_EQ(selected(newGame.getDifficultyOptions().getList()), "2");
    EXPECT_EQ(selected(newGame.getAlienAggressionOptions().getList()), "2");
    EXPECT_EQ(selected(newGame.getPaceOptions().getList()), "1");
    EXPECT_TRUE(newGame.getFactionOptions().isVisible());
    EXPECT_GT(newGame.getFactionOptions().getList().getItemCount(), 1u);
    ASSERT_TRUE(waitForLobbyPlayer());
    shell->settleAll();
    shell->screenshot("NewGame");

    // A choice updates its category row and keeps the category selected.
    newGame.getWorldSizeOptions().getList().setSelectedItem("0", true);
    EXPECT_EQ(selected(newGame.getCategoryList()), "Faction");
    EXPECT_NE(newGame.getCategoryList().getItem("Size")->getName(), "");
    EXPECT_FALSE(newGame.getWorldSizeOptions().isVisible());

    // Advanced: the lobby, with the player in the first row and the
    // parameters coming back from the server.
    press(newGame.getAdvancedButton());
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_FALSE(newGame.isVisible());
    ASSERT_TRUE(shell->runUntil([&] { return shell->world->getParameters().getSize() == 0 &&
                                             lobby.getPlayersContainer()->getSlots()[1]->getPlayer() != nullptr; }));
    shell->settleAll();
    shell->screenshot("GameLobby");
    // A row's faction list drops over the chat, in front of it.
    {
        GameLobbyPanel::PlayerSlot& slot = *lobby.getPlayersContainer()->getSlots()[0];
        orvek::gui::DropList& factions = *slot.getFactionDropList();
        factions.getField()->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return factions.isOpen(); }));
        shell->settleAll();
        orvek::gui::Container& list = *factions.getDropContainer();
        EXPECT_GT(list.getAbsolutePosition().getY() + list.getDimension().getY(),
                  lobby.getChat()->getAbsolutePosition().getY())
            << "the list reaches over the chat";
        const auto& column = lobby.getChat()->getParent()->getChildren();
        const auto chatAt = std::find(column.begin(), column.end(), lobby.getChat());
        const auto rowsAt = std::find(column.begin(), column.end(), lobby.getPlayersContainer());
        ASSERT_NE(rowsAt, column.end());
        EXPECT_GT(std::distance(column.begin(), rowsAt), std::distance(column.begin(), chatAt))
            << "the rows are drawn after the chat, over it";
        EXPECT_LT(lobby.getPlayersContainer()->getAbsolutePosition().getY(),
                  lobby.getChat()->getAbsolutePosition().getY());
        shell->screenshot("GameLobbyFactionList");
        factions.getField()->sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
        ASSERT_TRUE(shell->runUntil([&] { return !factions.isOpen(); }));
        // A long faction name in the closed box ends short of its arrow.
        factions.setSelectedItem("Concord", false);
        auto* shown = dynamic_cast<orvek::gui::ListItem*>(factions.getShownItem());
        ASSERT_NE(shown, nullptr);
        orvek::gui::Label& caption = *shown->getCenterLabel();
        caption.getDimension();
        EXPECT_LE(caption.getAbsolutePosition().getX() + caption.getDimension().getX(),
                  factions.getArrowButton()->getAbsolutePosition().getX())
            << caption.getShownText().toString();
        shell->settleAll();
        shell->screenshot("GameLobbyLongFaction");
        factions.setSelectedItem("Random", false);
    }
    // The player's own server on the loopback address is a single-player game: no name row.
    EXPECT_FALSE(shell->world->getParameters().isMultiplayer());
    EXPECT_FALSE(lobby.getWorldParametersContainer()->getNameRow()->isVisible());
    const tarsune::client::gui::menu::GameLobbyPanel::PlayerSlot& own = *lobby.getPlayersContainer()->getSlots()[0];
    EXPECT_EQ(own.getPlayer(), &shell->world->getController());
    EXPECT_FALSE(own.getNameDropList()->isEnabled());
    EXPECT_TRUE(own.getFactionDropList()->isEnabled());
    // Two computer opponents for the tiny map, the rest closed.
    const tarsune::client::gui::menu::GameLobbyPanel::PlayerSlot& computer = *lobby.getPlayersContainer()->getSlots()[1];
    ASSERT_NE(computer.getPlayer(), nullptr);
    EXPECT_TRUE(computer.getPlayer()->isAIControlled());
    EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*computer.getNameDropList()), "4");
    EXPECT_TRUE(lobby.getReadyButton()->isEnabled());

    // The lobby's Cancel goes back to the set-up over the same connection.
    press(lobby.getCancelButton());
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(newGame.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), &lobby);

    // Back in the lobby, the player's choices go to the server, whose records
    // come back: a computer's difficulty (its entry "6" is difficulty 4),
    // then the pace. Ready starts the game, which is played as chosen.
    press(newGame.getAdvancedButton());
    ASSERT_TRUE(lobby.isVisible());
    GameLobbyPanel::PlayerSlot& opponent = *lobby.getPlayersContainer()->getSlots()[1];
    ASSERT_NE(opponent.getPlayer(), nullptr);
    const unsigned int opponentID = opponent.getPlayer()->getID();
    opponent.getNameDropList()->setSelectedItem("6", true);
    ASSERT_TRUE(shell->runUntil([&] {
        const tarsune::world::Player* player = shell->world->getPlayerManager().contains(opponentID);
        return player != nullptr && player->getDifficulty() == 4u;
    }));
    EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*opponent.getNameDropList()), "6");
    lobby.getWorldParametersContainer()->getPaceRow()->getControl()->setSelectedItem("3", true);
    ASSERT_EQ(shell->world->getParameters().getPace(), 3u);
    shell->frames(10, 16);
    press(lobby.getReadyButton());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::INITIALIZING_WORLD); }));
    // The world the server sends holds the lobby's choices.
    ASSERT_TRUE(shell->runUntil([&] { return shell->world->getParameters().getTurn() >= 1; }, std::chrono::seconds(120)));
    EXPECT_EQ(shell->world->getParameters().getPace(), 3u);
    const tarsune::world::Player* played = shell->world->getPlayerManager().contains(opponentID);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->isAIControlled());
    EXPECT_EQ(played->getDifficulty(), 4u);
    shell->gui->getStatusPane()->leaveGame();
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));
    ASSERT_TRUE(menu.isVisible());

    // Once more through the set-up, whose Start sends everything with
    // READY; the server starts the game.
    press(menu.getNewGameButton());
    ASSERT_TRUE(shell->runUntil([&] { return newGame.isVisible() && newGame.getStartButton()->isEnabled(); }));
    ASSERT_TRUE(waitForLobbyPlayer());
    press(newGame.getStartButton());
    // A second click finds the button disabled.
    EXPECT_FALSE(newGame.getStartButton()->isEnabled());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::INITIALIZING_WORLD); }));
    EXPECT_FALSE(newGame.isVisible());
    EXPECT_FALSE(lobby.isVisible());
    shell->settleAll(30);
    shell->screenshot("StartingTheGame");
    shell->gui->getStatusPane()->leaveGame();
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MenuTest, ASettingsFileThatCannotBeWrittenAtStartIsANoticeAndTheGameStillStarts) {
    namespace fs = std::filesystem;
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    NewGamePanel& newGame = *hud->getNewGamePanel();
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    tarsune::client::gui::MessagePanel& notice = *shell->gui->getMessagePanel();
    tarsune::client::gui::StatusPane& pane = *shell->gui->getStatusPane();
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    const std::string file = config.getFile();
    const fs::path home = shell->home->string();
    // A folder this process cannot write in: a read-only one of its own, or
    // for the superuser, whom permissions do not bind, the system's /sys.
    const fs::path readOnly = home / "ReadOnly";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path unwritable = ::access(readOnly.c_str(), W_OK) == 0 ? fs::path("/sys") : readOnly;
    struct Case {
        const char* name;
        fs::path path;
    };
    const Case cases[] = {
        {"a folder in the file's place", home / "Taken.xml"},
        {"a folder that cannot be written", unwritable / "Tarsune.xml"},
    };
    fs::create_directories(home / "Taken.xml" / "inside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(menu.isVisible());
        press(menu.getNewGameButton());
        ASSERT_TRUE(shell->runUntil([&] { return newGame.isVisible() && newGame.getStartButton()->isEnabled(); }));
        ASSERT_TRUE(waitForLobbyPlayer());
        config.setFile(c.path.string());
        press(newGame.getStartButton());
        ASSERT_TRUE(notice.isVisible());
        EXPECT_EQ(notice.getMessageLabel()->getCaption().toString(), shell->text("Messages/SettingsNotSaved"));
        // The choices hold in memory all the same.
        EXPECT_EQ(config.get("Faction"), selected(newGame.getFactionOptions().getList()));
        press(notice.getOKButton());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_EQ(shell->gui->getCommunicator(), &lobby);
        // The lobby reads on: the server starts the game.
        ASSERT_TRUE(shell->runUntil([&] { return pane.hasState(tarsune::client::gui::StatusPane::INITIALIZING_WORLD); }));
        config.setFile(file);
        EXPECT_TRUE(tarsune::client::gui::GUI::saveSettings(*shell->gui));
        pane.leaveGame();
        ASSERT_TRUE(shell->runUntil([&] { return pane.hasState(tarsune::client::gui::StatusPane::IDLE); }));
    }
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST_F(MenuTest, TheMenuScreenLoopsItsClipOverTheScreenAndKeepsTheMenuMusicPlaying) {
    using orvek::core::Vector;
    tarsune::client::gui::menu::MenuScreen& screen = *shell->gui->getMenuScreen();
    ASSERT_TRUE(screen.isVisible());
    orvek::gui::Cinematic& video = *screen.getBackgroundVideo();
    EXPECT_EQ(video.getVideoName(), "MenuScreen");
    EXPECT_TRUE(video.isRepeat());
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(screen.getBackground(), nullptr) << "no still picture while the clip plays";

    // The clip keeps its ratio: a wider screen gets its width and cuts the
    // height equally above and below, an equal or narrower one its height.
    struct Case {
        Vector screen;
        Vector video;
        Vector position;
    };
    const Vector clip = video.getClip()->getDimension();
    ASSERT_GT(clip.getY(), 0.0f);
    const float ratio = clip.getX() / clip.getY();
    for (const Case& c : {Case{Vector(1280.0f, 720.0f), Vector(720.0f * ratio, 720.0f), Vector(0.0f, 0.0f)},
                          Case{Vector(1600.0f, 720.0f), Vector(1600.0f, 1600.0f / ratio),
                               Vector(0.0f, (720.0f - 1600.0f / ratio) / 2.0f)},
                          Case{Vector(1000.0f, 720.0f), Vector(720.0f * ratio, 720.0f),
                               Vector((1000.0f - 720.0f * ratio) / 2.0f, 0.0f)}}) {
        SCOPED_TRACE(c.screen.getX());
        shell->gui->setDimension(c.screen);
        shell->frames(2, 16);
        EXPECT_NEAR(video.getDimension().getX(), c.video.getX(), 1.0f);
        EXPECT_NEAR(video.getDimension().getY(), c.video.getY(), 1.0f);
        EXPECT_NEAR(video.getPosition().getX(), c.position.getX(), 1.0f);
        EXPECT_NEAR(video.getPosition().getY(), c.position.getY(), 1.0f);
        // The logo's centre 285 above the screen's; the version label 4 in
        // from the lower right corner.
        orvek::gui::Image& logo = *screen.getTitleLogo();
        EXPECT_NEAR(logo.getPosition().getX() + logo.getDimension().getX() / 2.0f, c.screen.getX() / 2.0f, 1.0f);
        EXPECT_NEAR(logo.getPosition().getY() + logo.getDimension().getY() / 2.0f, c.screen.getY() / 2.0f - 285.0f,
                    1.0f);
        orvek::gui::Label& version = *hud->getVersionLabel();
        EXPECT_NEAR(version.getPosition().getX() + version.getDimension().getX(), c.screen.getX() - 4.0f, 1.0f);
        EXPECT_NEAR(version.getPosition().getY() + version.getDimension().getY(), c.screen.getY() - 4.0f, 1.0f);
    }
    shell->gui->setDimension(Vector(1280.0f, 720.0f));
    shell->frames(2, 16);

    // The menu music plays while the menu shows and starts again once it
    // has ended; a hidden menu fades it out and starts nothing.
    orvek::audio::MusicSource* music = screen.getMusicSource();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(shell->runUntil([&] { return music->isPlaying(); }, std::chrono::seconds(10)));
    ASSERT_NE(music->getMusic(), nullptr);
    EXPECT_EQ(music->getMusic()->getName(), "Menu");
    music->stop();
    shell->frames(1, 16);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->isFadingIn());
    screen.setVisible(false, true);
    EXPECT_TRUE(music->isFadingOut());
    music->stop();
    shell->frames(10, 16);
    EXPECT_FALSE(music->isPlaying());
    screen.setVisible(true, true);
    shell->frames(1, 16);
    EXPECT_TRUE(music->isPlaying());

    // Toggling the HUD without fade shows or hides it at once (once the
    // screen, whose factor bounds the HUD's, has faded in again).
    ASSERT_TRUE(shell->runUntil([&] { return screen.getBlendFactor() == 1.0; }, std::chrono::seconds(10)));
    screen.toggleHUDVisible(false);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(hud->getBlendFactor(), 0.0);
    screen.toggleHUDVisible(false);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->getBlendFactor(), 1.0);
    shell->settleAll();
    shell->screenshot("MenuScreen");
}

TEST_F(MenuTest, StartQueuesTheSetupByteForByteAndStoresTheChoices) {
    orvek::network::Network& network = *shell->network;
    network.getTCPServer().listen("127.0.0.1", 0, 4);
    const unsigned short port = network.getTCPServer().getLocalPort();
    network.getTCPClient().connect("127.0.0.1", port, 0, -1);
    ASSERT_TRUE(shell->runUntil([&] { return network.getTCPClient().isConnected(0); }));
    while (network.getTCPClient().getMessage(0)) {
    }

    NewGamePanel& newGame = *hud->getNewGamePanel();
    struct Case {
        const char* size;
        const char* difficulty;
        std::vector<unsigned char> kinds;
    };
    const std::vector<Case> cases = {
        {"0", "2", {4, 4, 1, 1, 1}}, {"1", "0", {2, 2, 2, 2, 1}}, {"3", "4", {6, 6, 6, 6, 6}},
        {"5", "5", {7, 7, 7, 7, 7}},
    };
    for (const Case& test : cases) {
        newGame.getWorldSizeOptions().getList().setSelectedItem(test.size, true);
        newGame.getDifficultyOptions().getList().setSelectedItem(test.difficulty, true);
        newGame.getFactionOptions().getList().setSelectedItem("Concord", true);
        newGame.getWorldShapeOptions().getList().setSelectedItem("1", true);
        newGame.getStartButton()->setEnabled(true);
        press(newGame.getStartButton());
        std::vector<orvek::network::NetworkMessage> got;
        ASSERT_TRUE(shell->runUntil([&] {
            for (unsigned int id : network.getTCPServer().getActiveConnectionIDs()) {
                while (orvek::network::NetworkMessage message = network.getTCPServer().getMessage(id)) {
                    if (message.getCommand() >= Command::FIRST) {
                        got.push_back(message);
                    }
                }
            }
            return got.size() >= 8;
        }, std::chrono::seconds(10))) << test.size;
        ASSERT_EQ(got.size(), 8u) << test.size;
        EXPECT_EQ(got[0].getCommand(), Command::SET_PLAYER_FACTION);
        EXPECT_EQ(got[0].getPayload(), std::string("\0Concord\0", 9));
        for (unsigned int slot = 1; slot <= 5; ++slot) {
            EXPECT_EQ(got[slot].getCommand(), Command::SET_PLAYER_SLOT);
            EXPECT_EQ(got[slot].getPayload(),
                      std::string({static_cast<char>(slot), static_cast<char>(test.kinds[slot - 1])}))
                << test.size << " slot " << slot;
        }
        orvek::core::Packet parameters;
        shell->world->getSerializer().serializeWorldParameters(parameters);
        EXPECT_EQ(got[6].getCommand(), Command::RECORDS);
        EXPECT_EQ(got[6].getPayload(), parameters.getData());
        EXPECT_EQ(static_cast<unsigned char>(got[6].getPayload()[0]), 11u);
        EXPECT_EQ(got[7].getCommand(), Command::READY);
        EXPECT_TRUE(got[7].getPayload().empty());
        EXPECT_EQ(shell->world->getParameters().getSize(), std::stoul(test.size));
    }
    std::ifstream file(shell->core->getConfigManager()->getFile());
    std::stringstream settings;
    settings << file.rdbuf();
    for (const char* entry : {"name=\"Faction\" value=\"Concord\"", "name=\"WorldSize\" value=\"5\"",
                              "name=\"Difficulty\" value=\"5\"", "name=\"WorldShape\" value=\"1\"",
                              "name=\"AlienAggression\" value=\"2\"", "name=\"Pace\" value=\"1\""}) {
        EXPECT_NE(settings.str().find(entry), std::string::npos) << entry;
    }
    network.getTCPClient().disconnect(0);
    network.getTCPServer().stopListening();
    shell->frames(5, 16);
}

TEST_F(MenuTest, CreditsAndMessagesFallBackToTheUnknownText) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    menu.setVisible(true, true);
    press(menu.getCreditsButton());
    tarsune::client::gui::menu::CreditsPanel& credits = *hud->getCreditsPanel();
    EXPECT_TRUE(credits.isVisible());
    EXPECT_FALSE(menu.isVisible());
    const std::string text = credits.getCreditsText();
    const std::string heading = shell->text("Credits/BetaTesting");
    const std::size_t testers = text.find(heading);
    ASSERT_NE(testers, std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = text.find("<br/>", testers + heading.size()); at != std::string::npos;
         at = text.find("<br/>", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, tarsune::client::gui::menu::CreditsPanel::BETA_TESTERS);
    EXPECT_EQ(text.find(shell->text("Credits/DesignAndProgramming")), 0u);
    shell->settleAll();
    shell->screenshot("Credits");
    press(credits.getOKButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(credits.isVisible());

    hud->showMessage("Messages/Error", "Messages/NoSuchKey");
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getMessageLabel()->getCaption().toString(), shell->text("Messages/Unknown"));
    EXPECT_FALSE(menu.isVisible());
    press(dialog.getOKButton());
    EXPECT_TRUE(menu.isVisible());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));

    // An announcement whose key the table lacks shows the unknown text.
    orvek::core::Packet announcement;
    announcement << std::string("NoSuchAnnouncement") << static_cast<unsigned char>(0);
    EXPECT_EQ(tarsune::client::gui::Announcement::read(*shell->world, announcement).toString(),
              shell->text("Messages/Unknown"));
}

TEST_F(MenuTest, LobbyFollowsTheServersMessagesAndCountdown) {
    orvek::network::Network& network = *shell->network;
    orvek::network::tcp::Server& server = network.getTCPServer();
    orvek::network::tcp::Client& client = network.getTCPClient();
    server.listen("127.0.0.1", 0, 4);
    client.connect("127.0.0.1", server.getLocalPort(), 0, -1);
    ASSERT_TRUE(shell->runUntil([&] { return client.isConnected(0) && !server.getActiveConnectionIDs().empty(); }));
    const int peer = static_cast<int>(*server.getActiveConnectionIDs().begin());
    while (client.getMessage(0)) {
    }

    tarsune::world::World& world = *shell->world;
    tarsune::world::Player& host = *world.getPlayerManager().create(world, 0, "Host");
    host.setHumanControlled(true);
    host.setAdmin(true);
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(&lobby);
    // Alone in the lobby: ready stays off.
    EXPECT_FALSE(lobby.getReadyButton()->isEnabled());
    tarsune::world::Player& computer = *world.getPlayerManager().create(world, 1, "");
    computer.setAIControlled(true);
    world.sendMessage(tarsune::world::WorldMessage::PLAYER_CREATED, &computer);
    EXPECT_TRUE(lobby.getReadyButton()->isEnabled());
    // The host's row came from the world when the lobby opened; the computer
    // player announced since takes the next free row.
    EXPECT_EQ(lobby.getPlayersContainer()->getSlots()[0]->getPlayer(), &host);
    EXPECT_EQ(lobby.getPlayersContainer()->getSlots()[1]->getPlayer(), &computer);
    EXPECT_EQ(tarsune::client::gui::menu::Selection::of(
                  *lobby.getPlayersContainer()->getSlots()[1]->getNameDropList()),
              std::to_string(computer.getDifficulty() + 2));

    auto send = [&](unsigned short command, const orvek::core::Packet& packet) {
        server.addMessage(command, packet, peer);
    };
    auto announce = [&](const std::string& key) {
        orvek::core::Packet packet;
        packet << key;
        send(Command::ANNOUNCEMENT, packet);
    };
    const std::size_t linesBefore = lobby.getChat()->getTextField()->getText().toString().size();
    struct Step {
        const char* key;
        bool countdown;
    };
    for (const Step& step : {Step{"Countdown5", true}, Step{"ChatCommandUnknown", true}, Step{"CountdownStopped", false},
                             Step{"NoSuchAnnouncement", false}}) {
        announce(step.key);
        ASSERT_TRUE(shell->runUntil([&] { return lobby.isCountdown() == step.countdown; },
                                    std::chrono::seconds(10)))
            << step.key;
        shell->frames(5, 16);
        EXPECT_EQ(lobby.isCountdown(), step.countdown) << step.key;
        EXPECT_EQ(lobby.getReadyButton()->isEnabled(), !step.countdown) << step.key;
        EXPECT_EQ(lobby.getLoadButton()->isEnabled(), !step.countdown) << step.key;
    }
    const std::string log = lobby.getChat()->getTextField()->getText().toString();
    EXPECT_GT(log.size(), linesBefore);
    // The log wraps long lines: their first words are enough.
    EXPECT_NE(log.find(shell->text("Messages/Countdown5").substr(0, 12)), std::string::npos);
    EXPECT_NE(log.find(shell->text("Messages/Unknown").substr(0, 12)), std::string::npos);

    // A player's line shows as typed, never read as markup.
    const std::string typed = "<icon texture='x'/>";
    // A game's name is its host's: shown as written, never read as markup.
    const std::string zed = "Zed<style color='Red'/>";
    orvek::core::Packet line;
    line << static_cast<signed char>(0) << static_cast<signed char>(-1) << typed;
    send(Command::CHAT, line);
    ASSERT_TRUE(shell->runUntil(
        [&] { return lobby.getChat()->getTextField()->getText().toString().find(typed) != std::string::npos; },
        std::chrono::seconds(10)));

    // SERVER_INFO ends the frame's draining: the chat line behind it waits.
    shell->gui->setCommunicator(nullptr);
    orvek::core::Packet info;
    info << std::string("GameFull");
    send(Command::SERVER_INFO, info);
    orvek::core::Packet chat;
    chat << static_cast<signed char>(0) << static_cast<signed char>(-1) << std::string("behind");
    send(Command::CHAT, chat);
    // Nobody reads while the frames send both and they arrive.
    for (int i = 0; i < 25; ++i) {
        shell->frames(1, 16);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(lobby.isVisible());
    shell->gui->setCommunicator(&lobby);
    shell->frames(1, 16);
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(shell->gui->getMessagePanel()->isVisible());
    // Had the reader gone on, the line would show before the frame's update
    // leaves the game and closes the connection.
    EXPECT_EQ(lobby.getChat()->getTextField()->getText().toString().find("behind"), std::string::npos);

    client.disconnect(0);
    server.stopListening();
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));
    shell->gui->getMessagePanel()->setVisible(false, false);
    shell->frames(5, 16);
}

TEST_F(MenuTest, LobbyRowsShowEachKindOfPlayerAndSendOnlyTheAdminsSlotChoices) {
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    tarsune::world::Player& host = *players.create(world, 0, "Host");
    host.setHumanControlled(true);
    host.setAdmin(true);
    tarsune::world::Player& computer = *players.create(world, 1, "");
    computer.setAIControlled(true);
    computer.setDifficulty(3);
    tarsune::world::Player& open = *players.create(world, 2, "");
    tarsune::world::Player& guest = *players.create(world, 3, "Guest");
    guest.setHumanControlled(true);
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);

    auto rowOf = [&](const tarsune::world::Player* player) -> GameLobbyPanel::PlayerSlot* {
        for (GameLobbyPanel::PlayerSlot* slot : lobby.getPlayersContainer()->getSlots()) {
            if (slot->getPlayer() == player) {
                return slot;
            }
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        const tarsune::world::Player* player;
        const char* selected;
        bool nameEnabled;
        bool factionEnabled;
    };
    // The admin's own name list is fixed; a computer of difficulty 3 shows
    // entry "5"; an open seat shows "[Open]".
    for (const Case& c : {Case{"host", &host, "Player", false, true}, Case{"computer", &computer, "5", true, true},
                          Case{"open", &open, "0", true, false}, Case{"guest", &guest, "Player", false, false}}) {
        SCOPED_TRACE(c.name);
        GameLobbyPanel::PlayerSlot* row = rowOf(c.player);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*row->getNameDropList()), c.selected);
        EXPECT_EQ(row->getNameDropList()->isEnabled(), c.nameEnabled);
        EXPECT_EQ(row->getFactionDropList()->isEnabled(), c.factionEnabled);
    }
    EXPECT_GE(rowOf(&open)->getNameDropList()->getItemIDFromName("0"), 0) << "a multiplayer lobby offers open seats";

    // A human guest's row takes no choice the server would refuse: its own
    // entry, [Closed] and a computer player send nothing and it keeps the
    // guest; a row without a player set to an open seat sends -1 and 0.
    GameLobbyPanel::PlayerSlot* empty = rowOf(nullptr);
    ASSERT_NE(empty, nullptr);
    for (const char* kind : {"Player", "1", "4"}) {
        SCOPED_TRACE(kind);
        rowOf(&guest)->getNameDropList()->setSelectedItem(kind, true);
        EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*rowOf(&guest)->getNameDropList()), "Player");
    }
    empty->getNameDropList()->setSelectedItem("0", true);
    EXPECT_EQ(peer.next(Command::SET_PLAYER_SLOT), std::string("\xFF\x00", 2));
    rowOf(&computer)->getNameDropList()->setSelectedItem("3", true);
    EXPECT_EQ(peer.next(Command::SET_PLAYER_SLOT), std::string("\x01\x03", 2));

    press(lobby.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    EXPECT_EQ(players.getPlayerCount(), 0u);
    shell->frames(5, 16);
}

// A player's name is drawn as written in its lobby row, on the row's line:
// one that looks like markup keeps its apostrophes and takes no style, and a
// name too long for the box (cut there to one line) stands as high as a
// short one.
TEST_F(MenuTest, ANameThatLooksLikeMarkupIsDrawnAsWrittenOnItsLobbyRow) {
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    const std::vector<std::string> names = {"Host", "<style color='Red' size='40'/>Big",
                                            "Abcdefghijklmnopqrstuvwxyzabcdef"};
    for (unsigned int id = 0; id < names.size(); ++id) {
        tarsune::world::Player& player = *players.create(world, id, names[id]);
        player.setHumanControlled(true);
        player.setAdmin(id == 0);
    }
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);
    shell->settleAll();
    shell->screenshot("GameLobbyMarkupName");
    const std::vector<GameLobbyPanel::PlayerSlot*>& slots = lobby.getPlayersContainer()->getSlots();
    for (unsigned int id = 0; id < names.size(); ++id) {
        SCOPED_TRACE(names[id]);
        ASSERT_EQ(slots[id]->getPlayer(), players.contains(id));
        orvek::gui::DropList& box = *slots[id]->getNameDropList();
        auto* shown = dynamic_cast<orvek::gui::ListItem*>(box.getShownItem());
        ASSERT_NE(shown, nullptr);
        orvek::gui::Label& caption = *shown->getCenterLabel();
        EXPECT_EQ(caption.getCaption().toString(), names[id]);
        EXPECT_EQ(caption.getCaption().getLines().size(), 1u);
        // The caption's middle is the box's middle.
        const float middle = caption.getAbsolutePosition().getY() + caption.getStoredDimension().getY() / 2.0f;
        const float boxMiddle = box.getAbsolutePosition().getY() + box.getStoredDimension().getY() / 2.0f;
        EXPECT_NEAR(middle, boxMiddle, 1.0f);
        EXPECT_GE(caption.getAbsolutePosition().getY(), box.getAbsolutePosition().getY());
    }
    press(lobby.getCancelButton());
    EXPECT_EQ(players.getPlayerCount(), 0u);
}

// Characters the font lacks are boxes on a lobby row: a name never loses
// them and reads as another player's, and a name of them alone is no empty
// row.
TEST_F(MenuTest, ANameWithCharactersTheFontLacksShowsThemAsBoxesOnItsLobbyRow) {
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    const std::vector<std::string> names = {"Mara_Host", "Mara_Host\xE4\xB8\x80", "\xE4\xB8\x80Mara_Host",
                                            "\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82"};
    for (unsigned int id = 0; id < names.size(); ++id) {
        tarsune::world::Player& player = *players.create(world, id, names[id]);
        player.setHumanControlled(true);
        player.setAdmin(id == 0);
    }
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);
    shell->settleAll();
    shell->screenshot("GameLobbyMissingGlyphs");
    const std::vector<GameLobbyPanel::PlayerSlot*>& slots = lobby.getPlayersContainer()->getSlots();
    orvek::video::Video& video = *shell->video;
    std::vector<unsigned int> widths;
    int reference = -1;
    for (unsigned int id = 0; id < names.size(); ++id) {
        SCOPED_TRACE(id);
        ASSERT_EQ(slots[id]->getPlayer(), players.contains(id));
        auto* shown = dynamic_cast<orvek::gui::ListItem*>(slots[id]->getNameDropList()->getShownItem());
        ASSERT_NE(shown, nullptr);
        orvek::gui::Label& caption = *shown->getCenterLabel();
        EXPECT_EQ(caption.getCaption().toString(), names[id]);
        widths.push_back(caption.getCaption().getMaxLineWidth(video));
        // As bright as the plain name's row: the boxes are drawn like letters.
        const int brightest = brightestIn(caption);
        reference = id == 0 ? brightest : reference;
        EXPECT_GT(brightest, 200);
        EXPECT_GE(brightest, reference - 40) << "the row shows its name";
    }
    EXPECT_GT(widths[1], widths[0] + 4) << "the box takes its room";
    EXPECT_EQ(widths[2], widths[1]);
    EXPECT_GT(widths[3], 3u * 5u);
    press(lobby.getCancelButton());
    EXPECT_EQ(players.getPlayerCount(), 0u);
}

TEST_F(MenuTest, ASecondSavedGameLoadedIntoTheLobbyReplacesTheFirstsUnitsAndCities) {
    // A host who loads a saved game into the lobby and then another: the
    // second world's arrival destroys the first, units and cities and all,
    // with the lobby's rows listening to the world.
    // A server's world with a city and units of two players.
    std::unique_ptr<tarsune::world::World> server(
        clientguitesting::makeTinyServerWorld(*shell->core->getLanguageManager(), 2));
    tarsune::world::Player& ada = *server->getPlayerManager().contains(0);
    tarsune::world::Territory* start = ada.getStartTerritory();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->addCity("City", ada), nullptr);
    tarsune::world::UnitSpec& rover = *server->getUnitSpecManager().get("Rover", "None", "None", "None");
    server->getUnitManager().add(new tarsune::world::Unit(*server, rover, *start, ada));
    server->getUnitManager().add(
        new tarsune::world::Unit(*server, rover, *start, *server->getPlayerManager().contains(1)));
    server->setSuppressMessageSending(false);
    orvek::core::Packet whole;
    server->save(whole);
    const std::string savedGame = whole.getData();
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(&lobby);
    // Counts the loads: each destroys the world before it reads the new one,
    // in the same frame.
    struct Creations : orvek::core::Messenger {
        void onMessage(const orvek::core::Message& message) override {
            count += message == tarsune::world::WorldMessage::WORLD_DESTROYED ? 1 : 0;
        }
        int count = 0;
    } creations;
    world.addReceiver(&creations);
    auto filledRows = [&] {
        std::size_t rows = 0;
        for (GameLobbyPanel::PlayerSlot* slot : lobby.getPlayersContainer()->getSlots()) {
            rows += slot->getPlayer() != nullptr ? 1 : 0;
        }
        return rows;
    };
    for (const int load : {1, 2}) {
        SCOPED_TRACE(load);
        peer.send(Command::WORLD, savedGame);
        ASSERT_TRUE(shell->runUntil([&] { return creations.count >= load; }));
        EXPECT_FALSE(world.getUnitManager().getItems().empty());
        EXPECT_FALSE(world.getCityManager().getItems().empty());
        EXPECT_GT(filledRows(), 0u);
    }
    world.removeReceiver(&creations);
    EXPECT_TRUE(lobby.isVisible());
    press(lobby.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    EXPECT_EQ(world.getPlayerManager().getPlayerCount(), 0u);
}

TEST_F(MenuTest, AWorldTheServerCannotCreateIsShownWithItsReasonAndStartWorksAgain) {
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    NewGamePanel& newGame = *hud->getNewGamePanel();
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    dialog.setVisible(false, false);
    lobby.setMultiplayer(false);
    hud->getMenuPanel()->setVisible(false, true);
    newGame.setVisible(true, true);
    shell->gui->setCommunicator(&lobby);
    press(newGame.getStartButton());
    EXPECT_FALSE(newGame.getStartButton()->isEnabled());
    peer.next(Command::READY);

    orvek::core::Packet told;
    told << std::string("WorldNotCreated") << std::string("The map has no territory fit for a start position.");
    peer.send(Command::ANNOUNCEMENT, told.getData());
    ASSERT_TRUE(shell->runUntil([&] { return dialog.isVisible(); }));
    const std::string shown = dialog.getMessageLabel()->getCaption().toString();
    EXPECT_NE(shown.find("The map has no territory fit for a start position."), std::string::npos) << shown;
    EXPECT_NE(shown.find(shell->text("Messages/WorldNotCreated").substr(0, 20)), std::string::npos) << shown;
    EXPECT_TRUE(newGame.getStartButton()->isEnabled());
    // The game's set-up goes on behind the notice: the connection stays,
    // and OK leads back to the panel, reading the server again.
    EXPECT_TRUE(shell->network->getTCPClient().isConnected(0));
    press(dialog.getOKButton());
    EXPECT_TRUE(newGame.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), &lobby);
    EXPECT_TRUE(newGame.getStartButton()->isEnabled());

    press(newGame.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
}

TEST_F(MenuTest, LobbyParametersSendTheAdminsChoicesAndFollowTheServersRecord) {
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    tarsune::world::Player& host = *world.getPlayerManager().create(world, 0, "Host");
    host.setHumanControlled(true);
    host.setAdmin(true);
    world.setControllerID(0);
    tarsune::world::WorldParameters& parameters = world.getParameters();
    parameters.setMultiplayer(true);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);
    GameLobbyPanel::WorldParametersContainer& container = *lobby.getWorldParametersContainer();
    auto record = [&] {
        orvek::core::Packet packet;
        world.getSerializer().serializeWorldParameters(packet);
        return packet.getData();
    };
    EXPECT_TRUE(container.getNameRow()->isVisible()) << "a multiplayer game has a name";
    EXPECT_FALSE(container.getInfoLabel()->isVisible());
    EXPECT_TRUE(container.getSizeRow()->getControl()->isEnabled());

    // A record of the server re-selects the lists and sends nothing back.
    parameters.setSize(1);
    parameters.setPace(3);
    world.sendMessage(tarsune::world::WorldMessage::PARAMETERS_CHANGED, nullptr);
    EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*container.getSizeRow()->getControl()), "1");
    EXPECT_EQ(tarsune::client::gui::menu::Selection::of(*container.getPaceRow()->getControl()), "3");

    // The natives' hints tell what the chosen pace gives, the server's and
    // the admin's own choice alike.
    const orvek::core::LanguageManager& words = *shell->core->getLanguageManager();
    const auto aggressionHint = [&] {
        orvek::gui::DropList& list = *container.getAlienAggressionRow()->getControl();
        const auto* label = dynamic_cast<const orvek::gui::Label*>(list.getItem(static_cast<unsigned int>(list.getItemIDFromName("2")))->getHint());
        return label == nullptr ? std::string() : label->getCaption().toString();
    };
    EXPECT_NE(aggressionHint().find(words.get("WorldParameters/AlienAggressionAtPace3")), std::string::npos)
        << aggressionHint();
    container.getPaceRow()->getControl()->setSelectedItem("0", true);
    EXPECT_NE(aggressionHint().find(words.get("WorldParameters/AlienAggressionAtPace0")), std::string::npos)
        << aggressionHint();
    peer.next(Command::RECORDS);
    parameters.setPace(3);

    // The size list's first entry is the random size, 5; the record follows.
    container.getSizeRow()->getControl()->setSelectedItemID(0, true);
    EXPECT_EQ(parameters.getSize(), 5u);
    EXPECT_EQ(peer.next(Command::RECORDS), record());

    // The name is stored in the world and the settings when the box is left,
    // and sent even when nothing else changed.
    orvek::gui::TextBox& name = *container.getNameRow()->getControl();
    name.setCaption(orvek::video::Text::fromPlainText("Night Table"));
    name.sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
    EXPECT_EQ(parameters.getName(), "Night Table");
    EXPECT_EQ(shell->core->getConfigManager()->get("GameName"), "Night Table");
    EXPECT_EQ(peer.next(Command::RECORDS), record());

    // A loaded game: the note at the top, every list and box fixed.
    parameters.setTurn(3);
    world.sendMessage(tarsune::world::WorldMessage::PARAMETERS_CHANGED, nullptr);
    EXPECT_TRUE(container.getInfoLabel()->isVisible());
    // The note wraps inside the column.
    {
        orvek::gui::Label& note = *container.getInfoLabel();
        ASSERT_TRUE(shell->runUntil([&] { return !note.isModified(); }));
        EXPECT_LE(note.getDimension().getX(), container.getDimension().getX());
        EXPECT_LE(note.getPosition().getX() + note.getDimension().getX(), container.getDimension().getX());
        EXPECT_GT(note.getDimension().getY(), 20.0f) << "the note takes more than one line";
        // Every row stands in the column, the last above the lobby's buttons.
        orvek::gui::Component& last = *container.getResearchVictoryRow();
        EXPECT_LE(last.getPosition().getY() + last.getDimension().getY(), container.getDimension().getY());
        EXPECT_LE(last.getAbsolutePosition().getY() + last.getDimension().getY(),
                  lobby.getCancelButton()->getAbsolutePosition().getY());
        shell->settleAll();
        shell->screenshot("GameLobbyLoadedGame");
    }
    EXPECT_FALSE(container.getSizeRow()->getControl()->isEnabled());
    EXPECT_FALSE(container.getEconomyVictoryRow()->getControl()->isEnabled());
    // A single-player world has no name row.
    parameters.setMultiplayer(false);
    world.sendMessage(tarsune::world::WorldMessage::PARAMETERS_CHANGED, nullptr);
    EXPECT_FALSE(container.getNameRow()->isVisible());

    press(lobby.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    world.getParameters().reset();
    shell->core->getConfigManager()->set("GameName", "Tarsune");
    shell->frames(5, 16);
}

TEST_F(MenuTest, ALostConnectionIsReportedAfterWhatArrivedBeforeIt) {
    // The server's last line and the loss reach the lobby in one frame: the
    // line is shown, the loss reported, the lobby closed. The layer delivers
    // the loss after everything its connection brought, and a new connection
    // 0 starts with an empty inbox, so nothing of connection 0 can follow it.
    peertesting::Peer peer(*shell);
    ASSERT_TRUE(peer.connected);
    tarsune::world::World& world = *shell->world;
    tarsune::world::Player& host = *world.getPlayerManager().create(world, 0, "Host");
    host.setHumanControlled(true);
    host.setAdmin(true);
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud->getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);

    orvek::core::Packet line;
    line << static_cast<signed char>(0) << static_cast<signed char>(-1) << std::string("last words");
    browsertesting::writeFrame(peer.socket, Command::CHAT, line.getData());
    peer.socket.close();
    orvek::network::tcp::Client& client = shell->network->getTCPClient();
    ASSERT_TRUE(shell->runUntil([&] { return !client.isConnected(0); }, std::chrono::seconds(10)));
    shell->gui->setCommunicator(&lobby);
    shell->frames(1, 16);
    EXPECT_NE(lobby.getChat()->getTextField()->getText().toString().find("last words"), std::string::npos);
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getMessageLabel()->getCaption().toString(), shell->text("Messages/ConnectionLost"));
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_FALSE(hud->getNewGamePanel()->isVisible());
    press(dialog.getOKButton());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    EXPECT_EQ(world.getPlayerManager().getPlayerCount(), 0u);
}

// Removes the single-player saves of the suite's home, which the real games
// of earlier cases leave once they reach their first turn's auto-save, and
// shows the menu again so that it looks for a save anew.
void removeSinglePlayerSaves(tarsune::client::gui::menu::MenuPanel& menu) {
    std::filesystem::remove_all(tarsune::world::SavedGames::getSinglePlayerDirectory());
    menu.setVisible(false, true);
    menu.setVisible(true, true);
}

TEST_F(MenuTest, TheMainMenuOpensTheDialogsAndEachLeadsBack) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    // The games of the cases before may have reached their first auto-save.
    removeSinglePlayerSaves(menu);
    auto* load = dynamic_cast<LoadGamePanel*>(hud->getLoadGamePanel());
    auto* settings = dynamic_cast<SettingsPanel*>(hud->getSettingsPanel());
    auto* login = dynamic_cast<LoginPanel*>(hud->getLoginPanel());
    auto* create = dynamic_cast<CreateAccountPanel*>(hud->getCreateAccountPanel());
    ASSERT_NE(load, nullptr);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(login, nullptr);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(settings->getReturnPanel(), &menu);
    // A disabled caption (Continue without a saved game) in the skin's
    // muted colour, light enough to read on the dark buttons.
    ASSERT_FALSE(menu.getContinueButton()->isEnabled());
    const orvek::core::Color disabled = orvek::gui::Skin::getDisabledColor();
    EXPECT_EQ(menu.getContinueButton()->getCaptionLabel()->getStateColor(), disabled);
    EXPECT_GT(disabled.getRed() + disabled.getGreen() + disabled.getBlue(), 1.5f);
    // The version label stays in front of every panel.
    EXPECT_EQ(hud->getChildren().back(), static_cast<orvek::gui::Component*>(hud->getVersionLabel()));

    // From the main menu and back: each dialog by its own way out.
    struct Case {
        const char* name;
        orvek::gui::Button* opener;
        orvek::gui::Panel* dialog;
        orvek::gui::Button* closer;
    };
    const Case cases[] = {
        {"MenuLoadGame", menu.getLoadGameButton(), load, load->getCancelButton()},
        {"MenuSettings", menu.getSettingsButton(), settings, settings->getOKButton()},
        {"MenuLogin", menu.getMultiplayerButton(), login, login->getCancelButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu.setVisible(true, true);
        press(c.opener);
        EXPECT_FALSE(menu.isVisible());
        ASSERT_TRUE(c.dialog->isVisible());
        shell->settleAll();
        shell->screenshot(c.name);
        press(c.closer);
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_TRUE(menu.isVisible());
    }
    // Multiplayer, the last way taken, switched the load dialog to its folder.
    EXPECT_EQ(load->getReturnPanel(), &menu);
    EXPECT_EQ(load->getCurrentDirectory(), tarsune::world::SavedGames::getMultiplayerDirectory());

    // The log-in's ways: account creation and direct connect, both back to it.
    press(menu.getMultiplayerButton());
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), login);
    press(login->getCreateAccountButton());
    EXPECT_TRUE(create->isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), create);
    press(create->getCancelButton());
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(create->isVisible());
    press(login->getDirectConnectButton());
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud->getDirectConnectPanel();
    EXPECT_TRUE(direct.isVisible());
    press(direct.getCancelButton());
    EXPECT_FALSE(direct.isVisible());
    EXPECT_TRUE(login->isVisible());
    press(login->getCancelButton());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MenuTest, WebsiteReachesTheSystemsOpenerAndQuitEndsTheLoop) {
    // A recording opener stands first on the search path.
    const std::filesystem::path folder = std::filesystem::path(shell->home->string()) / "opener";
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "opened.txt";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    menu.setVisible(true, true);
    press(menu.getWebsiteButton());
    std::string opened;
    EXPECT_TRUE(shell->runUntil([&] {
        std::ifstream file(record);
        opened.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return opened == tarsune::client::gui::menu::MenuPanel::WEBSITE;
    }, std::chrono::seconds(10))) << opened;
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(menu.isVisible());

    ASSERT_FALSE(shell->gui->isQuit());
    press(menu.getQuitButton());
    EXPECT_TRUE(shell->gui->isQuit());
    shell->gui->setQuit(false);
}

TEST_F(MenuTest, ABadStoredFactionFallsBackToRandomAndTheSetUpsCancelLeavesAnEmptyWorld) {
    NewGamePanel& newGame = *hud->getNewGamePanel();
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    struct Case {
        const char* stored;
        const char* selected;
    };
    // The native faction is no choice of a player either.
    for (const Case& c : {Case{"NoSuchFaction", "Random"}, Case{"Natives", "Random"},
                          Case{"Concord", "Concord"}}) {
        SCOPED_TRACE(c.stored);
        config.set("Faction", c.stored);
        newGame.setFromConfig();
        EXPECT_EQ(selected(newGame.getFactionOptions().getList()), c.selected);
        auto* row = dynamic_cast<orvek::gui::ListItem*>(newGame.getCategoryList().getItem("Faction"));
        ASSERT_NE(row, nullptr);
        const bool random = std::string(c.selected) == "Random";
        const std::string caption = row->getCenterLabel()->getCaption().toString();
        EXPECT_EQ(caption.find(shell->text("GUI/Random")) != std::string::npos, random) << caption;
        const std::string icon = row->getLeftLabel()->getCaption().toString();
        EXPECT_EQ(icon.find("FactionRandom") != std::string::npos, random) << icon;
    }
    config.set("Faction", "Random");
    newGame.setFromConfig();

    // Cancel: the main menu again, connection 0 closed, no communicator, and
    // a world without players or territories that announced no removal.
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    menu.setVisible(true, true);
    press(menu.getNewGameButton());
    ASSERT_TRUE(shell->runUntil([&] { return newGame.isVisible(); }));
    ASSERT_TRUE(waitForLobbyPlayer());
    tarsune::world::World& world = *shell->world;
    ASSERT_FALSE(world.getPlayerManager().getItems().empty());
    guitesting::MessageLog removals;
    world.addReceiver(&removals);
    press(newGame.getCancelButton());
    world.removeReceiver(&removals);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(newGame.isVisible());
    EXPECT_FALSE(hud->getGameLobbyPanel()->isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    EXPECT_FALSE(shell->network->getTCPClient().isConnected(0));
    EXPECT_EQ(world.getPlayerManager().getPlayerCount(), 0u);
    EXPECT_TRUE(world.getTerritoryManager().getItems().empty());
    EXPECT_TRUE(removals.typesAmong({tarsune::world::WorldMessage::PLAYER_REMOVED,
                                     tarsune::world::WorldMessage::TERRITORY_REMOVED,
                                     tarsune::world::WorldMessage::WORLD_DESTROYED})
                    .empty());
    EXPECT_EQ(hud->getGameLobbyPanel()->getPlayersContainer()->getSlots()[0]->getPlayer(), nullptr);
    shell->serverManager->terminate();
    // The status pane stays in its connected state past the set-up, as past
    // a lobby; the next case starts from an idle one.
    shell->gui->getStatusPane()->setState(tarsune::client::gui::StatusPane::IDLE, true, false, false);
    shell->frames(5, 16);
}

TEST_F(MenuTest, TheNativesRowsMakeRoomForWhatEachPaceAddsToTheirHints) {
    NewGamePanel& newGame = *hud->getNewGamePanel();
    orvek::gui::List& paces = newGame.getPaceOptions().getList();
    orvek::gui::List& natives = newGame.getAlienAggressionOptions().getList();
    const std::string before = selected(paces);
    // The usual pace adds nothing to the hints, the fast one a sentence that
    // takes their rows a line or two more; the slow one takes them back.
    for (const char* pace : {"1", "0", "2"}) {
        SCOPED_TRACE(pace);
        paces.setSelectedItem(pace, true);
        newGame.getCategoryList().setSelectedItem("AlienAggression", true);
        shell->settleAll();
        ASSERT_TRUE(newGame.getAlienAggressionOptions().isVisible());
        // Each shown row begins below the end of the one above it: no hint
        // runs into the next row's name.
        orvek::gui::AbstractListItem* above = nullptr;
        unsigned int shown = 0;
        for (orvek::gui::AbstractListItem* row : natives.getItems()) {
            if (!row->isVisible()) {
                continue;
            }
            ++shown;
            if (above != nullptr) {
                const float end = above->getPosition().getY() + above->getDimension().getY();
                EXPECT_GE(row->getPosition().getY() + 0.5f, end) << "row " << row->getName() << " overlaps row "
                                                                 << above->getName();
            }
            above = row;
        }
        EXPECT_GE(shown, 2u);
    }
    paces.setSelectedItem(before, true);
    newGame.getCategoryList().setSelectedItem("Faction", true);
}

// The rows' captions and tooltips, read back as the player sees them.
std::string caption(const orvek::gui::Label* label) { return label->getCaption().toString(); }

std::string hintOf(const orvek::gui::Component& component) {
    const auto* hint = dynamic_cast<const orvek::gui::Label*>(component.getHint());
    return hint != nullptr ? hint->getCaption().toString() : std::string();
}

TEST_F(MenuTest, ContinueFollowsTheNewestSinglePlayerSaveAndTheAccountNameNamesThePlayer) {
    namespace fs = std::filesystem;
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    removeSinglePlayerSaves(menu);
    const fs::path folder = tarsune::world::SavedGames::getSinglePlayerDirectory();
    fs::create_directories(folder);
    const fs::path save = folder / ("Outpost" + tarsune::world::SavedGames::EXTENSION);
    orvek::core::Packet packet;
    packet << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::SAVE_GAME_HEADER);
    tarsune::core::Version::VERSION.serialize(packet);
    packet << std::string("Concord");
    packet << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::WORLD_PARAMETERS);
    shell->world->getParameters().serialize(packet, tarsune::world::Serializer::Pass::FULL);
    orvek::core::Compressor().compressData(packet.getData(), save.string(), -1);

    // Each showing looks again: a save enables Continue with its description,
    // none disables it without a hint.
    menu.setVisible(false, true);
    menu.setVisible(true, true);
    EXPECT_TRUE(menu.getContinueButton()->isEnabled());
    EXPECT_NE(hintOf(*menu.getContinueButton()).find("Outpost"), std::string::npos)
        << hintOf(*menu.getContinueButton());
    fs::remove(save);
    menu.setVisible(false, true);
    menu.setVisible(true, true);
    EXPECT_FALSE(menu.getContinueButton()->isEnabled());
    EXPECT_EQ(menu.getContinueButton()->getHint(), nullptr);

    // Single player and multiplayer alike, the account's name is the player's.
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    config.set("AccountName", "Fenna");
    // The menu's load dialog and the world screen's save and load dialogs
    // all take the folder of the way chosen.
    tarsune::client::gui::world::WorldHUD& worldHUD = *shell->gui->getWorldScreen()->getHUD();
    const std::vector<std::pair<std::string, orvek::gui::Panel*>> dialogs = {
        {"menu load", hud->getLoadGamePanel()}, {"world save", worldHUD.getSaveGamePanel()}, {"world load", worldHUD.getLoadGamePanel()}};
    for (const bool multiplayer : {false, true, false}) {
        menu.setMultiplayer(multiplayer);
        EXPECT_EQ(shell->gui->getStatusPane()->getPlayerName(), "Fenna") << multiplayer;
        for (const auto& [name, dialog] : dialogs) {
            auto* panel = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(dialog);
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_EQ(panel->getCurrentDirectory(), multiplayer
                                                        ? tarsune::world::SavedGames::getMultiplayerDirectory()
                                                        : tarsune::world::SavedGames::getSinglePlayerDirectory())
                << name << " " << multiplayer;
        }
    }
    config.set("AccountName", "");
    menu.setMultiplayer(false);
}

// A game in which the client was given a seat: after a drop, the browser
// lists it full but marked as the player's, Join takes the seat back, and
// the join names the seat's secret the game's server had sent with the
// player; a full game of others stays closed.
TEST_F(MenuTest, TheBrowserOffersTheSeatThePlayerHeldBackAndTheJoinNamesItsSecret) {
    browsertesting::ScriptedMaster master(*shell);
    browsertesting::ScriptedMaster server(*shell);
    GameBrowserPanel& browser = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));
    const auto list = [&](const std::vector<std::string>& ours) {
        orvek::core::Packet games;
        browsertesting::game(3, "127.0.0.1", server.getPort(), "Ours", "Ada", ours, {}, 2).serialize(games);
        browsertesting::game(5, "10.0.0.5", 7003, "Theirs", "Dee", {"Dee"}, {}, 1).serialize(games);
        master.send(Command::GAME_LIST, games.getData());
        return shell->runUntil([&] { return browser.getGameList()->getItemCount() == 2; });
    };
    const auto joins = [&]() {
        EXPECT_TRUE(server.accept());
        EXPECT_EQ(server.nextCommand().first, Command::VERSION);
        const std::pair<unsigned short, std::string> frame = server.nextCommand();
        EXPECT_EQ(frame.first, Command::PLAYER_NAME);
        return frame.second;
    };
    ASSERT_TRUE(list({"Ada"}));
    EXPECT_FALSE(shell->gui->getStatusPane()->holdsSeat("127.0.0.1", server.getPort()));
    browser.getGameList()->setSelectedItemID(0, true);
    EXPECT_EQ(browser.getJoinButton()->getCaption().toString(), shell->text("GUI/Join"));
    press(browser.getJoinButton());
    orvek::core::Packet first(joins());
    std::string name;
    first >> name;
    EXPECT_TRUE(first.isGood());
    EXPECT_EQ(first.getRemaining(), 0u);

    // The game's server seats the player and gives the seat's secret.
    const std::string secret(64, 'c');
    orvek::core::Packet controller;
    controller << static_cast<unsigned char>(1) << secret;
    server.send(Command::CONTROLLER_ID, controller.getData());
    ASSERT_TRUE(shell->runUntil([&] { return shell->gui->getStatusPane()->holdsSeat("127.0.0.1", server.getPort()); }));
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    const auto dropped = [&] {
        server.close();
        EXPECT_TRUE(shell->runUntil([&] { return dialog.isVisible(); }));
        press(dialog.getOKButton());
    };
    // A lobby's seat is not held: a drop there lets the secret go.
    dropped();
    EXPECT_FALSE(shell->gui->getStatusPane()->holdsSeat("127.0.0.1", server.getPort()));

    // Seated again, and the game starts; then the connection drops.
    GameBrowserPanel& browsing = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));
    ASSERT_TRUE(list({"Ada"}));
    browsing.getGameList()->setSelectedItemID(0, true);
    press(browsing.getJoinButton());
    joins();
    server.send(Command::CONTROLLER_ID, controller.getData());
    server.send(Command::START_GAME, "");
    ASSERT_TRUE(shell->runUntil([&] { return !hud->getGameLobbyPanel()->isVisible(); }));
    EXPECT_TRUE(shell->gui->getStatusPane()->holdsSeat("127.0.0.1", server.getPort()));
    dropped();

    GameBrowserPanel& again = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));
    ASSERT_TRUE(list({"Ada", "Bob"}));
    const auto players = [&](unsigned int row) {
        return caption(dynamic_cast<const GameBrowserPanel::GameListItem*>(again.getGameList()->getItem(row))
                           ->getPlayersLabel());
    };
    EXPECT_EQ(players(0), "2 / 2 (" + shell->text("GUI/YourSeat") + ")");
    EXPECT_EQ(players(1), "1 / 1");
    again.getGameList()->setSelectedItemID(1, true);
    EXPECT_FALSE(again.getJoinButton()->isEnabled());
    EXPECT_EQ(again.getJoinButton()->getCaption().toString(), shell->text("GUI/Join"));
    again.getGameList()->setSelectedItemID(0, true);
    EXPECT_TRUE(again.getJoinButton()->isEnabled());
    EXPECT_EQ(again.getJoinButton()->getCaption().toString(), shell->text("GUI/TakeBackSeat"));
    shell->settleAll();
    shell->screenshot("GameBrowserHeldSeat");

    press(again.getJoinButton());
    orvek::core::Packet back(joins());
    std::string sameName;
    std::string named;
    back >> sameName >> named;
    EXPECT_TRUE(back.isGood());
    EXPECT_EQ(sameName, name);
    EXPECT_EQ(named, secret);
    EXPECT_EQ(back.getRemaining(), 0u);
    dropped();
    shell->core->getConfigManager()->set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
    shell->frames(5, 16);
}

TEST_F(MenuTest, TheGameBrowserAsksTheMasterServerListsItsGamesAndJoinsTheChosenOne) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    browsertesting::ScriptedMaster master(*shell);
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    GameBrowserPanel& browser = showBrowser(master);
    orvek::network::tcp::Client& client = shell->network->getTCPClient();

    EXPECT_EQ(shell->gui->getCommunicator(), &browser);
    EXPECT_EQ(shell->gui->getStatusPane()->getReturnPanel(), &browser);
    EXPECT_TRUE(browser.getStatusLabel()->isVisible());
    EXPECT_EQ(caption(browser.getStatusLabel()), shell->text("Messages/RetrievingList"));
    for (orvek::gui::Button* button : {browser.getJoinButton(), browser.getRefreshButton(), browser.getNewButton()}) {
        EXPECT_FALSE(button->isEnabled());
    }
    // Refresh while the connection is being opened opens no second one.
    browser.sendRefreshQuery();
    ASSERT_TRUE(master.accept());
    shell->frames(10, 16);
    EXPECT_FALSE(master.hasCaller());

    // The version first, then the relay's private endpoint, then one query.
    std::pair<unsigned short, std::string> frame = master.nextCommand();
    orvek::core::Packet version;
    tarsune::core::Version::VERSION.serialize(version);
    EXPECT_EQ(frame.first, Command::VERSION);
    EXPECT_EQ(frame.second, version.getData());
    EXPECT_EQ(master.nextCommand().first, orvek::network::ReservedCommand::PRIVATE_ENDPOINT);
    frame = master.nextCommand();
    EXPECT_EQ(frame.first, Command::GAME_LIST);
    EXPECT_TRUE(frame.second.empty());

    // No games: the notice over the empty list, Join off.
    master.send(Command::GAME_LIST, "");
    ASSERT_TRUE(shell->runUntil([&] { return caption(browser.getStatusLabel()) == shell->text("Messages/NoGames"); }));
    EXPECT_TRUE(browser.getStatusLabel()->isVisible());
    EXPECT_EQ(browser.getGameList()->getItemCount(), 0u);
    EXPECT_FALSE(browser.getJoinButton()->isEnabled());
    EXPECT_TRUE(browser.getRefreshButton()->isEnabled());
    EXPECT_TRUE(browser.getNewButton()->isEnabled());

    // A list in the master server's order: rows go by the names' bytes,
    // equal names in arrival order; the last description is cut short.
    browsertesting::ScriptedMaster joinTarget(*shell);
    const std::string typed = "<icon texture='x'/>";
    // A game's name is its host's: shown as written, never read as markup.
    const std::string zed = "Zed<style color='Red'/>";
    const std::vector<tarsune::core::ServerInfo> games = {
        browsertesting::game(3, "127.0.0.1", joinTarget.getPort(), "beta", "Ada", {"Ada", typed, "Cy"},
                             {"Concord", "", "Nowhere"}, 6),
        browsertesting::game(4, "fe80::1:2", 7002, "Alpha", "Bo", {}, {}, 4),
        browsertesting::game(5, "10.0.0.5", 7003, "beta", "Dee", {"Dee"}, {}, 1),
        browsertesting::game(9, "10.0.0.9", 7009, zed, "Eve", {"Eve"}, {"Concord"}, 2),
    };
    browser.sendRefreshQuery();
    EXPECT_EQ(master.nextCommand().first, Command::GAME_LIST);
    orvek::core::Packet list;
    for (std::size_t i = 0; i + 1 < games.size(); ++i) {
        games[i].serialize(list);
    }
    // Zed's description ends inside its host: ID, address, port, name and
    // two bytes of the host.
    orvek::core::Packet cut;
    games.back().serialize(cut);
    master.send(Command::GAME_LIST, list.getData() + cut.getData().substr(0, 2 + 9 + 2 + 1 + zed.size() + 2));
    ASSERT_TRUE(shell->runUntil([&] { return browser.getGameList()->getItemCount() == 4; }));
    struct Row {
        const char* key;
        const char* name;
        const char* players;
    };
    const std::string target = std::to_string(joinTarget.getPort());
    const std::vector<Row> rows = {{"4:fe80::1:2:7002", "Alpha", "0 / 4"},
                                   {"9:10.0.0.9:7009", zed.c_str(), "0 / 0"},
                                   {nullptr, "beta", "3 / 6"},
                                   {"5:10.0.0.5:7003", "beta", "1 / 1"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(browser.getGameList()->getItem(static_cast<unsigned int>(i)));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getName(), rows[i].key != nullptr ? std::string(rows[i].key) : "3:127.0.0.1:" + target);
        EXPECT_EQ(caption(row->getNameLabel()), rows[i].name);
        EXPECT_EQ(caption(row->getPlayersLabel()), rows[i].players);
    }
    EXPECT_FALSE(browser.getStatusLabel()->isVisible());
    EXPECT_FALSE(browser.getJoinButton()->isEnabled());
    // The tooltip names every player as typed, with the faction or Random.
    const std::string tooltip = hintOf(*browser.getGameList()->getItem(2));
    EXPECT_NE(tooltip.find(typed + " (" + shell->text("GUI/Random") + ")"), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.find("Cy (Nowhere)"), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.find("Ada ("), std::string::npos) << tooltip;
    EXPECT_EQ(tooltip.find("Ada (" + shell->text("GUI/Random")), std::string::npos) << tooltip;
    shell->settleAll();
    shell->screenshot("GameBrowser");

    // Join with nothing selected does nothing; a selection enables it, and
    // joining takes the row's own address, colons and all.
    browser.joinSelectedGame();
    EXPECT_FALSE(shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::CONNECTING));
    // A full game ("1 / 1"), and one that tells no seat ("0 / 0"): no Join,
    // and a double click joins nothing either.
    for (const unsigned int full : {3u, 1u}) {
        SCOPED_TRACE(full);
        browser.getGameList()->setSelectedItemID(full, true);
        EXPECT_FALSE(browser.getJoinButton()->isEnabled());
        browser.getGameList()->sendMessage(orvek::gui::MessageType::DOUBLE_PRESSED, nullptr);
        EXPECT_FALSE(shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::CONNECTING));
        EXPECT_FALSE(client.isConnecting(0));
    }
    browser.getGameList()->setSelectedItemID(0, true);
    EXPECT_TRUE(browser.getJoinButton()->isEnabled());
    press(browser.getJoinButton());
    EXPECT_EQ(client.getRemoteAddress(0), "fe80::1:2");
    EXPECT_EQ(client.getRemotePort(0), 7002);
    EXPECT_FALSE(browser.getJoinButton()->isEnabled());
    EXPECT_FALSE(browser.getRefreshButton()->isEnabled());
    EXPECT_TRUE(browser.isVisible());
    // Cancel while it connects abandons only the join; the list is read here again.
    ASSERT_TRUE(client.isConnecting(0));
    press(browser.getCancelButton());
    EXPECT_FALSE(client.isConnecting(0));
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), &browser);
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE));
    EXPECT_TRUE(browser.getRefreshButton()->isEnabled());

    // A double click joins at once: the status pane connects to the row's game.
    browser.getGameList()->setSelectedItemID(2, true);
    browser.getGameList()->sendMessage(orvek::gui::MessageType::DOUBLE_PRESSED, nullptr);
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::CONNECTING));
    EXPECT_EQ(shell->gui->getCommunicator(), shell->gui->getStatusPane());
    ASSERT_TRUE(joinTarget.accept());
    ASSERT_TRUE(shell->runUntil([&] { return client.isConnected(0); }));
    EXPECT_EQ(client.getRemotePort(0), joinTarget.getPort());
    // Connected: the browser gives way to the lobby, which closes the master
    // server's connection; back to the browser, which opens it again.
    ASSERT_TRUE(shell->runUntil([&] { return !browser.isVisible() && hud->getGameLobbyPanel()->isVisible(); }));
    EXPECT_FALSE(client.isConnected(1));
    // Leaving the joined game's lobby makes the status pane idle again.
    press(hud->getGameLobbyPanel()->getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE));
    EXPECT_FALSE(client.isConnected(0));
    menu.setVisible(false, true);
    browser.setVisible(true, true);
    ASSERT_TRUE(master.accept());
    EXPECT_EQ(master.nextCommand().first, Command::VERSION);
    EXPECT_EQ(master.nextCommand().first, orvek::network::ReservedCommand::PRIVATE_ENDPOINT);
    EXPECT_EQ(master.nextCommand().first, Command::GAME_LIST);

    // A notice of the master server ends the browsing with its text, or the
    // unknown text for a key the table lacks; OK leads to the main menu.
    orvek::core::Packet notice;
    notice << std::string("NoSuchNotice");
    master.send(Command::SERVER_INFO, notice.getData());
    tarsune::client::gui::MessagePanel& dialog = *shell->gui->getMessagePanel();
    ASSERT_TRUE(shell->runUntil([&] { return dialog.isVisible(); }));
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(caption(dialog.getMessageLabel()), shell->text("Messages/Unknown"));
    press(dialog.getOKButton());
    EXPECT_TRUE(menu.isVisible());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));

    // A lost master server: its notice, and Refresh and New for another try.
    // The notice left the connection open: showing the browser again asks
    // at once, without a second VERSION.
    menu.setVisible(false, true);
    browser.setVisible(true, true);
    EXPECT_EQ(master.nextCommand().first, Command::GAME_LIST);
    master.close();
    ASSERT_TRUE(shell->runUntil(
        [&] { return caption(browser.getStatusLabel()) == shell->text("Messages/MasterServerUnreachable"); }));
    EXPECT_TRUE(browser.getRefreshButton()->isEnabled());
    EXPECT_TRUE(browser.getNewButton()->isEnabled());

    // Cancel with no join under way leaves for the main menu and closes the
    // master server's connection.
    press(browser.getCancelButton());
    EXPECT_FALSE(browser.isVisible());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(client.isConnected(1));
    config.set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
    shell->frames(5, 16);
}

TEST_F(MenuTest, AMasterServersHugeListIsListedInBoundedTimeAsItsFirstGamesByName) {
    browsertesting::ScriptedMaster master(*shell);
    GameBrowserPanel& browser = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));

    // Three times as many games as the browser keeps, in descending order:
    // the rows are the first by name, whatever the order of arrival.
    const std::size_t kept = GameBrowserPanel::MAX_GAMES;
    const std::size_t sent = 3 * kept;
    auto nameOf = [](std::size_t i) {
        std::string digits = std::to_string(i);
        return "Game " + std::string(5 - digits.size(), '0') + digits;
    };
    orvek::core::Packet list;
    for (std::size_t i = sent; i-- > 0;) {
        browsertesting::game(static_cast<unsigned short>(i), "10.0.0.1", 7000, nameOf(i), "Host", {"Ada", "Bo"},
                             {"Concord", ""}, 8)
            .serialize(list);
    }
    master.send(Command::GAME_LIST, list.getData());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(shell->runUntil([&] { return !browser.getServerInfos().empty(); }, std::chrono::seconds(120)));
    const auto took = std::chrono::steady_clock::now() - start;
    // Rows added and laid out once for the answer: a few seconds at most
    // even in a sanitizer's build, where a layout per row takes minutes.
    EXPECT_LT(took, std::chrono::seconds(15))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    orvek::gui::List& rows = *browser.getGameList();
    ASSERT_EQ(rows.getItemCount(), kept);
    EXPECT_EQ(browser.getServerInfos().size(), kept);
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, kept / 2, kept - 1}) {
        SCOPED_TRACE(i);
        const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(rows.getItem(static_cast<unsigned int>(i)));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(caption(row->getNameLabel()), nameOf(i));
        EXPECT_EQ(row->getInfo().id, i);
        EXPECT_EQ(caption(row->getPlayersLabel()), "2 / 8");
    }
    // The list was laid out with every row: each has its height, and the
    // scroll bar spans them all.
    const float height = rows.getItem(0)->getDimension().getY();
    EXPECT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(rows.getItem(static_cast<unsigned int>(kept - 1))->getDimension().getY(), height);
    EXPECT_TRUE(rows.getScrollBar()->isVisible());
    EXPECT_EQ(rows.getScrollBar()->getTotalLength(), rows.getScrollLength(static_cast<unsigned int>(kept)));
    EXPECT_GE(rows.getScrollBar()->getTotalLength(), kept * static_cast<unsigned int>(height));
    EXPECT_FALSE(browser.getStatusLabel()->isVisible());
    // The log says how many were left out.
    const std::string note = "The master server listed " + std::to_string(sent) + " games: the browser shows the first " +
                             std::to_string(kept) + " by name and leaves " + std::to_string(sent - kept) + " out.";
    const std::deque<std::string> records = orvek::core::logger.getRecords();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [&](const std::string& line) { return line.find(note) != std::string::npos; }))
        << note;
    shell->settleAll();
    shell->screenshot("GameBrowserHugeList");

    press(browser.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    shell->core->getConfigManager()->set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
}

namespace {

// The process's peak resident memory in bytes since the last reset.
std::size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024u;
        }
    }
    return 0;
}

// Starts the peak over at the resident memory of now.
void resetPeakResidentBytes() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace

// A master server may describe games beyond any game's bounds: 255 games of
// 65,535 players and factions each, one with a faction name of megabytes, in
// one frame. The browser keeps what a game can hold (16 players, texts of
// their fields' lengths) and makes a tooltip only when it is asked for: the
// answer is listed within 20 seconds and 1 GiB more memory even in a
// sanitizer's build, where the whole descriptions took minutes and gigabytes.
TEST_F(MenuTest, AMasterServersCrowdedGamesAreListedWithinAGamesBounds) {
    // The client's network timers follow the test clock alone here: on a
    // loaded machine the calls, the making of the list and its sending took
    // longer than the client waits for a word from the master server before
    // it hangs up.
    struct HeldNetworkTime {
        HeldNetworkTime() { orvek::network::NetworkClock::holdTime(); }
        ~HeldNetworkTime() { orvek::network::NetworkClock::reset(); }
    } held;
    browsertesting::ScriptedMaster master(*shell);
    GameBrowserPanel& browser = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));

    const std::size_t games = 255;
    const std::size_t most = tarsune::core::ServerInfo::PLAYERS_MAX;
    orvek::core::Packet list;
    for (std::size_t i = 0; i < games; ++i) {
        tarsune::core::ServerInfo info =
            browsertesting::game(static_cast<unsigned short>(i), "10.0.0.1", 7000, "Crowd " + std::to_string(1000 + i),
                                 "Host", std::vector<std::string>(i == 0 ? 20 : 65535, ""), {}, 255);
        if (i == 0) {
            info.players[0] = "Ann" + std::string(4u << 20, 'n');
            info.factions = std::vector<std::string>(20, "");
            info.factions[0] = std::string(3800000, 'f');
        }
        info.serialize(list);
    }
    ASSERT_LT(list.getData().size(), std::size_t(orvek::network::tcp::Utilities::MAXFRAMESIZE));
    resetPeakResidentBytes();
    const std::size_t before = peakResidentBytes();
    master.send(Command::GAME_LIST, list.getData());
    list = orvek::core::Packet();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(shell->runUntil([&] { return browser.getGameList()->getItemCount() == games; },
                                std::chrono::seconds(120)));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(20))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_LT(peakResidentBytes(), before + (std::size_t(1) << 30))
        << (peakResidentBytes() - before) / (1u << 20) << " MiB more";
    for (const tarsune::core::ServerInfo& info : browser.getServerInfos()) {
        EXPECT_LE(info.players.size(), most);
        EXPECT_LE(info.factions.size(), most);
        EXPECT_LE(info.maxPlayers, most);
        for (const auto* texts : {&info.players, &info.factions}) {
            for (const std::string& text : *texts) {
                EXPECT_LE(text.size(), tarsune::core::ServerInfo::TEXT_LENGTH_MAX);
            }
        }
    }
    const auto* first = dynamic_cast<const GameBrowserPanel::GameListItem*>(browser.getGameList()->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(caption(first->getPlayersLabel()), std::to_string(most) + " / " + std::to_string(most));
    // The tooltip, made when asked for, names the players the row keeps.
    const std::string tooltip = hintOf(*first);
    EXPECT_EQ(tooltip.rfind(shell->text("GUI/Players") + ":", 0), 0u) << tooltip.substr(0, 200);
    std::size_t lines = 0;
    for (std::size_t at = tooltip.find("<br/>"); at != std::string::npos; at = tooltip.find("<br/>", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, most);
    EXPECT_NE(tooltip.find("Ann" + std::string(tarsune::core::ServerInfo::TEXT_LENGTH_MAX - 3, 'n') + " ("),
              std::string::npos);
    EXPECT_LT(tooltip.size(), 4096u);
    const std::deque<std::string> records = orvek::core::logger.getRecords();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const std::string& line) {
        return line.find("described " + std::to_string(games) + " games beyond the bounds of a game") !=
               std::string::npos;
    }));

    press(browser.getCancelButton());
    EXPECT_TRUE(hud->getMenuPanel()->isVisible());
    shell->core->getConfigManager()->set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
}

// The stand-in master server on a free loopback port, ended by its ID.
class MasterServerProgram {
public:
    MasterServerProgram() : port(browsertesting::freePort()) {
        orvek::core::Process::Context context;
        context.stdOut = orvek::core::Process::Context::STREAM_NONE;
        process = std::make_unique<orvek::core::Process>(
            std::vector<std::string>{std::string(TARSUNE_BINARIES_DIR) + "/TarsuneMasterServer", "--address",
                                     "127.0.0.1", "--port", std::to_string(port)},
            context);
    }
    ~MasterServerProgram() {
        if (process->isRunning()) {
            kill(process->getID(), SIGTERM);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (process->isRunning() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (process->isRunning()) {
                process->terminate(true);
            }
        }
    }
    MasterServerProgram(const MasterServerProgram&) = delete;
    MasterServerProgram& operator=(const MasterServerProgram&) = delete;

    std::string getAddress() const { return "127.0.0.1:" + std::to_string(port); }

    unsigned short port;
    std::unique_ptr<orvek::core::Process> process;
};

TEST_F(MenuTest, AGameHostedForTheBrowserIsListedJoinedAndPlayedByTwo) {
    using tarsune::client::gui::StatusPane;
    MasterServerProgram master;
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    config.set("MasterServer", master.getAddress());
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    GameBrowserPanel& browser = *hud->getGameBrowserPanel();
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    StatusPane& pane = *shell->gui->getStatusPane();
    shell->gui->getMessagePanel()->setVisible(false, false);
    browsertesting::SecondClient second;
    auto run = [&](const std::function<bool()>& condition) {
        return shell->runUntil([&] {
            second.pump();
            return condition();
        });
    };
    // True at most every 300 ms: the master server closes a peer that asks
    // more than fifty times a second.
    auto last = std::chrono::steady_clock::now();
    auto due = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::milliseconds(300)) {
            return false;
        }
        last = now;
        return true;
    };
    // Asks again while the stand-in is still starting.
    auto askAgain = [&] {
        if (browser.getRefreshButton()->isEnabled() && due()) {
            press(browser.getRefreshButton());
        }
    };

    // The browser reaches the stand-in; no game is open yet.
    menu.setMultiplayer(true);
    menu.setVisible(false, true);
    browser.setVisible(true, true);
    ASSERT_TRUE(run([&] {
        if (caption(browser.getStatusLabel()) == shell->text("Messages/NoGames")) {
            return true;
        }
        askAgain();
        return false;
    }));

    // New: a game on this computer, announced to the master server, and its lobby.
    pane.setPlayerName("Ada");
    press(browser.getNewButton());
    ASSERT_TRUE(run([&] { return lobby.isVisible() && shell->world->hasController(); }));
    EXPECT_TRUE(lobby.isMultiplayer());
    EXPECT_FALSE(browser.isVisible());
    const unsigned short gamePort = shell->serverManager->getPort();
    // The server says it is a multiplayer game: the lobby has its name row.
    tarsune::client::gui::menu::GameLobbyPanel::WorldParametersContainer& parameters =
        *lobby.getWorldParametersContainer();
    ASSERT_TRUE(run([&] { return parameters.getNameRow()->isVisible(); }));
    EXPECT_TRUE(shell->world->getParameters().isMultiplayer());

    // The second player's browser lists it, with this player as its host.
    second.askMaster("127.0.0.1", master.port);
    ASSERT_TRUE(run([&] {
        if (second.answered && second.games.size() == 1 && second.games.begin()->host == "Ada") {
            return true;
        }
        if (second.answered && due()) {
            second.query();
        }
        return false;
    }));
    const tarsune::core::ServerInfo listed = *second.games.begin();
    EXPECT_EQ(listed.port, gamePort);
    EXPECT_EQ(listed.players, std::vector<std::string>{"Ada"});

    // It joins the listed game: its player takes a row here, chat passes.
    second.join(listed, "Bo");
    auto rowOf = [&](const std::string& name) -> const GameLobbyPanel::PlayerSlot* {
        for (const GameLobbyPanel::PlayerSlot* slot : lobby.getPlayersContainer()->getSlots()) {
            if (slot->getPlayer() != nullptr && slot->getPlayer()->getName() == name) {
                return slot;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(run([&] { return second.controllerID >= 0 && rowOf("Bo") != nullptr; }));
    EXPECT_TRUE(rowOf("Bo")->getPlayer()->isHumanControlled());
    lobby.getChat()->getTextBox()->setCaption(orvek::video::Text::fromPlainText("hello Bo"));
    lobby.getChat()->sendMessage();
    ASSERT_TRUE(run([&] {
        return std::find(second.chat.begin(), second.chat.end(), "hello Bo") != second.chat.end();
    }));
    orvek::core::Packet reply;
    reply << static_cast<signed char>(-1) << std::string("hi Ada");
    second.send(Command::CHAT, reply);
    ASSERT_TRUE(run([&] {
        return lobby.getChat()->getTextField()->getText().toString().find("hi Ada") != std::string::npos;
    }));
    shell->settleAll();
    shell->screenshot("MultiplayerLobbyOfTwo");

    // The host leaves; the game stays listed with the second player as its
    // host, and this client joins it from the browser.
    press(lobby.getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(pane.hasState(StatusPane::IDLE));
    menu.setVisible(false, true);
    browser.setVisible(true, true);
    ASSERT_TRUE(run([&] {
        if (browser.getGameList()->getItemCount() == 1) {
            const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(browser.getGameList()->getItem(0));
            if (row != nullptr && row->getInfo().host == "Bo") {
                return true;
            }
        }
        askAgain();
        return false;
    }));
    const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(browser.getGameList()->getItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getInfo().port, gamePort);
    EXPECT_EQ(caption(row->getPlayersLabel()), "1 / " + std::to_string(row->getInfo().maxPlayers));
    EXPECT_NE(hintOf(*row).find("Bo ("), std::string::npos);
    shell->settleAll();
    shell->screenshot("GameBrowserListed");
    browser.getGameList()->setSelectedItemID(0, true);
    pane.setPlayerName("Cy");
    press(browser.getJoinButton());
    ASSERT_TRUE(run([&] { return lobby.isVisible() && shell->world->hasController() && rowOf("Bo") != nullptr; }));
    EXPECT_EQ(shell->world->getController().getName(), "Cy");
    EXPECT_FALSE(shell->world->getController().isAdmin());
    // The admin turns an open seat into a computer player: the rows follow.
    const tarsune::world::Player* open = nullptr;
    for (const tarsune::world::Player* player : shell->world->getPlayerManager().getItems()) {
        if (player != nullptr && !player->isNative() && !player->isHumanControlled() && !player->isAIControlled()) {
            open = player;
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    const unsigned int seat = open->getID();
    orvek::core::Packet slot;
    slot << static_cast<signed char>(seat) << static_cast<unsigned char>(4);
    second.send(Command::SET_PLAYER_SLOT, slot);
    ASSERT_TRUE(run([&] {
        for (const GameLobbyPanel::PlayerSlot* row : lobby.getPlayersContainer()->getSlots()) {
            if (row->getPlayer() != nullptr && row->getPlayer()->getID() == seat && row->getPlayer()->isAIControlled()) {
                return tarsune::client::gui::menu::Selection::of(*row->getNameDropList()) == "4";
            }
        }
        return false;
    }));
    // A guest's lobby shows the name row and the host's victory choices, the
    // boxes disabled but their crosses readable on the button faces.
    EXPECT_TRUE(parameters.getNameRow()->isVisible());
    shell->settleAll();
    shell->screenshot("MultiplayerLobbyJoined");
    for (const GameLobbyPanel::CheckBox* row : {parameters.getEconomyVictoryRow(), parameters.getMilitaryVictoryRow(),
                                                parameters.getResearchVictoryRow()}) {
        const orvek::gui::CheckBox& box = *row->getControl();
        EXPECT_FALSE(box.isEnabled());
        ASSERT_TRUE(box.isChecked());
        EXPECT_GT(brightestIn(*box.getImage()), 400);
    }
    // Leaving the joined game's lobby: the status pane is idle again and
    // the game can be joined once more.
    press(lobby.getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(pane.hasState(StatusPane::IDLE));
    EXPECT_FALSE(pane.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);

    // Direct connect reaches the same game by its address and port.
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud->getDirectConnectPanel();
    menu.setVisible(false, true);
    direct.setVisible(true, true);
    direct.getHostBox()->setCaption(orvek::video::Text::fromPlainText("127.0.0.1"));
    direct.getPortBox()->setCaption(orvek::video::Text::fromPlainText(std::to_string(gamePort)));
    direct.getPlayerNameBox()->setCaption(orvek::video::Text::fromPlainText("Dee"));
    press(direct.getConnectButton());
    ASSERT_TRUE(run([&] { return lobby.isVisible() && shell->world->hasController() && rowOf("Bo") != nullptr; }));
    EXPECT_EQ(shell->world->getController().getName(), "Dee");
    EXPECT_FALSE(direct.isVisible());
    press(lobby.getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(pane.hasState(StatusPane::IDLE));
    shell->serverManager->terminate();
    config.set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
    shell->frames(5, 16);
}

TEST(MasterServerSetting, OnlyAHostAndAPortAreTaken) {
    struct Case {
        const char* value;
        bool valid;
    };
    for (const Case& c : {Case{"master.tarsune.net:6120", true}, Case{"127.0.0.1:1", true}, Case{"[::1]:6120", true},
                          Case{"127.0.0.1", false}, Case{"127.0.0.1:0", false}, Case{"127.0.0.1:65536", false},
                          Case{":6120", false}, Case{"a b:6120", false}, Case{"host:61x0", false}}) {
        EXPECT_EQ(tarsune::client::core::DefaultConfig::isUsableMasterServer(c.value), c.valid) << c.value;
    }
}

TEST(DirectConnectPort, OnlyDigitsUpToTheLargestPortAreAccepted) {
    struct Case {
        const char* text;
        bool accepted;
        unsigned short port;
    };
    for (const Case& test : {Case{"", true, 0}, Case{"0", true, 0}, Case{"4464", true, 4464},
                             Case{"65535", true, 65535}, Case{"65536", false, 0}, Case{"70000", false, 0},
                             Case{"123456", false, 0}, Case{"12a", false, 0}, Case{"-1", false, 0},
                             Case{" 80", false, 0}}) {
        unsigned short port = 7;
        EXPECT_EQ(tarsune::client::gui::menu::DirectConnectPanel::readPort(test.text, port), test.accepted)
            << test.text;
        EXPECT_EQ(port, test.accepted ? test.port : 7) << test.text;
    }
}

// Connect directly is the way back into a game: it opens with what it last
// joined with, or the logged-in name, not the loopback address and an empty
// name every time.
TEST_F(MenuTest, DirectConnectOpensWithWhatItLastJoinedWith) {
    using tarsune::client::gui::menu::DirectConnectPanel;
    orvek::core::ConfigManager& config = *shell->core->getConfigManager();
    for (const std::string* key : {&DirectConnectPanel::HOST_SETTING, &DirectConnectPanel::PORT_SETTING,
                                   &DirectConnectPanel::NAME_SETTING}) {
        config.set(*key, "");
    }
    config.set("AccountName", "Mara_Host");
    DirectConnectPanel& direct = *hud->getDirectConnectPanel();
    direct.getPlayerNameBox()->setCaption(orvek::video::Text(""));
    hud->getMenuPanel()->setVisible(false, false);
    direct.setVisible(true, true);
    EXPECT_EQ(direct.getPlayerNameBox()->getCaption(), "Mara_Host") << "the logged-in name";

    // Nothing listens on the port; the attempt is given up.
    direct.getPortBox()->setCaption(orvek::video::Text::fromPlainText("1"));
    direct.getPlayerNameBox()->setCaption(orvek::video::Text::fromPlainText("Oskar"));
    press(direct.getConnectButton());
    tarsune::client::gui::StatusPane& pane = *shell->gui->getStatusPane();
    press(direct.getCancelButton());
    shell->gui->getMessagePanel()->setVisible(false, false);
    pane.setState(tarsune::client::gui::StatusPane::IDLE, true, false, false);
    direct.setVisible(false, true);
    direct.getHostBox()->setCaption(orvek::video::Text(""));
    direct.getPortBox()->setCaption(orvek::video::Text(""));
    direct.getPlayerNameBox()->setCaption(orvek::video::Text(""));
    direct.setVisible(true, true);
    EXPECT_EQ(direct.getHostBox()->getCaption(), "127.0.0.1");
    EXPECT_EQ(direct.getPortBox()->getCaption(), "1");
    EXPECT_EQ(direct.getPlayerNameBox()->getCaption(), "Oskar") << "the name used last before the account's";
    EXPECT_EQ(config.get(DirectConnectPanel::NAME_SETTING), "Oskar");
    direct.setVisible(false, false);
    hud->getMenuPanel()->setVisible(true, false);
    config.set("AccountName", "");
}

TEST_F(MenuTest, DirectConnectRefusesABadPortAndHostsAMultiplayerLobby) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
    menu.setVisible(true, true);
    // Multiplayer asks for the online log-in first; direct connect is one of
    // its ways on.
    press(menu.getMultiplayerButton());
    auto* login = dynamic_cast<LoginPanel*>(hud->getLoginPanel());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->isVisible());
    EXPECT_FALSE(menu.isVisible());
    press(login->getDirectConnectButton());
    EXPECT_FALSE(login->isVisible());
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud->getDirectConnectPanel();
    ASSERT_TRUE(direct.isVisible());
    tarsune::client::gui::StatusPane& pane = *shell->gui->getStatusPane();
    EXPECT_EQ(pane.getReturnPanel(), &direct);
    EXPECT_TRUE(pane.isMultiplayer());
    EXPECT_EQ(direct.getHostBox()->getCaption(), "127.0.0.1");
    shell->settleAll();
    shell->screenshot("DirectConnect");

    // 70000 would become 4464 if narrowed: it is refused, nothing connects.
    direct.getPortBox()->setCaption(orvek::video::Text::fromPlainText("70000"));
    press(direct.getConnectButton());
    EXPECT_TRUE(pane.hasState(tarsune::client::gui::StatusPane::IDLE));
    EXPECT_TRUE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_EQ(shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString(), shell->text("Messages/BadPort"));
    press(shell->gui->getMessagePanel()->getOKButton());
    EXPECT_TRUE(direct.isVisible());
    EXPECT_TRUE(direct.getConnectButton()->isEnabled());

    // Host: a local server for others, and its multiplayer lobby.
    direct.getPlayerNameBox()->setCaption(orvek::video::Text::fromPlainText("Ada"));
    press(direct.getHostButton());
    EXPECT_FALSE(direct.getConnectButton()->isEnabled());
    GameLobbyPanel& lobby = *hud->getGameLobbyPanel();
    ASSERT_TRUE(shell->runUntil([&] { return lobby.isVisible() && shell->world->hasController(); }));
    EXPECT_TRUE(lobby.isMultiplayer());
    EXPECT_FALSE(direct.isVisible());
    EXPECT_EQ(shell->world->getController().getName(), "Ada");
    ASSERT_TRUE(shell->runUntil(
        [&] { return lobby.getPlayersContainer()->getSlots()[0]->getPlayer() == &shell->world->getController(); }));
    // A multiplayer lobby offers open slots; the host's name row is its own.
    const tarsune::client::gui::menu::GameLobbyPanel::PlayerSlot& second = *lobby.getPlayersContainer()->getSlots()[1];
    ASSERT_NE(second.getPlayer(), nullptr);
    EXPECT_GE(second.getNameDropList()->getItemIDFromName("0"), 0);
    // A server hosted for others is a multiplayer game, with its name row.
    EXPECT_TRUE(shell->runUntil([&] { return lobby.getWorldParametersContainer()->getNameRow()->isVisible(); }));
    shell->settleAll();
    shell->screenshot("MultiplayerLobby");

    // Cancel in a multiplayer lobby ends the connection and empties the world.
    press(lobby.getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    EXPECT_EQ(shell->world->getPlayerManager().getPlayerCount(), 0u);
    EXPECT_EQ(lobby.getPlayersContainer()->getSlots()[0]->getPlayer(), nullptr);
    EXPECT_TRUE(pane.hasState(tarsune::client::gui::StatusPane::IDLE));
    shell->serverManager->terminate();
    shell->frames(5, 16);
}

} // namespace

namespace {

// A list that stands shown is asked for again after a while: a game whose
// server has ended (the master server no longer lists it) leaves the browser
// without Refresh, and the row the player chose stays chosen.
TEST_F(MenuTest, TheBrowserAsksAgainWhileItsListStandsAndDropsAGameThatHasEnded) {
    browsertesting::ScriptedMaster master(*shell);
    GameBrowserPanel& browser = showBrowser(master);
    ASSERT_TRUE(takesTheQuery(master));
    const tarsune::core::ServerInfo alpha = browsertesting::game(3, "10.0.0.3", 7001, "Alpha", "Ada", {"Ada"}, {}, 2);
    const tarsune::core::ServerInfo beta = browsertesting::game(5, "10.0.0.5", 7003, "Beta", "Dee", {"Dee"}, {}, 2);
    orvek::core::Packet both;
    alpha.serialize(both);
    beta.serialize(both);
    master.send(Command::GAME_LIST, both.getData());
    ASSERT_TRUE(shell->runUntil([&] { return browser.getGameList()->getItemCount() == 2; }));
    browser.getGameList()->setSelectedItemID(1, true);
    ASSERT_TRUE(browser.getJoinButton()->isEnabled());

    // Once the interval has passed, the list is asked for again.
    browser.update(GameBrowserPanel::LIST_REFRESH_INTERVAL);
    EXPECT_EQ(master.nextCommand().first, Command::GAME_LIST);
    orvek::core::Packet left;
    beta.serialize(left);
    master.send(Command::GAME_LIST, left.getData());
    ASSERT_TRUE(shell->runUntil([&] { return browser.getGameList()->getItemCount() == 1; }));
    const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(browser.getGameList()->getItem(0u));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getInfo().name, "Beta");
    EXPECT_EQ(browser.getGameList()->getSelectedItemID(), 0);
    EXPECT_TRUE(browser.getJoinButton()->isEnabled());
}

} // namespace
