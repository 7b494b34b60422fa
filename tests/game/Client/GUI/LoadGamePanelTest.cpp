// The load-game dialog over the real client GUI root: its buttons follow the
// selection, a load hands the path and the opener to the status pane, and
// the quick slot is read from the single-player folder only.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Data.h"
#include "game/Core/Version.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using tarsune::client::gui::LoadGamePanel;
using tarsune::client::gui::StatusPane;
using tarsune::world::SavedGames;
using tarsune::world::Serializer;

// One shell and one panel serve the whole suite, so whatever a test changes in them reaches the
// next one. SetUp and TearDown put back the folders, the openers, the message and the pane's
// state; the world's parameters they leave alone, so a test that changes those must restore them
// itself.
class LoadGamePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        shell->video->getTextureManager()->rebuild();
        testsupport::WorldLoader loader(*shell->world);
        loader.load(tarsune::core::Data::DIRECTORY);
        panel = new LoadGamePanel(*shell->gui);
        shell->gui->getMenuScreen()->addChild(panel);
        panel->center();
    }
    // The panel was added to the shell's menu screen, so it is not deleted separately; its pointer
    // is only cleared, as it must not be used once the shell is gone.
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
        panel = nullptr;
    }

    void SetUp() override {
        // Wipes the whole saved-games directory, so a test finds only the files it writes itself.
        // A save left by an earlier test could otherwise be taken for the newest one. The folders
        // are made again at once because the write helpers create none.
        fs::remove_all(SavedGames::getDirectory());
        fs::create_directories(SavedGames::getSinglePlayerDirectory());
        fs::create_directories(SavedGames::getMultiplayerDirectory());
        // The base is set anew each time because a test may narrow it to the single-player folder.
        panel->setBaseDirectory(SavedGames::getDirectory());
        panel->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
        panel->setReturnPanel(nullptr);
        shell->gui->getStatusPane()->setReturnPanel(nullptr);
        // The tests read a visible message as the sign that a load was tried and failed, so each
        // must start with it hidden.
        shell->gui->getMessagePanel()->setVisible(false, false);
    }
    void TearDown() override {
        panel->setVisible(false, false);
        shell->gui->getStatusPane()->setState(StatusPane::IDLE, true, false, false);
    }

    // Writes only the head of a saved game: the header id, the running version, the faction and
    // the world parameters, with no world after them. The packet is a plain sequence, so the order
    // of these writes is the format. The parameters are those of the shell's world at the time of
    // the call.
    static void writeSave(const fs::path& path, const std::string& faction) {
        orvek::core::Packet packet;
        packet << static_cast<unsigned char>(Serializer::ObjectID::SAVE_GAME_HEADER);
        tarsune::core::Version::VERSION.serialize(packet);
        packet << faction;
        packet << static_cast<unsigned char>(Serializer::ObjectID::WORLD_PARAMETERS);
        shell->world->getParameters().serialize(packet, Serializer::Pass::FULL);
        orvek::core::Compressor().compressData(packet.getData(), path.string(), -1);
    }
    // The text is written uncompressed and has no header. The temporary stream closes at the end
    // of the statement, so the file is complete on return.
    static void writeCorrupt(const fs::path& path) {
        std::ofstream(path, std::ios::binary) << "no saved game at all";
    }
    static std::string caption(const orvek::gui::Button* button) { return button->getCaption().toString(); }

    static Shell* shell;
    static LoadGamePanel* panel;
};

Shell* LoadGamePanelTest::shell = nullptr;
LoadGamePanel* LoadGamePanelTest::panel = nullptr;

TEST_F(LoadGamePanelTest, TitleAndButtonsFollowTheSelection) {
    const std::string single = SavedGames::getSinglePlayerDirectory();
    // The folder and the save must exist before the panel is shown, since their rows are selected
    // right after.
    fs::create_directories(single + "Campaign");
    writeSave(single + "Dawn" + SavedGames::EXTENSION, "Concord");
    panel->setVisible(true, true);
    EXPECT_EQ(panel->getTitle()->getCaption().toString(), shell->text("GUI/LoadGame") + ": SinglePlayer/");

    // The row is the full path that identifies a list entry; a folder's path ends in a slash, a
    // save's in the extension.
    struct Case {
        std::string row;
        std::string loadCaption;
        bool loadEnabled;
        bool deleteEnabled;
    };
    const std::vector<Case> cases = {
        {single + "Campaign/", shell->text("GUI/Enter"), true, false},
        {single + "Dawn" + SavedGames::EXTENSION, shell->text("GUI/Load"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        panel->getGameList().setSelectedItem(c.row, true);
        EXPECT_EQ(caption(panel->getLoadButton()), c.loadCaption);
        EXPECT_EQ(panel->getLoadButton()->isEnabled(), c.loadEnabled);
        EXPECT_EQ(panel->getDeleteButton()->isEnabled(), c.deleteEnabled);
        EXPECT_TRUE(panel->getCancelButton()->isEnabled());
    }
    panel->getGameList().setSelectedItem(single + "Dawn" + SavedGames::EXTENSION, true);
    shell->frames(20);
    shell->screenshot("LoadGamePanel");

    // Entering the folder loads nothing; its empty list disables both.
    panel->getGameList().setSelectedItem(single + "Campaign/", true);
    // Sending the message straight to the button runs its press without any mouse input.
    panel->getLoadButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(panel->getCurrentDirectory(), single + "Campaign/");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getTitle()->getCaption().toString(), shell->text("GUI/LoadGame") + ": Campaign/");
    // An idle pane shows that the press on a folder handed over no path.
    EXPECT_TRUE(shell->gui->getStatusPane()->hasState(StatusPane::IDLE));
    fs::remove_all(single + "Campaign");
    fs::remove(single + "Dawn" + SavedGames::EXTENSION);
    // Both entries are deleted before the folder is entered again, so its listing has nothing to
    // select. The caption must then be Load, not the Enter of a folder.
    panel->setBaseDirectory(single);
    panel->enterDirectory(single);
    EXPECT_FALSE(panel->getLoadButton()->isEnabled());
    EXPECT_FALSE(panel->getDeleteButton()->isEnabled());
    EXPECT_EQ(caption(panel->getLoadButton()), shell->text("GUI/Load"));
}

TEST_F(LoadGamePanelTest, ACorruptFileShowsTheErrorAndReturnsToTheOpener) {
    const std::string path = SavedGames::getSinglePlayerDirectory() + "Broken" + SavedGames::EXTENSION;
    writeCorrupt(path);
    tarsune::client::gui::menu::MenuPanel* menu = shell->gui->getMenuScreen()->getHUD()->getMenuPanel();
    panel->setReturnPanel(menu);
    // The menu is hidden first, so that its being visible at the end proves that the dialog's
    // failure brought it back.
    menu->setVisible(false, false);
    panel->setVisible(true, true);
    // The listing leaves an unreadable file out; a double press on the
    // chosen row loads it as a click on Load would.
    panel->load(path);
    EXPECT_FALSE(panel->isVisible());
    StatusPane& pane = *shell->gui->getStatusPane();
    // The pane had no opener after SetUp, so it can only have got the menu from the panel during
    // load. No frames run in between: the error has to be reported within the call.
    EXPECT_EQ(pane.getReturnPanel(), menu);
    EXPECT_TRUE(pane.hasState(StatusPane::IDLE));
    EXPECT_TRUE(pane.getPendingSavedGame().empty());
    tarsune::client::gui::MessagePanel& message = *shell->gui->getMessagePanel();
    EXPECT_TRUE(message.isVisible());
    message.getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(LoadGamePanelTest, QuickLoadReadsOnlyTheFirstSinglePlayerSlot) {
    StatusPane& pane = *shell->gui->getStatusPane();
    tarsune::client::gui::MessagePanel& message = *shell->gui->getMessagePanel();
    // Other slots and the multiplayer folder's slot are not read.
    writeCorrupt(SavedGames::getSinglePlayerDirectory() + "Quick Save 2" + SavedGames::EXTENSION);
    // Unreadable files serve as probes: had quickLoad read one of them, the error message would be
    // visible.
    writeCorrupt(SavedGames::getMultiplayerDirectory() + "Quick Save 1" + SavedGames::EXTENSION);
    // Even with the world set to multiplayer the slot must come from the single-player folder.
    shell->world->getParameters().setMultiplayer(true);
    panel->quickLoad();
    EXPECT_FALSE(message.isVisible());
    EXPECT_TRUE(pane.hasState(StatusPane::IDLE));

    // The slot is handed over without the dialog, and the pane keeps the
    // opener it had.
    tarsune::client::gui::menu::MenuPanel* menu = shell->gui->getMenuScreen()->getHUD()->getMenuPanel();
    // The pane has an opener and the panel has none, so the check below fails if quickLoad passes
    // the panel's null on, as load passes its opener.
    pane.setReturnPanel(menu);
    panel->setReturnPanel(nullptr);
    writeCorrupt(SavedGames::getSinglePlayerDirectory() + "Quick Save 1" + SavedGames::EXTENSION);
    panel->quickLoad();
    // The world is shared by the suite, so the flag is put back before the next test.
    shell->world->getParameters().setMultiplayer(false);
    // This time the message is the proof that the slot was read.
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(pane.getReturnPanel(), menu);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(LoadGamePanelTest, TheNewestGameIsLoadedOnlyWhenItIsCompatible) {
    StatusPane& pane = *shell->gui->getStatusPane();
    tarsune::client::gui::MessagePanel& message = *shell->gui->getMessagePanel();
    const std::string newest = SavedGames::getSinglePlayerDirectory() + "Newest" + SavedGames::EXTENSION;
    writeSave(SavedGames::getSinglePlayerDirectory() + "Older" + SavedGames::EXTENSION, "Concord");
    writeSave(newest, "NoSuchFaction");
    // The two files are written so close together that their times could be equal; ten seconds
    // more make the order certain.
    fs::last_write_time(newest, fs::last_write_time(newest) + std::chrono::seconds(10));
    // No compatible newest game: an empty path, with which nothing starts.
    panel->loadLastSave();
    EXPECT_TRUE(pane.getPendingSavedGame().empty());
    // The older save is compatible, yet loadLastSave must not fall back to it while a newer one
    // exists.
    EXPECT_FALSE(pane.hasState(StatusPane::INITIALIZING_GAME));
    message.setVisible(false, false);

    // Without it, the older compatible game is the newest.
    fs::remove(newest);
    // The first of the pair is the path of the save.
    EXPECT_EQ(panel->getLastSave().first, SavedGames::getSinglePlayerDirectory() + "Older" + SavedGames::EXTENSION);
}

} // namespace
