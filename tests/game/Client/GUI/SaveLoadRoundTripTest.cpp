// Saving and loading against the real game server: a game loaded as Continue
// does, saved by name, by the quick slot and automatically from the server's
// answers, then loaded again from the quick slot on a new local server.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using tarsune::client::gui::LoadGamePanel;
using tarsune::client::gui::SaveGamePanel;
using tarsune::client::gui::StatusPane;
using tarsune::core::Command;
using tarsune::world::SavedGames;

// A new game's saved file as a client would have written it: one human
// player, the controlled one, and one computer player, at turn 1.
std::string makeSavedGame() {
    orvek::core::LanguageManager language("language");
    language.setFromDirectory(tarsune::core::Data::DIRECTORY + "Core/Languages/English/");
    tarsune::world::World world(language, true, 1);
    testsupport::WorldLoader loader(world);
    loader.load(tarsune::core::Data::DIRECTORY);
    world.getParameters().setSize(0);
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    for (unsigned int id = 0; id < 2; ++id) {
        tarsune::world::Player* player = players.create(world, id, id == 0 ? "Player" : "");
        player->setHumanControlled(id == 0);
        player->setAIControlled(id != 0);
        player->setFaction(players.getAvailablePlayerFactions().at(0));
    }
    world.create(11);
    world.setControllerID(0);
    orvek::core::Packet contents;
    world.getSerializer().serializeSaveGameHeader(contents);
    world.getSerializer().serializeWorld(contents);
    return contents.getData();
}

class SaveLoadRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<Shell>();
        shell->create();
        testsupport::WorldLoader loader(*shell->world);
        loader.load(tarsune::core::Data::DIRECTORY);
        loadPanel = new LoadGamePanel(*shell->gui);
        savePanel = new SaveGamePanel(*shell->gui);
        shell->gui->getMenuScreen()->addChild(loadPanel);
        shell->gui->getMenuScreen()->addChild(savePanel);
        fs::create_directories(SavedGames::getSinglePlayerDirectory());
        reader = std::make_unique<orvek::gui::Component>(*shell->gui, orvek::core::Vector(0.0f, 0.0f),
                                                         orvek::core::Vector(0.0f, 0.0f));
    }

    // Waits until the world is asked for, then holds the connection for the
    // test: a communicator that reads nothing keeps the status pane from
    // handing it to the world screen, which would take the answers first
    // (the pane hands it over in the frame the world is asked for once it
    // has faded in, and the second load finds it faded in already).
    void awaitWorld(StatusPane& pane) {
        ASSERT_TRUE(shell->runUntil([&] { return pane.hasState(StatusPane::INITIALIZING_WORLD); }));
        shell->gui->setCommunicator(reader.get());
    }

    // Runs frames until connection 0 brings the command; CONTROLLER_ID and
    // WORLD are applied to the client's world on the way, as the world
    // screen applies them.
    orvek::network::NetworkMessage receive(unsigned short command) {
        orvek::network::NetworkMessage found(0, orvek::core::Packet(), 0, 0);
        const bool arrived = shell->runUntil([&] {
            while (orvek::network::NetworkMessage message = shell->network->getTCPClient().getMessage(0)) {
                orvek::core::Packet payload(message.getPayload());
                if (message == Command::CONTROLLER_ID) {
                    unsigned char id = 0;
                    payload >> id;
                    shell->world->setControllerID(id);
                } else if (message == Command::WORLD) {
                    shell->world->load(payload);
                }
                commands.push_back(message.getCommand());
                if (message == command) {
                    found = message;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(arrived) << "no answer " << command;
        return found;
    }
    bool receivedAny(unsigned short command) const {
        for (unsigned short got : commands) {
            if (got == command) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Shell> shell;
    std::unique_ptr<orvek::gui::Component> reader;
    LoadGamePanel* loadPanel = nullptr;
    SaveGamePanel* savePanel = nullptr;
    std::vector<unsigned short> commands;
};

TEST_F(SaveLoadRoundTripTest, SavedGamesComeFromTheServerAndLoadAgain) {
    const std::string start = SavedGames::getSinglePlayerDirectory() + "Start" + SavedGames::EXTENSION;
    orvek::core::Compressor().compressData(makeSavedGame(), start, -1);
    StatusPane& pane = *shell->gui->getStatusPane();

    // Continue: the newest game, sent as WORLD, accepted by the server.
    ASSERT_EQ(loadPanel->getLastSave().first, start);
    loadPanel->setReturnPanel(shell->gui->getMenuScreen()->getHUD()->getMenuPanel());
    loadPanel->loadLastSave();
    ASSERT_NO_FATAL_FAILURE(awaitWorld(pane));
    receive(Command::WORLD_COMPLETE);
    ASSERT_FALSE(receivedAny(Command::SERVER_INFO));
    ASSERT_TRUE(shell->world->hasController());
    const unsigned int turn = shell->world->getParameters().getTurn();
    pane.setState(StatusPane::IDLE, true, false, false);

    // By name, by the quick slot and automatically; the answers come in the
    // order asked and each fills its own file.
    savePanel->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
    savePanel->setVisible(true, true);
    SaveGamePanel::NewPanel& name = *savePanel->getNewPanel();
    name.setVisible(true, true);
    name.getNameTextBox()->setCaption(orvek::video::Text::fromPlainText("Named"));
    name.getSaveButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    savePanel->quickSave();
    shell->world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    const std::vector<std::string> targets = {directory + "Named" + SavedGames::EXTENSION,
                                              directory + "Quick Save 1" + SavedGames::EXTENSION,
                                              directory + "Auto Save 1" + SavedGames::EXTENSION};
    orvek::core::Packet header;
    shell->world->getSerializer().serializeSaveGameHeader(header);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const orvek::network::NetworkMessage answer = receive(Command::SAVE_GAME);
        ASSERT_TRUE(savePanel->saveGame(answer));
        EXPECT_EQ(savePanel->getSaveFile(), target);
        EXPECT_EQ(orvek::core::Compressor().uncompressFile(target), header.getData() + answer.getPayload());
    }

    // Leaving, then F12: the quick slot goes to a new local server, which
    // takes it and sends the same turn.
    shell->network->getTCPClient().disconnect(0);
    ASSERT_TRUE(shell->runUntil([&] { return !shell->network->getTCPClient().isConnected(0); }));
    shell->world->destroy(true);
    commands.clear();
    loadPanel->quickLoad();
    ASSERT_NO_FATAL_FAILURE(awaitWorld(pane));
    receive(Command::WORLD_COMPLETE);
    EXPECT_FALSE(receivedAny(Command::SERVER_INFO));
    EXPECT_TRUE(shell->world->hasController());
    EXPECT_EQ(shell->world->getParameters().getTurn(), turn);
    pane.setState(StatusPane::IDLE, true, false, false);
}

} // namespace
