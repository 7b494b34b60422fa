// The saved-games dialogs' common panel over the real client GUI root and
// the game's own world content: listing, the information pane, folders,
// deletion and the newest single-player game.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Core/Data.h"
#include "game/Core/Version.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using orvek::gui::MessageType;
using tarsune::world::SavedGames;
using tarsune::world::Serializer;

// The panel with the derived dialog's part recorded.
class Panel : public tarsune::client::gui::SaveLoadPanel {
public:
    using SaveLoadPanel::SaveLoadPanel;
    void setEnabled(bool enabled) override { enabledCalls.push_back(enabled); }
    std::vector<bool> enabledCalls;
};

// One shell, one loaded world and one panel for the whole program.
class SaveLoadPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        // The cut-down loader decodes the pictures on its thread; they are
        // made into GL textures here, on the main thread.
        shell->video->getTextureManager()->rebuild();
        testsupport::WorldLoader loader(*shell->world);
        loader.load(tarsune::core::Data::DIRECTORY);
        panel = new Panel(*shell->gui);
        shell->gui->getMenuScreen()->addChild(panel);
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
        panel = nullptr;
    }

    void SetUp() override {
        root = fs::path(SavedGames::getDirectory());
        fs::remove_all(root);
        fs::create_directories(root);
        panel->setBaseDirectory(SavedGames::getDirectory());
        panel->setCurrentDirectory(SavedGames::getDirectory());
        panel->enabledCalls.clear();
    }

    // A saved game's first records: the header with the version and the
    // faction, then the client world's parameters; optionally a wrong first
    // byte.
    static void writeSave(const fs::path& path, const std::string& faction, const std::string& version = "",
                          unsigned char first = Serializer::ObjectID::SAVE_GAME_HEADER) {
        orvek::core::Packet packet;
        packet << first;
        if (version.empty()) {
            tarsune::core::Version::VERSION.serialize(packet);
        } else {
            tarsune::core::Version(version, "r7", "main", "b1").serialize(packet);
        }
        packet << faction;
        packet << static_cast<unsigned char>(Serializer::ObjectID::WORLD_PARAMETERS);
        shell->world->getParameters().serialize(packet, Serializer::Pass::FULL);
        fs::create_directories(path.parent_path());
        orvek::core::Compressor().compressData(packet.getData(), path.string(), -1);
    }

    // Relative to one moment of the program, so that equal ages are equal times.
    static void setTime(const fs::path& path, int secondsAgo) {
        static const auto now = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
        fs::last_write_time(path, now - std::chrono::seconds(secondsAgo));
    }

    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (orvek::gui::AbstractListItem* item : panel->getGameList().getItems()) {
            names.push_back(item->getName());
        }
        return names;
    }

    static std::string leftCaption(unsigned int row) {
        auto* item = dynamic_cast<orvek::gui::ListItem*>(panel->getGameList().getItem(row));
        return item == nullptr ? "" : item->getLeftLabel()->getCaption().toString();
    }

    static orvek::video::Texture* textureOf(const std::string& name) {
        return shell->video->getTextureManager()->contains(name);
    }

    fs::path root;
    static Shell* shell;
    static Panel* panel;
};

Shell* SaveLoadPanelTest::shell = nullptr;
Panel* SaveLoadPanelTest::panel = nullptr;

TEST_F(SaveLoadPanelTest, ListsFoldersThenUsableSavesNewestFirst) {
    const std::string ext = SavedGames::EXTENSION;
    writeSave(root / ("Dawn" + ext), "Concord");
    writeSave(root / ("Twin A" + ext), "Forge");
    writeSave(root / ("Twin B" + ext), "Concord");
    writeSave(root / ("Old" + ext), "Concord", "0.1.0");
    writeSave(root / ("Foreign" + ext), "NoSuchFaction");
    writeSave(root / ("Header" + ext), "Concord", "", 7);
    std::string lower = ext;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    ASSERT_NE(lower, ext);
    writeSave(root / ("Lower" + lower), "Concord");
    std::ofstream(root / ("Empty" + ext)).close();
    // The markup a player typed into a name stays text.
    writeSave(root / ("<style color='Red'>Evil" + ext), "Concord");
    fs::create_directories(root / "Campaign");
    setTime(root / ("Dawn" + ext), 100);
    setTime(root / ("Twin A" + ext), 50);
    setTime(root / ("Twin B" + ext), 50);
    setTime(root / ("Old" + ext), 10);
    setTime(root / ("<style color='Red'>Evil" + ext), 200);
    std::vector<std::string> walk;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string stem = entry.path().stem().string();
        if (stem == "Twin A" || stem == "Twin B") {
            walk.push_back(entry.path().string());
        }
    }
    ASSERT_EQ(walk.size(), 2u);

    panel->refresh();
    const std::string base = SavedGames::getDirectory();
    const std::vector<std::string> expected = {base + "Campaign/", (root / ("Old" + ext)).string(), walk[1], walk[0],
                                               (root / ("Dawn" + ext)).string(),
                                               (root / ("<style color='Red'>Evil" + ext)).string()};
    EXPECT_EQ(rowNames(), expected);
    EXPECT_EQ(leftCaption(0), "Campaign/");
    EXPECT_EQ(leftCaption(1).rfind("Old (", 0), 0u) << leftCaption(1);
    EXPECT_NE(leftCaption(1).find(shell->text("GUI/Incompatible")), std::string::npos);
    const std::string dawn = leftCaption(4);
    EXPECT_EQ(dawn.rfind("Dawn (", 0), 0u) << dawn;
    EXPECT_NE(dawn.find(shell->world->getFactionManager().get("Concord").getDisplayName() + ", " +
                        shell->world->getParameters().getDate(shell->world->getLanguageManager())),
              std::string::npos)
        << dawn;
    EXPECT_EQ(leftCaption(5).rfind("<style color='Red'>Evil (", 0), 0u) << leftCaption(5);

    // The folder row is selected first and shows the folder picture.
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), 0);
    EXPECT_TRUE(panel->getInfoImage().isVisible());
    EXPECT_EQ(panel->getInfoImage().getTexture(), textureOf("Directory"));
    EXPECT_EQ(panel->getInfoLabel().getCaption().toString(), shell->text("GUI/Directory"));
    ASSERT_FALSE(panel->enabledCalls.empty());
    EXPECT_TRUE(panel->enabledCalls.back());

    // An incompatible game is described by its version and can be chosen.
    panel->getGameList().setSelectedItemID(1, true);
    EXPECT_EQ(panel->getInfoImage().getTexture(), textureOf("IncompatibleSaveGame"));
    EXPECT_EQ(panel->getInfoLabel().getCaption().toString(),
              shell->text("GUI/Incompatible") + "<br/>" + shell->text("GUI/Version") + ": 0.1.0 (rr7)");
    EXPECT_TRUE(panel->enabledCalls.back());
    // A usable one shows its faction's picture and the world's properties.
    panel->getGameList().setSelectedItemID(4, true);
    const std::string picture = shell->world->getFactionManager().get("Concord").getImage();
    EXPECT_EQ(panel->getInfoImage().isVisible(), textureOf(picture) != nullptr);
    if (textureOf(picture) != nullptr) {
        EXPECT_EQ(panel->getInfoImage().getTexture(), textureOf(picture));
    }
    EXPECT_FALSE(panel->getInfoLabel().getCaption().toString().empty());
    EXPECT_TRUE(panel->enabledCalls.back());

    panel->setVisible(true, true);
    panel->getGameList().setSelectedItemID(1, true);
    shell->frames(20, 16);
    shell->screenshot("SaveLoadPanel");
    panel->setVisible(false, false);

    // Inside a folder the parent row comes first and is selected; the
    // parent of "X/Y/" is "X/".
    writeSave(root / "Campaign" / ("Inner" + ext), "Concord");
    EXPECT_FALSE(panel->enterDirectory(base + "Nowhere/"));
    EXPECT_EQ(panel->getCurrentDirectory(), base);
    ASSERT_TRUE(panel->enterDirectory(base + "Campaign/"));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{base, (root / "Campaign" / ("Inner" + ext)).string()}));
    EXPECT_EQ(leftCaption(0), "../");
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), 0);
    EXPECT_EQ(panel->getInfoImage().getTexture(), textureOf("Directory"));
    EXPECT_EQ(tarsune::client::gui::SaveLoadPanel::getParentDirectory("/a/X/Y/"), "/a/X/");
    // The base written without its slash is still the base.
    panel->setBaseDirectory(base + "Campaign");
    panel->refresh();
    EXPECT_EQ(panel->getGameList().getItemCount(), 1u);
}

// A name's line breaks and tabs are marks on its own line: the row of a save
// keeps its name over its faction line, a folder's row is one line.
TEST_F(SaveLoadPanelTest, ControlCharactersOfANameShowOnItsOwnLine) {
    const std::string ext = SavedGames::EXTENSION;
    const std::vector<std::string> stems = {"Two\nLines", "Tab\tbed\r", "Plain"};
    for (std::size_t i = 0; i < stems.size(); ++i) {
        writeSave(root / (stems[i] + ext), "Concord");
        setTime(root / (stems[i] + ext), int(10 * (i + 1)));
    }
    fs::create_directories(root / "Folder\nBelow");
    panel->refresh();
    ASSERT_EQ(panel->getGameList().getItemCount(), stems.size() + 1);
    const auto captionOf = [](unsigned int row) -> const orvek::video::Text& {
        return dynamic_cast<orvek::gui::ListItem&>(*panel->getGameList().getItem(row)).getLeftLabel()->getCaption();
    };
    EXPECT_EQ(captionOf(0).toString(), "Folder\nBelow/");
    EXPECT_EQ(captionOf(0).getLines().size(), 1u);
    for (unsigned int row = 1; row <= stems.size(); ++row) {
        const orvek::video::Text& caption = captionOf(row);
        const std::string stem = stems[row - 1];
        SCOPED_TRACE(stem);
        ASSERT_EQ(caption.getLines().size(), 2u) << "the name's line and the faction's";
        EXPECT_EQ(caption.getLine(0).toString().rfind(stem + " (", 0), 0u) << caption.toString();
        EXPECT_EQ(caption.getLine(1).toString().find(stem), std::string::npos);
    }
    panel->setVisible(true, true);
    panel->getGameList().setSelectedItemID(1, true);
    shell->frames(20, 16);
    shell->screenshot("SaveLoadPanelControlCharacters");
    panel->setVisible(false, false);
}

TEST_F(SaveLoadPanelTest, AnEmptyBaseSelectsNothing) {
    panel->refresh();
    EXPECT_TRUE(panel->getGameList().isEmpty());
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), -1);
    EXPECT_FALSE(panel->getInfoImage().isVisible());
    EXPECT_EQ(panel->getInfoLabel().getCaption().toString(), "");
    EXPECT_EQ(panel->enabledCalls, std::vector<bool>{false});
}

TEST_F(SaveLoadPanelTest, AFolderNotMadeYetListsTheParentRowAsAFolder) {
    // A new installation: neither the saved-games folder nor its
    // single-player folder exists when the dialog first opens.
    fs::remove_all(root);
    panel->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
    panel->refresh();
    EXPECT_EQ(rowNames(), std::vector<std::string>{SavedGames::getDirectory()});
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), 0);
    EXPECT_EQ(panel->getInfoLabel().getCaption().toString(), shell->text("GUI/Directory"));
    ASSERT_FALSE(panel->enabledCalls.empty());
    EXPECT_TRUE(panel->enabledCalls.back());
    EXPECT_FALSE(panel->enterDirectory(SavedGames::getDirectory()));
    EXPECT_EQ(panel->getCurrentDirectory(), SavedGames::getSinglePlayerDirectory());

    // Folder rows by their name, made or not; a saved game's row is none.
    fs::create_directories(root / "Made");
    struct Case {
        std::string name;
        bool folder;
    };
    for (const Case& c : {Case{SavedGames::getDirectory(), true}, Case{(root / "Made").string(), true},
                          Case{(root / "Gone/").string(), true}, Case{(root / "Day 3.TarsuneSave").string(), false},
                          Case{"", false}}) {
        EXPECT_EQ(tarsune::client::gui::SaveLoadPanel::isFolderRow(c.name), c.folder) << c.name;
    }
}

TEST_F(SaveLoadPanelTest, TimeTextIsLocal) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(tarsune::client::gui::SaveLoadPanel::formatTime(1384650238), "2013-Nov-17 01:03:58");
}

TEST_F(SaveLoadPanelTest, DeletesOnlyAfterItsOwnConfirmation) {
    const std::string ext = SavedGames::EXTENSION;
    writeSave(root / ("First" + ext), "Concord");
    writeSave(root / ("Second" + ext), "Concord");
    writeSave(root / ("Third" + ext), "Concord");
    setTime(root / ("First" + ext), 30);
    setTime(root / ("Second" + ext), 20);
    setTime(root / ("Third" + ext), 10);
    panel->refresh();
    ASSERT_EQ(panel->getGameList().getItemCount(), 3u);
    tarsune::client::gui::ConfirmationPanel& dialog = *shell->gui->getConfirmationPanel();
    std::string deleteTag = "Delete";
    std::string otherTag = "Overwrite";

    // A cancelled question deletes nothing, and a later answer is not taken.
    panel->promptDeleteConfirmation();
    EXPECT_EQ(dialog.getTag(), "Delete");
    dialog.sendMessage(MessageType::ACTIVATED, &deleteTag);
    dialog.sendMessage(MessageType::VALUE_CHANGED, &deleteTag);
    EXPECT_EQ(panel->getGameList().getItemCount(), 3u);
    EXPECT_TRUE(fs::exists(root / ("Third" + ext)));

    // Another tag's answer is not this panel's; the own one deletes the
    // selected row and selects the one that followed.
    panel->promptDeleteConfirmation();
    dialog.sendMessage(MessageType::VALUE_CHANGED, &otherTag);
    EXPECT_EQ(panel->getGameList().getItemCount(), 3u);
    dialog.sendMessage(MessageType::VALUE_CHANGED, &deleteTag);
    EXPECT_FALSE(fs::exists(root / ("Third" + ext)));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{(root / ("Second" + ext)).string(), (root / ("First" + ext)).string()}));
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), 0);

    // Deleting the last row leaves none selected.
    panel->getGameList().setSelectedItemID(1, true);
    panel->deleteSelectedSave();
    EXPECT_EQ(panel->getGameList().getItemCount(), 1u);
    EXPECT_EQ(panel->getGameList().getSelectedItemID(), -1);
    EXPECT_EQ(panel->enabledCalls.back(), false);

    // A file that vanished behind the panel's back: the list is rebuilt.
    panel->refresh();
    fs::remove(root / ("Second" + ext));
    panel->refreshInfo();
    EXPECT_TRUE(panel->getGameList().isEmpty());
}

TEST_F(SaveLoadPanelTest, LastSaveIsTheNewestSinglePlayerGame) {
    const std::string ext = SavedGames::EXTENSION;
    const fs::path single(SavedGames::getSinglePlayerDirectory());
    const fs::path multi(SavedGames::getMultiplayerDirectory());
    EXPECT_EQ(panel->getLastSave(), (std::pair<std::string, std::string>{}));
    writeSave(single / ("Usable" + ext), "Concord");
    writeSave(single / "Deeper" / ("Newer" + ext), "Concord");
    writeSave(multi / ("Newest" + ext), "Concord");
    setTime(single / ("Usable" + ext), 100);
    setTime(single / "Deeper" / ("Newer" + ext), 10);
    setTime(multi / ("Newest" + ext), 5);
    const auto last = panel->getLastSave();
    EXPECT_EQ(last.first, (single / ("Usable" + ext)).string());
    EXPECT_EQ(last.second.rfind("Usable (", 0), 0u) << last.second;
    EXPECT_NE(last.second.find("<br/><style color='Gray'/>" +
                               shell->world->getFactionManager().get("Concord").getDisplayName() + ", "),
              std::string::npos);

    // The newest is incompatible: nothing, though an older one would do.
    writeSave(single / ("Ancient<b" + ext), "Concord", "0.1.0");
    setTime(single / ("Ancient<b" + ext), 50);
    EXPECT_EQ(panel->getLastSave(), (std::pair<std::string, std::string>{}));
    fs::remove(single / ("Ancient<b" + ext));
    // A name's "<" cannot open markup in the description.
    writeSave(single / ("Mine<style" + ext), "Concord");
    setTime(single / ("Mine<style" + ext), 40);
    EXPECT_EQ(panel->getLastSave().second.find("<style" + std::string(" (")), std::string::npos);
    EXPECT_EQ(panel->getLastSave().second.find("Mine"), 0u);
}

// The clock was set back after the older slots were written: by their times
// they are newer than slot 1, which the rotation wrote last. Continue takes
// slot 1, and it counts as newer than every save its series outdates.
TEST_F(SaveLoadPanelTest, LastSaveFollowsTheRotationWhenTheClockWasSetBack) {
    const std::string ext = SavedGames::EXTENSION;
    const fs::path single(SavedGames::getSinglePlayerDirectory());
    const auto save = [&](const std::string& name, int secondsAgo) {
        writeSave(single / (name + ext), "Concord");
        setTime(single / (name + ext), secondsAgo);
    };
    save("Auto Save 1", 500);
    save("Auto Save 2", 10);
    save("Auto Save 3", 20);
    save("Before", 100);
    save("Quick Save 2", 300);
    save("Quick Save 3", 30);
    const auto last = panel->getLastSave();
    EXPECT_EQ(last.first, (single / ("Auto Save 1" + ext)).string());
    // The description gives the file's own time.
    struct stat own {};
    ASSERT_EQ(::stat((single / ("Auto Save 1" + ext)).c_str(), &own), 0);
    const std::string shown = tarsune::client::gui::SaveLoadPanel::formatTime(own.st_mtime);
    EXPECT_EQ(last.second.rfind("Auto Save 1 (" + shown + ")", 0), 0u) << last.second;

    // Without slot 1 the lowest slot is the newest; a save newer than every
    // slot by its time is taken before the series.
    fs::remove(single / ("Auto Save 1" + ext));
    EXPECT_EQ(panel->getLastSave().first, (single / ("Auto Save 2" + ext)).string());
    fs::remove(single / ("Auto Save 2" + ext));
    fs::remove(single / ("Auto Save 3" + ext));
    EXPECT_EQ(panel->getLastSave().first, (single / ("Quick Save 2" + ext)).string());
    save("After", 5);
    EXPECT_EQ(panel->getLastSave().first, (single / ("After" + ext)).string());
}

TEST_F(SaveLoadPanelTest, ANamedPipeAmongTheSavesIsLeftOutWithoutWaitingForAWriter) {
    // The newest entry of both folders a pipe that no writer ever opens:
    // the listing and the menu's hint at the newest save pass it by.
    const std::string ext = SavedGames::EXTENSION;
    const fs::path single(SavedGames::getSinglePlayerDirectory());
    writeSave(single / ("Usable" + ext), "Concord");
    setTime(single / ("Usable" + ext), 100);
    const fs::path pipe = single / ("Pipe" + ext);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    setTime(pipe, 1);
    EXPECT_EQ(panel->getLastSave().first, (single / ("Usable" + ext)).string());
    panel->setBaseDirectory(single.string());
    panel->setCurrentDirectory(single.string());
    panel->refresh();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{(single / ("Usable" + ext)).string()}));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(SaveLoadPanelTest, OnlyAPrefixOfASaveIsRead) {
    // A save whose content runs on far beyond its first records is listed
    // from its start alone.
    const std::string ext = SavedGames::EXTENSION;
    orvek::core::Packet packet;
    packet << static_cast<unsigned char>(Serializer::ObjectID::SAVE_GAME_HEADER);
    tarsune::core::Version::VERSION.serialize(packet);
    packet << std::string("Concord");
    packet << static_cast<unsigned char>(Serializer::ObjectID::WORLD_PARAMETERS);
    shell->world->getParameters().serialize(packet, Serializer::Pass::FULL);
    packet.getData().append(8u * 1024u * 1024u, 'x');
    orvek::core::Compressor().compressData(packet.getData(), (root / ("Long" + ext)).string(), -1);
    // A header cut off inside the prefix: left out with a warning.
    const std::string cut = packet.getData().substr(0, 6);
    orvek::core::Compressor().compressData(cut, (root / ("Cut" + ext)).string(), -1);
    panel->refresh();
    EXPECT_EQ(rowNames(), std::vector<std::string>{(root / ("Long" + ext)).string()});
}

} // namespace
