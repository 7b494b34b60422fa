// The save-game dialog over the real client GUI root: the rotating quick and
// automatic slots, targets that wait in order for their answers, the name
// dialog's checks and confirmation, and files written whole or not at all.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/Data.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using orvek::gui::MessageType;
using tarsune::client::gui::SaveGamePanel;
using tarsune::world::SavedGames;
using orvek::core::Vector;

// These tests take a save through its two halves: a request puts a target path on the panel's
// pending list, and saveGame, given the answer's bytes, writes the target at the front. Requests
// come from direct calls, from the dialogs' buttons or from the world's end-of-turn message.
// Shell, world and panel are shared by the whole suite, so SetUp clears the folder, the settings
// and the pending list, and TearDown hides the dialogs. Written saves are uncompressed and
// compared with header plus answer, while older slots are plain marker files.
class SaveGamePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        shell->video->getTextureManager()->rebuild();
        testsupport::WorldLoader loader(*shell->world);
        loader.load(tarsune::core::Data::DIRECTORY);
        // The content is loaded before this, because the faction is looked up by its name. The
        // player is created with 0 and setControllerID names the same 0, so the client's world has
        // a player with a faction when a save header is written.
        tarsune::world::Player* player = shell->world->getPlayerManager().create(*shell->world, 0, "Saver");
        player->setFaction(&shell->world->getFactionManager().get("Concord"));
        shell->world->setControllerID(0);
        // The world HUD's own save dialog would save automatically too: these
        // cases follow the one built here.
        hudPanel = shell->gui->getWorldScreen()->getHUD()->getSaveGamePanel();
        ASSERT_NE(hudPanel, nullptr);
        shell->world->removeReceiver(hudPanel);
        panel = new SaveGamePanel(*shell->gui);
        shell->gui->getMenuScreen()->addChild(panel);
        panel->center();
    }
    static void TearDownTestSuite() {
        // Only the shell is deleted. The panel was added to the shell's menu screen, so its
        // pointer is just cleared and must not be used after this.
        delete shell;
        shell = nullptr;
        panel = nullptr;
    }

    void SetUp() override {
        // Removes everything under the saved-games directory before each test, so no test can
        // build on the files of another.
        fs::remove_all(SavedGames::getDirectory());
        fs::create_directories(SavedGames::getSinglePlayerDirectory());
        panel->setCurrentDirectory(SavedGames::getSinglePlayerDirectory());
        // The parameters and the configuration outlive a test. The rotation test, for example,
        // ends on its multiplayer case, and without this reset the next test would save into the
        // multiplayer folder.
        shell->world->getParameters().setMultiplayer(false);
        shell->core->getConfigManager()->set("AutoSave", true);
        // Answers nobody waits for any more.
        while (!panel->getPendingSaveFiles().empty()) {
            // The loop relies on each answer taking one target off the list. A request left over
            // from an earlier test would otherwise receive the first answer of the next one and
            // shift all its targets by one.
            panel->saveGame(orvek::core::Packet());
        }
    }
    void TearDown() override {
        // The dialogs are shared too, and a test may end, or stop at a failed assertion, with one
        // of them still open.
        panel->getNewPanel()->setVisible(false, false);
        panel->setVisible(false, false);
        shell->gui->getConfirmationPanel()->setVisible(false, false);
    }

    static std::string slot(const std::string& directory, const std::string& prefix, int n) {
        // No separator is added, so the directory must end in a slash.
        return directory + prefix + std::to_string(n) + SavedGames::EXTENSION;
    }
    // Each slot file holds its own number, to follow it through a rotation.
    static void writeMarker(const std::string& path, const std::string& marker) {
        std::ofstream(path, std::ios::binary) << marker;
    }
    static std::string contents(const std::string& path) {
        // A file that cannot be opened reads as an empty string, just like an empty file. Callers
        // that need to tell the two apart check for existence first.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::string headerBytes() {
        // The header is serialized afresh at each comparison, not recorded at the time of the
        // save. The world must therefore not change between saveGame and this call, or the
        // expected bytes differ from the written ones.
        orvek::core::Packet header;
        shell->world->getSerializer().serializeSaveGameHeader(header);
        return header.getData();
    }
    static orvek::core::Packet answer(const std::string& bytes) { return orvek::core::Packet(bytes); }
    // Save data that the listing can describe: the world's parameters first.
    static std::string gameBytes() {
        orvek::core::Packet packet;
        // The record starts with its object ID, followed by the parameters in the full pass. No
        // save-game header is added here, because saveGame writes it in front of the answer.
        packet << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::WORLD_PARAMETERS);
        shell->world->getParameters().serialize(packet, tarsune::world::Serializer::Pass::FULL);
        return packet.getData();
    }
    // Sends the message straight to the button, without any pointer position. It works even if
    // another widget covers the button, so it proves nothing about the layout.
    static void activate(orvek::gui::Button* button) { button->sendMessage(MessageType::ACTIVATED, nullptr); }

    static Shell* shell;
    static SaveGamePanel* panel;
    static orvek::gui::Panel* hudPanel;
};

Shell* SaveGamePanelTest::shell = nullptr;
SaveGamePanel* SaveGamePanelTest::panel = nullptr;
orvek::gui::Panel* SaveGamePanelTest::hudPanel = nullptr;

TEST_F(SaveGamePanelTest, QuickAndAutomaticSavesRotateTheirSlots) {
    struct Case {
        std::string name;
        bool multiplayer;
        bool automatic;
        std::vector<int> before;
        // After the rotation: slot number -> the marker it holds.
        std::vector<std::pair<int, int>> after;
    };
    // Each slot moves up by exactly one and gaps are kept: 1 and 3 become 2 and 4, not 2 and 3.
    // With all five taken, the marker 5 drops out and slot 5 holds 4. Slot 1 is left out of the
    // after lists because it holds the new save, which is checked separately.
    const std::vector<Case> cases = {
        {"none", false, false, {}, {}},
        {"all five", false, false, {1, 2, 3, 4, 5}, {{2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"gaps move up", false, false, {1, 3}, {{2, 1}, {4, 3}}},
        {"automatic", false, true, {1, 2}, {{2, 1}, {3, 2}}},
        {"multiplayer", true, false, {1}, {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the save is requested, because the target folder follows this flag. SetUp
        // leaves the panel's current directory on the single-player folder, so the multiplayer
        // case also shows that a quick save does not go by the directory being viewed.
        shell->world->getParameters().setMultiplayer(c.multiplayer);
        const std::string directory =
            c.multiplayer ? SavedGames::getMultiplayerDirectory() : SavedGames::getSinglePlayerDirectory();
        const std::string prefix = c.automatic ? SaveGamePanel::AUTO_SAVE_PREFIX : SaveGamePanel::QUICK_SAVE_PREFIX;
        fs::remove_all(SavedGames::getDirectory());
        fs::create_directories(directory);
        for (int n : c.before) {
            writeMarker(slot(directory, prefix, n), std::to_string(n));
        }
        EXPECT_EQ(panel->getDefaultDirectory(), directory);
        // Looks at slots 1 to 5 only; other files are caught by the count at the end of the loop.
        const auto present = [&] {
            std::set<int> numbers;
            for (int n = 1; n <= 5; ++n) {
                if (fs::exists(slot(directory, prefix, n))) {
                    numbers.insert(n);
                }
            }
            return numbers;
        };
        if (c.automatic) {
            panel->autoSave();
        } else {
            panel->quickSave();
        }
        // Until the answer is written, every slot stays as it was.
        EXPECT_EQ(present(), std::set<int>(c.before.begin(), c.before.end()));
        for (int n : c.before) {
            EXPECT_EQ(contents(slot(directory, prefix, n)), std::to_string(n)) << n;
        }
        ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
        EXPECT_EQ(panel->getPendingSaveFiles().front(), slot(directory, prefix, 1));
        ASSERT_TRUE(panel->saveGame(answer("world")));
        EXPECT_EQ(panel->getSaveFile(), slot(directory, prefix, 1));
        // The file holds the header and the answer compressed together, so it is uncompressed
        // before the comparison.
        EXPECT_EQ(orvek::core::Compressor().uncompressFile(slot(directory, prefix, 1)), headerBytes() + "world");
        std::set<int> expected = {1};
        for (const auto& [number, marker] : c.after) {
            expected.insert(number);
            EXPECT_EQ(contents(slot(directory, prefix, number)), std::to_string(marker)) << number;
        }
        EXPECT_EQ(present(), expected);
        // Nothing is left beside the slots.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(directory)) {
            static_cast<void>(entry);
            ++files;
        }
        // Counts all entries of the folder, so a leftover temporary file or a slot 6 fails here
        // although present() would not see it.
        EXPECT_EQ(files, expected.size());
    }
}

TEST_F(SaveGamePanelTest, TheEndOfATurnSavesAutomaticallyUnlessSwitchedOff) {
    const std::string first = slot(SavedGames::getSinglePlayerDirectory(), SaveGamePanel::AUTO_SAVE_PREFIX, 1);
    // The marker makes a rotation visible: while saving is switched off it must stay in slot 1,
    // and after the written save it must be found in slot 2.
    writeMarker(first, "old");
    shell->core->getConfigManager()->set("AutoSave", false);
    shell->world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_TRUE(panel->getPendingSaveFiles().empty());
    EXPECT_EQ(contents(first), "old");

    shell->core->getConfigManager()->set("AutoSave", true);
    shell->world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(panel->getPendingSaveFiles().front(), first);
    ASSERT_TRUE(panel->saveGame(answer("turn")));
    EXPECT_EQ(contents(slot(SavedGames::getSinglePlayerDirectory(), SaveGamePanel::AUTO_SAVE_PREFIX, 2)), "old");
}

// A game that ends between the request and the answer, or a save that
// cannot be written, leaves every rotating save there was; the slots move up
// only with a new save written whole.
TEST_F(SaveGamePanelTest, AnAutomaticSaveThatIsNotWrittenLeavesEverySaveThereWas) {
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    const std::string prefix = SaveGamePanel::AUTO_SAVE_PREFIX;
    const auto markers = [&] {
        std::vector<std::string> held;
        for (int n = 1; n <= 5; ++n) {
            // An absent slot gives a dash, since contents() alone would return an empty string for
            // it.
            held.push_back(fs::exists(slot(directory, prefix, n)) ? contents(slot(directory, prefix, n)) : "-");
        }
        return held;
    };
    for (int n = 1; n <= 5; ++n) {
        writeMarker(slot(directory, prefix, n), std::to_string(n));
    }
    const std::vector<std::string> all = {"1", "2", "3", "4", "5"};

    // The request alone moves nothing: a crash or a lost server now costs
    // no save.
    panel->autoSave();
    EXPECT_EQ(markers(), all);
    // Sent through the world, as the panel hears it in the game: the waiting request is dropped,
    // and no slot has moved because nothing was written.
    shell->world->sendMessage(tarsune::world::WorldMessage::WORLD_DESTROYED, nullptr);
    EXPECT_TRUE(panel->getPendingSaveFiles().empty());
    EXPECT_EQ(markers(), all);

    // A write that fails halfway (the file-size limit, which holds for every
    // user): the slots as they were.
    std::string big(256 * 1024, '\0');
    // The fixed seed gives the same bytes in every run. Random bytes hardly shrink, so the
    // compressed data stays near 256 KiB, about four times the limit of 64 KiB set below.
    std::mt19937 random(8);
    for (char& c : big) {
        c = static_cast<char>(random());
    }
    panel->autoSave();
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Passing the file-size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write return an error instead, and that error is what the panel has to handle.
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the signal handler are restored,
    // because both apply to the whole process and would affect every later file write.
    const bool written = panel->saveGame(answer(big));
    setrlimit(RLIMIT_FSIZE, &original);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(markers(), all);

    // Written: the new save first, the fifth let go.
    panel->autoSave();
    ASSERT_TRUE(panel->saveGame(answer("new")));
    // The first element is skipped below, as slot 1 now holds a compressed save and no marker. The
    // other four must read 1 to 4, which means each old save moved up one and the marker 5 is
    // gone.
    const std::vector<std::string> moved = markers();
    EXPECT_EQ(std::vector<std::string>(moved.begin() + 1, moved.end()),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(orvek::core::Compressor().uncompressFile(slot(directory, prefix, 1)), headerBytes() + "new");
}

TEST_F(SaveGamePanelTest, EveryDialogFollowingTheWorldSavesOnceAndAGoneOneNoMore) {
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    auto slots = [&] {
        std::set<int> present;
        for (int n = 1; n <= 5; ++n) {
            if (fs::exists(slot(directory, SaveGamePanel::AUTO_SAVE_PREFIX, n))) {
                present.insert(n);
            }
        }
        return present;
    };
    writeMarker(slot(directory, SaveGamePanel::AUTO_SAVE_PREFIX, 1), "old");
    {
        // A second dialog, destroyed before the turn ends: the world must not
        // call it (AddressSanitizer sees a call into a freed dialog) and only
        // the remaining one asks for a save.
        auto second = std::make_unique<SaveGamePanel>(*shell->gui);
    }
    shell->world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
    ASSERT_TRUE(panel->saveGame(answer("one")));
    // One save means one rotation: the new file in slot 1 and the old marker in slot 2. A second
    // rotation would also fill slot 3.
    EXPECT_EQ(slots(), (std::set<int>{1, 2}));

    // The world HUD's dialog following again: each of the two saves.
    shell->world->addReceiver(hudPanel);
    shell->world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    // Detached again before the world is reported destroyed, so that this dialog keeps its request
    // while the following one loses its own.
    shell->world->removeReceiver(hudPanel);
    // The fixture holds the HUD's dialog as a plain panel, and the cast gives access to its
    // pending list.
    auto* hudSave = dynamic_cast<SaveGamePanel*>(hudPanel);
    ASSERT_NE(hudSave, nullptr);
    EXPECT_EQ(panel->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(hudSave->getPendingSaveFiles().size(), 1u);

    // A destroyed world drops the requests still waiting: the answers of the
    // next game go to its own targets.
    shell->world->sendMessage(tarsune::world::WorldMessage::WORLD_DESTROYED, nullptr);
    EXPECT_TRUE(panel->getPendingSaveFiles().empty());
    EXPECT_FALSE(panel->saveGame(answer("late")));
    EXPECT_EQ(hudSave->getPendingSaveFiles().size(), 1u) << "not following the world, it heard nothing";
    // SetUp empties only the fixture's own panel, so the request of the HUD's dialog has to be
    // answered here.
    hudSave->saveGame(answer("drained"));
}

TEST_F(SaveGamePanelTest, AnswersFillTheirTargetsInOrder) {
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    // The chosen path is fixed when requestSave is called. The automatic and the quick save that
    // follow add targets of their own behind it and do not change it.
    panel->setSaveFile(directory + "Chosen" + SavedGames::EXTENSION);
    panel->requestSave();
    panel->autoSave();
    panel->quickSave();
    // The first answer contains a zero byte, so its length is given: 5 + 1 + 3 = 9. Without it the
    // string would end after "first", and a save cut at a zero byte would go unnoticed.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {directory + "Chosen" + SavedGames::EXTENSION, std::string("first\0one", 9)},
        {slot(directory, SaveGamePanel::AUTO_SAVE_PREFIX, 1), "second"},
        {slot(directory, SaveGamePanel::QUICK_SAVE_PREFIX, 1), "third"},
    };
    for (const auto& [path, bytes] : expected) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(panel->saveGame(answer(bytes)));
        // After each answer the save file is the path just written, not the one requested last.
        EXPECT_EQ(panel->getSaveFile(), path);
        // The server's bytes unchanged behind the header.
        EXPECT_EQ(orvek::core::Compressor().uncompressFile(path), headerBytes() + bytes);
    }
    // One answer more than requests is an error.
    EXPECT_FALSE(panel->saveGame(answer("stray")));
}

TEST_F(SaveGamePanelTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = SavedGames::getSinglePlayerDirectory() + "Kept" + SavedGames::EXTENSION;
    panel->setSaveFile(path);
    panel->requestSave();
    ASSERT_TRUE(panel->saveGame(answer("old game")));
    // The compressed bytes as they are on disk, to be compared one for one after the failed write.
    const std::string before = contents(path);

    // Random bytes do not compress: the write runs into the file-size limit,
    // which holds for every user.
    std::string big(256 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : big) {
        c = static_cast<char>(random());
    }
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The save file is still the same path, so this request aims at the game already written. The
    // failed write must leave that file whole, which rules out truncating it first.
    panel->requestSave();
    const bool written = panel->saveGame(answer(big));
    setrlimit(RLIMIT_FSIZE, &original);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(path), before);

    // A target that cannot be opened fails the same way.
    panel->setSaveFile(SavedGames::getSinglePlayerDirectory() + "No/Such/Folder" + SavedGames::EXTENSION);
    // The parent folders do not exist and saveGame does not create them, so it returns false.
    panel->requestSave();
    EXPECT_FALSE(panel->saveGame(answer("x")));
}

TEST_F(SaveGamePanelTest, TheNameDialogChecksTheNameAndAsksBeforeOverwriting) {
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    SaveGamePanel::NewPanel& dialog = *panel->getNewPanel();
    panel->setVisible(true, true);
    EXPECT_EQ(panel->getTitle()->getCaption().toString(), shell->text("GUI/SaveGame") + ": SinglePlayer/");
    activate(panel->getNewButton());
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getNameTextBox()->getCaption(), "");

    struct Case {
        std::string name;
        bool accepted;
    };
    // Pasted text skips the box's own pattern; the dialog checks it again.
    const std::vector<Case> cases = {
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {"x:y", false}, {"Day 12", true}, {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted name closes both dialogs, so each case opens them again. For a refused name
        // both must stay open, to let the player correct it.
        panel->setVisible(true, false);
        dialog.setVisible(true, false);
        dialog.getNameTextBox()->setCaption(orvek::video::Text::fromPlainText(c.name));
        activate(dialog.getSaveButton());
        if (c.accepted) {
            ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
            EXPECT_EQ(panel->getPendingSaveFiles().front(), directory + c.name + SavedGames::EXTENSION);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FALSE(panel->isVisible());
            // The file written for "Day 12" is also what the overwrite question further down
            // depends on: without it that name would be saved without asking.
            ASSERT_TRUE(panel->saveGame(answer(gameBytes())));
        } else {
            EXPECT_TRUE(panel->getPendingSaveFiles().empty());
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(panel->isVisible());
        }
    }
    // This is where "../x" would have ended up, one level above the single-player folder.
    EXPECT_FALSE(fs::exists(SavedGames::getDirectory() + "x" + SavedGames::EXTENSION));

    // An existing name asks first; Cancel keeps the name dialog with its text.
    tarsune::client::gui::ConfirmationPanel& confirmation = *shell->gui->getConfirmationPanel();
    panel->setVisible(true, true);
    dialog.setVisible(true, true);
    dialog.getNameTextBox()->setCaption(orvek::video::Text::fromPlainText("Day 12"));
    activate(dialog.getSaveButton());
    ASSERT_TRUE(confirmation.isVisible());
    // The confirmation dialog is shared with other questions, such as the one before deleting a
    // save. The tag tells whose answer it is.
    EXPECT_EQ(confirmation.getTag(), "Overwrite");
    shell->frames(20);
    shell->screenshot("SaveGamePanelOverwrite");
    activate(confirmation.getCancelButton());
    EXPECT_TRUE(panel->getPendingSaveFiles().empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getNameTextBox()->getCaption(), "Day 12");
    shell->frames(20);
    shell->screenshot("SaveGamePanelName");

    // OK sends the request and closes both; an automatic save while the
    // question is open does not redirect it.
    activate(dialog.getSaveButton());
    panel->autoSave();
    confirmation.getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr);
    // The automatic save was requested while the question was open, so its slot is at the front.
    // The named game joins the list only on OK and is therefore at the back, with the path it was
    // asked about.
    ASSERT_EQ(panel->getPendingSaveFiles().size(), 2u);
    EXPECT_EQ(panel->getPendingSaveFiles().back(), directory + "Day 12" + SavedGames::EXTENSION);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(panel->isVisible());
}

// The name dialog's widgets lie apart inside its frame, and a click on the
// middle of its Save button reaches the button: a dialog too small for the
// skin wrapped its button bar over the name box.
TEST_F(SaveGamePanelTest, TheNameDialogsButtonsTakeTheirClicks) {
    SaveGamePanel::NewPanel& dialog = *panel->getNewPanel();
    panel->setVisible(true, true);
    activate(panel->getNewButton());
    ASSERT_TRUE(dialog.isVisible());
    // Frames run before any position is read, so that the dialog has been laid out at its shown
    // size.
    shell->frames(40);
    // Compares corners relative to the outer widget's own corner. Touching an edge still counts as
    // inside.
    const auto inside = [](orvek::gui::Component& inner, orvek::gui::Component& outer) {
        const Vector a = inner.getAbsolutePosition() - outer.getAbsolutePosition();
        const Vector b = a + inner.getDimension();
        return a.getX() >= 0.0f && a.getY() >= 0.0f && b.getX() <= outer.getDimension().getX() &&
               b.getY() <= outer.getDimension().getY();
    };
    orvek::gui::Component& box = *dialog.getNameTextBox();
    // The casts give both pointers one type, which the braced list in a range-for needs.
    for (orvek::gui::Component* button : {static_cast<orvek::gui::Component*>(dialog.getSaveButton()),
                                          static_cast<orvek::gui::Component*>(dialog.getCancelButton())}) {
        EXPECT_TRUE(inside(*button, dialog));
        // Y grows downwards, so a button's top must not lie above the lower edge of the name box.
        EXPECT_GE(button->getAbsolutePosition().getY(), box.getAbsolutePosition().getY() + box.getDimension().getY());
    }
    EXPECT_TRUE(inside(box, dialog));
    // The name box takes the width of the save dialog's content, not only
    // that of its own title.
    EXPECT_EQ(dialog.getDimension().getX(), panel->getContent().getDimension().getX());
    EXPECT_EQ(box.getDimension().getX(), dialog.getContent().getDimension().getX());
    const auto title = static_cast<float>(dialog.getTitle()->getCaption().getMaxLineWidth(dialog.getVideo()));
    // For a title 100 wide the box must be wider than 150. A box sized to the title alone would
    // fail.
    EXPECT_GT(box.getDimension().getX(), title * 1.5f);
    // Both buttons stand in one row, Save on the left.
    EXPECT_EQ(dialog.getSaveButton()->getAbsolutePosition().getY(),
              dialog.getCancelButton()->getAbsolutePosition().getY());
    EXPECT_LT(dialog.getSaveButton()->getAbsolutePosition().getX(),
              dialog.getCancelButton()->getAbsolutePosition().getX());
    dialog.getNameTextBox()->setCaption(orvek::video::Text::fromPlainText("Clicked"));
    const Vector middle =
        dialog.getSaveButton()->getAbsolutePosition() + dialog.getSaveButton()->getDimension() * 0.5f;
    // Unlike activate(), this click goes through the scripted pointer and the GUI's own search for
    // the widget under it. A widget lying over the middle of the button would take the click, and
    // no request would appear.
    shell->script.frame().move(static_cast<int>(middle.getX()), static_cast<int>(middle.getY()));
    shell->script.frame().press(0);
    shell->script.frame().release(0);
    shell->frames(3);
    ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
    EXPECT_EQ(panel->getPendingSaveFiles().front(),
              SavedGames::getSinglePlayerDirectory() + "Clicked" + SavedGames::EXTENSION);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(panel->saveGame(answer(gameBytes())));
}

TEST_F(SaveGamePanelTest, OverwriteEntersAFolderAndAsksForAGame) {
    const std::string directory = SavedGames::getSinglePlayerDirectory();
    fs::create_directories(directory + "Campaign");
    panel->setSaveFile(directory + "Old" + SavedGames::EXTENSION);
    panel->requestSave();
    // The list is read from the files, so this save needs content that can be described, or it
    // would have no row to select below.
    ASSERT_TRUE(panel->saveGame(answer(gameBytes())));
    panel->setVisible(true, true);

    // Folder rows are named by their path with a closing slash; the name must match the row
    // exactly to select it.
    panel->getGameList().setSelectedItem(directory + "Campaign/", true);
    // One button serves both kinds of row: it enters a folder and overwrites a game. Its caption
    // follows the selection, and deleting is switched off for folders.
    EXPECT_EQ(panel->getOverwriteButton()->getCaption().toString(), shell->text("GUI/Enter"));
    EXPECT_FALSE(panel->getDeleteButton()->isEnabled());
    panel->getGameList().sendMessage(MessageType::DOUBLE_PRESSED, nullptr);
    EXPECT_EQ(panel->getCurrentDirectory(), directory + "Campaign/");
    // Entering a folder changes nothing on disk, so no question is asked.
    EXPECT_FALSE(shell->gui->getConfirmationPanel()->isVisible());

    panel->enterDirectory(directory);
    panel->getGameList().setSelectedItem(directory + "Old" + SavedGames::EXTENSION, true);
    EXPECT_EQ(panel->getOverwriteButton()->getCaption().toString(), shell->text("GUI/Overwrite"));
    EXPECT_TRUE(panel->getDeleteButton()->isEnabled());
    shell->frames(20);
    shell->screenshot("SaveGamePanel");
    activate(panel->getOverwriteButton());
    tarsune::client::gui::ConfirmationPanel& confirmation = *shell->gui->getConfirmationPanel();
    ASSERT_TRUE(confirmation.isVisible());
    confirmation.getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr);
    ASSERT_EQ(panel->getPendingSaveFiles().size(), 1u);
    // The request is made only after OK and aims at the selected row's own path, so the answer
    // replaces that game.
    EXPECT_EQ(panel->getPendingSaveFiles().front(), directory + "Old" + SavedGames::EXTENSION);
}

} // namespace
