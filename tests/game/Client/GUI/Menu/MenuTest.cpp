#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/CreditsPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/Menu/PlayerSlot.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/Client/GUI/Menu/Selection.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Network/Command.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SavedGames.h"
#include "game/World/WorldMessage.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::LoadGamePanel;
using tarsune::client::gui::SettingsPanel;
using tarsune::client::gui::menu::CreateAccountPanel;
using tarsune::client::gui::menu::GameLobbyPanel;
using tarsune::client::gui::menu::LoginPanel;
using tarsune::client::gui::menu::MenuHUD;
using tarsune::client::gui::menu::NewGamePanel;
using tarsune::network::Command;

// One shell for the whole program: the GUI root with the world's content
// loaded before the menu is built, so that the faction lists hold the game's
// factions.
class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        ASSERT_TRUE(shell->runUntil([] { return shell->data->waiting.load(); }, std::chrono::seconds(60), 0));
        shell->world->setFromDirectory(*shell->data, tarsune::core::Data::DIRECTORY);
        shell->create();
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

    // Waits until the local server's lobby has named this client's player.
    bool waitForLobbyPlayer() {
        return shell->runUntil([&] {
            return shell->world->hasController() &&
                   hud->getGameLobbyPanel()->getPlayersContainer()->getSlots()[0]->getPlayer() != nullptr;
        });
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
    shell->frames(70, 16);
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
    shell->frames(70, 16);
    shell->screenshot("GameLobby");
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

    // Start sends everything with READY; the server starts the game.
    press(newGame.getStartButton());
    // A second click finds the button disabled.
    EXPECT_FALSE(newGame.getStartButton()->isEnabled());
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::INITIALIZING_WORLD); }));
    EXPECT_FALSE(newGame.isVisible());
    EXPECT_FALSE(lobby.isVisible());
    shell->frames(30, 16);
    shell->screenshot("StartingTheGame");
    shell->gui->getStatusPane()->leaveGame();
    ASSERT_TRUE(shell->runUntil(
        [&] { return shell->gui->getStatusPane()->hasState(tarsune::client::gui::StatusPane::IDLE); }));
    EXPECT_TRUE(menu.isVisible());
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
    shell->frames(70, 16);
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
    EXPECT_EQ(GameLobbyPanel::readAnnouncement(*shell->world, announcement), shell->text("Messages/Unknown"));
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

TEST_F(MenuTest, TheMainMenuOpensTheDialogsAndEachLeadsBack) {
    tarsune::client::gui::menu::MenuPanel& menu = *hud->getMenuPanel();
    shell->gui->getMessagePanel()->setVisible(false, false);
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
        shell->frames(70, 16);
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
    shell->frames(70, 16);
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
    shell->frames(70, 16);
    shell->screenshot("MultiplayerLobby");

    // Cancel in a multiplayer lobby ends the connection and empties the world.
    press(lobby.getCancelButton());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_EQ(shell->gui->getCommunicator(), nullptr);
    EXPECT_EQ(shell->world->getPlayerManager().getPlayerCount(), 0u);
    EXPECT_EQ(lobby.getPlayersContainer()->getSlots()[0]->getPlayer(), nullptr);
    shell->serverManager->terminate();
    shell->frames(5, 16);
}

} // namespace
