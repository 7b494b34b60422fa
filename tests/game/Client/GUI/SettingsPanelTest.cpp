// The settings dialog over the real client GUI root: pages that load from
// and write to the settings table, the mixer's gains, the port box's checks,
// the restart notice, and what OK writes and sends.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Registry.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Display.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/Overlay/Grid.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Core/Command.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/PeerTesting.h"
#include "tests/support/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using orvek::gui::MessageType;
using tarsune::client::gui::SettingsPanel;

// The key under CURRENT_USER whose "Language" value is read back after each OK press to see which
// language code was written.
const std::string REGISTRY_KEY = "Software\\Brellin Games\\Tarsune";

// One shell, one menu and one panel serve the whole suite, so the settings table, the chosen
// category and the display keep their state from test to test. A test has to set the keys it
// depends on itself and undo what would disturb the others.
class SettingsPanelTest : public ::testing::Test {
protected:
    // The shell must be created before anything is taken from its GUI root. The menu handed to the
    // panel's constructor is the one the tests expect to reappear once OK has closed the dialog.
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        menu = shell->gui->getMenuScreen()->getHUD()->getMenuPanel();
        panel = new SettingsPanel(*shell->gui, menu);
        shell->gui->getMenuScreen()->addChild(panel);
        panel->center();
    }
    // Only the shell is deleted. The panel was added as a child of the shell's menu screen, so its
    // pointer is just cleared.
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
        panel = nullptr;
    }
    void SetUp() override { open(); }
    // The restart flag lives on the shared panel. A test that ends with it set, as the written
    // language check does, would otherwise make the next test's OK raise a notice.
    void TearDown() override {
        shell->gui->getMessagePanel()->setVisible(false, false);
        panel->setVisible(false, false);
        panel->setRestartRequired(false);
    }

    // Hiding the panel first makes the last call a real change from hidden to shown even when it
    // is already open, so a second open() within a test loads the pages from the table again.
    // Hiding the menu lets a later check that it is visible prove that OK brought it back.
    static void open() {
        menu->setVisible(false, false);
        panel->setVisible(false, false);
        panel->setVisible(true, true);
    }
    // Presses OK by sending the button its message directly, with no mouse input and no frame in
    // between. The tests check the results straight after the call.
    static void ok() { panel->getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr); }
    static orvek::core::ConfigManager& settings() { return *shell->core->getConfigManager(); }
    static std::string noticeText() {
        return shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString();
    }
    static void choose(SettingsPanel::DropList* row, int id) { row->getDropList()->setSelectedItemID(id, true); }

    // Fills in the suite's shell, so a test passes only the socket and the command whose payload
    // it wants.
    static std::string nextPayload(boost::asio::ip::tcp::socket& peer, unsigned short command) {
        return peertesting::nextPayload(*shell, peer, command);
    }

    // Static because googletest builds a new fixture object for each test, while SetUpTestSuite
    // runs once, without an object, and its results must outlive every test.
    static Shell* shell;
    static SettingsPanel* panel;
    static orvek::gui::Panel* menu;
};

Shell* SettingsPanelTest::shell = nullptr;
SettingsPanel* SettingsPanelTest::panel = nullptr;
orvek::gui::Panel* SettingsPanelTest::menu = nullptr;

TEST_F(SettingsPanelTest, CategoriesShowOnePageAtATime) {
    const std::vector<std::pair<std::string, orvek::gui::Component*>> pages = {
        {"General", panel->getGeneralSettings()}, {"Automation", panel->getAutomationSettings()},
        {"Video", panel->getVideoSettings()},     {"Audio", panel->getAudioSettings()},
        {"Network", panel->getNetworkSettings()}, {"Language", panel->getLanguageSettings()},
    };
    // No other test selects a category, so this is the page the panel starts on.
    EXPECT_TRUE(panel->getGeneralSettings()->isVisible());
    for (const auto& [category, shown] : pages) {
        SCOPED_TRACE(category);
        panel->getCategoryList()->setSelectedItem(category, true);
        for (const auto& [other, page] : pages) {
            // Compares pointers: of the six pages only the one paired with the selected category
            // may be visible, which gives 36 checks over both loops.
            EXPECT_EQ(page->isVisible(), page == shown) << other;
        }
    }
    // The choice stays for the next opening.
    open();
    // Language was the last category selected by the loop, so it is the page that must survive the
    // reopening.
    EXPECT_TRUE(panel->getLanguageSettings()->isVisible());
    // Back to the starting page, for the picture and for the tests that share this panel.
    panel->getCategoryList()->setSelectedItem("General", true);
    shell->frames(20);
    shell->screenshot("SettingsPanel");
}

TEST_F(SettingsPanelTest, PagesLoadFromTheTableAndWriteEachChange) {
    SettingsPanel::GeneralSettings& general = *panel->getGeneralSettings();
    // Changed elsewhere while closed: the opening shows the table.
    settings().set("ShowGrid", false);
    // Written straight to the table, not through the slider, so the slider can show 0.25 only if
    // opening the dialog reads the table.
    settings().set("MouseScrollSpeed", 0.25f);
    open();
    EXPECT_FALSE(general.getCheckBox("ShowGrid")->getCheckBox()->isChecked());
    EXPECT_FLOAT_EQ(general.getSlider("MouseScrollSpeed")->getSlider()->getPercentage(), 0.25f);

    general.getCheckBox("ShowGrid")->getCheckBox()->setChecked(true, true);
    EXPECT_EQ(settings().get("ShowGrid"), "1");
    general.getSlider("KeyboardScrollSpeed")->getSlider()->setPercentage(0.37f, true);
    EXPECT_FLOAT_EQ(settings().getFloat("KeyboardScrollSpeed"), 0.37f);

    // Even tips are marked as shown and odd ones not: 13 on and 12 off. The reset has to clear the
    // first group and leave the second at "0".
    for (unsigned int tip = 0; tip < 25; ++tip) {
        settings().set("Tip" + std::to_string(tip) + "Shown", tip % 2 == 0);
    }
    general.getResetTipsButton()->sendMessage(MessageType::ACTIVATED, nullptr);
    for (unsigned int tip = 0; tip < 25; ++tip) {
        EXPECT_EQ(settings().get("Tip" + std::to_string(tip) + "Shown"), "0") << tip;
    }

    SettingsPanel::CheckBox* roads = panel->getAutomationSettings()->getCheckBox("FormersBuildRoads");
    // Off, then on again, so that both stored values are seen whatever state the box was in
    // before.
    roads->getCheckBox()->setChecked(false, true);
    EXPECT_EQ(settings().get("FormersBuildRoads"), "0");
    roads->getCheckBox()->setChecked(true, true);
    EXPECT_EQ(settings().get("FormersBuildRoads"), "1");
}

TEST_F(SettingsPanelTest, TheGridBoxShowsOrHidesTheMapGridAtOnceButOpeningDoesNot) {
    tarsune::client::scene::WorldScene* scene = shell->gui->getWorldScreen()->getScene();
    ASSERT_NE(scene, nullptr);
    const tarsune::client::scene::overlay::Grid& grid = scene->getOverlayView().getGrid();
    orvek::gui::CheckBox& box = *panel->getGeneralSettings()->getCheckBox("ShowGrid")->getCheckBox();
    // Ends on false on purpose: the grid is then hidden and the table holds false, which the last
    // part of the test builds on.
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown);
        box.setChecked(shown, true);
        EXPECT_EQ(grid.isVisible(), shown);
        EXPECT_EQ(settings().getBool("ShowGrid"), shown);
    }
    // The opening loads the box from the table and leaves the grid alone.
    settings().set("ShowGrid", true);
    open();
    EXPECT_TRUE(box.isChecked());
    // The table and the box now say true while the grid is still hidden from the loop's last pass.
    // Loading a box therefore must not take the same path as a player's click.
    EXPECT_FALSE(grid.isVisible());
}

TEST_F(SettingsPanelTest, VolumeSlidersSetTheMixerAtOnceButOpeningDoesNot) {
    orvek::audio::Mixer& mixer = *shell->audio->getMixer();
    SettingsPanel::AudioSettings& audio = *panel->getAudioSettings();
    // Runs over the panel's own table of setting keys and mixer groups, so an entry added there is
    // tested here without further work.
    for (const auto& [key, group] : SettingsPanel::AudioSettings::VOLUMES) {
        SCOPED_TRACE(key);
        audio.getSlider(key)->getSlider()->setPercentage(0.37f, true);
        EXPECT_FLOAT_EQ(settings().getFloat(key), 0.37f);
        EXPECT_FLOAT_EQ(mixer.getVolume(group), 0.37f);
    }
    settings().set("MusicVolume", 0.9f);
    open();
    EXPECT_FLOAT_EQ(audio.getSlider("MusicVolume")->getSlider()->getPercentage(), 0.9f);
    // The mixer still has the 0.37 set in the loop, although the table and the slider have moved
    // on to 0.9.
    EXPECT_FLOAT_EQ(mixer.getVolume("Music"), 0.37f);
}

// An arrow's click steps a volume by 5 %, a change a player hears.
TEST_F(SettingsPanelTest, AVolumeArrowStepsFivePercent) {
    SettingsPanel::AudioSettings& audio = *panel->getAudioSettings();
    for (const auto& [key, group] : SettingsPanel::AudioSettings::VOLUMES) {
        SCOPED_TRACE(key);
        orvek::gui::PercentageSlider& slider = *audio.getSlider(key)->getSlider();
        slider.setPercentage(0.5f, true);
        slider.getForwardButton()->sendMessage(MessageType::ACTIVATED, nullptr);
        EXPECT_FLOAT_EQ(settings().getFloat(key), 0.55f);
        // Two steps back from 0.55 pass the starting value of 0.5 and end at 0.45, so the back
        // arrow is shown to lower the volume and not merely to undo the forward click.
        slider.getBackButton()->sendMessage(MessageType::ACTIVATED, nullptr);
        slider.getBackButton()->sendMessage(MessageType::ACTIVATED, nullptr);
        EXPECT_FLOAT_EQ(settings().getFloat(key), 0.45f);
    }
}

TEST_F(SettingsPanelTest, ThePortBoxStoresOnlyPorts) {
    orvek::gui::TextBox& box = *panel->getNetworkSettings()->getServerPort()->getTextBox();
    settings().set("ServerPort", "6000");
    open();
    EXPECT_EQ(box.getCaption(), "6000");
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Pasted text skips the box's pattern.
    const std::vector<Case> cases = {
        {"8080", "8080"}, {"70000", "8080"}, {"65535", "65535"}, {"65536", "65535"}, {"12a", "65535"}, {"", ""},
    };
    // The order of the cases matters, since a refused entry expects the value stored by an earlier
    // one. "70000" leaves "8080" in place, while "65536" and "12a" leave "65535". An empty text is
    // accepted and stored as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.setCaption(orvek::video::Text::fromPlainText(c.typed));
        // The message is sent by hand after the caption is set, to make the panel check and store
        // the new text.
        box.sendMessage(MessageType::VALUE_CHANGED, nullptr);
        EXPECT_EQ(settings().get("ServerPort"), c.stored);
        // A refused text must also vanish from the box, which goes back to showing the stored
        // port.
        EXPECT_EQ(box.getCaption(), c.stored);
    }
}

TEST_F(SettingsPanelTest, OKWritesTheFileAndTheLanguageAndAnnouncesARestart) {
    orvek::core::Registry::create(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY);
    const fs::path file = shell->home->string() + "/Tarsune.xml";
    struct Case {
        std::string language;
        std::string stored;
    };
    // The first two names are written as short codes. A name without a code, here "Klingon", goes
    // to the registry unchanged.
    for (const Case& c : std::vector<Case>{{"English", "EN"}, {"German", "DE"}, {"Klingon", "Klingon"}}) {
        SCOPED_TRACE(c.language);
        // Removed on each pass, so the file found afterwards can only come from this pass's OK.
        fs::remove(file);
        // Set in the table and not chosen in the list, so the restart flag stays off and no notice
        // is expected below.
        settings().set("WrittenLanguage", c.language);
        open();
        ok();
        EXPECT_EQ(orvek::core::Registry::get(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY, "Language"),
                  c.stored);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible());
    }
    settings().set("WrittenLanguage", "English");

    // A change needing a restart, undone again, still announces it once.
    SettingsPanel::VideoSettings& video = *panel->getVideoSettings();
    open();
    choose(video.getFontStyle(), 2);
    EXPECT_EQ(settings().get("FontStyle"), "2");
    choose(video.getFontStyle(), 0);
    ok();
    ASSERT_TRUE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_EQ(noticeText(), shell->text("Messages/RestartRequired"));
    // The menu waits behind the notice and comes back only when the notice's own OK is pressed.
    EXPECT_FALSE(menu->isVisible());
    shell->gui->getMessagePanel()->getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // A second round without any change shows that the announcement used up the restart flag.
    open();
    ok();
    EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible());

    // Shadow quality applies at once and needs no restart; a spoken language
    // neither, a written one does.
    open();
    choose(video.getShadowQuality(), 2);
    EXPECT_EQ(settings().get("ShadowQuality"), "2");
    EXPECT_FALSE(panel->isRestartRequired());
    SettingsPanel::LanguageSettings& language = *panel->getLanguageSettings();
    language.getSpokenLanguage()->getDropList()->setSelectedItem("English", true);
    EXPECT_FALSE(panel->isRestartRequired());
    language.getWrittenLanguage()->getDropList()->setSelectedItem("German", true);
    EXPECT_EQ(settings().get("WrittenLanguage"), "German");
    EXPECT_TRUE(panel->isRestartRequired());
    // Puts the table back for the tests that follow. The restart flag is still set here and is
    // cleared by TearDown.
    settings().set("WrittenLanguage", "English");
}

TEST_F(SettingsPanelTest, InAGameTheNoticeLeavesTheWorldScreenReadingTheNetwork) {
    tarsune::client::gui::world::WorldScreen& worldScreen = *shell->gui->getWorldScreen();
    // Sets up the state of a running game: the world screen is visible and is the GUI's
    // communicator.
    worldScreen.setVisible(true, false);
    shell->gui->setCommunicator(&worldScreen);
    // The flag is set directly, so the test needs no particular setting that calls for a restart.
    panel->setRestartRequired(true);
    ok();
    ASSERT_TRUE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_FALSE(menu->isVisible());
    shell->gui->getMessagePanel()->getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Neither showing the notice nor closing it may replace the communicator, or the world screen
    // would stop getting the network's messages during a game.
    EXPECT_EQ(shell->gui->getCommunicator(), &worldScreen);
    worldScreen.setVisible(false, false);
    shell->gui->setCommunicator(nullptr);
}

TEST_F(SettingsPanelTest, AFailedWriteIsShownAndTheDialogStillCloses) {
    // The settings file's place is taken by a folder.
    const fs::path file = shell->home->string() + "/Tarsune.xml";
    // An earlier OK may have left a real file here, and a folder of the same name cannot be
    // created over it.
    fs::remove(file);
    // The inner folder keeps "Tarsune.xml" from being empty, so it can neither be opened as a file
    // for writing nor be dropped by a plain remove.
    fs::create_directories(file / "taken");
    ok();
    // Cleared before the checks, because a failing ASSERT leaves the test at once and the folder
    // would then block saving in later tests.
    fs::remove_all(file);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_EQ(noticeText(), shell->text("Messages/SettingsNotSaved"));
}

TEST_F(SettingsPanelTest, OKInAGameSendsTheDisabledFormerOrders) {
    orvek::network::tcp::Client& client = shell->network->getTCPClient();
    tarsune::world::World& world = *shell->world;

    // A flag that is on means the order is allowed, so with all of them on the list of disabled
    // orders starts empty.
    for (const auto& former : SettingsPanel::FORMER_ORDERS) {
        settings().set(former.key, true);
    }
    // No controlled player: nothing goes out (and nothing could).
    panel->sendServerSideSettings();

    peertesting::Peer server(*shell);
    ASSERT_TRUE(server.connected);
    boost::asio::ip::tcp::socket& peer = server.socket;
    // Connected, but still no controlled player: nothing. Had it sent, the
    // first frame read below would be the empty list of this moment.
    panel->sendServerSideSettings();
    // Gives a list sent by mistake the chance to go out before the player exists.
    shell->frames(2);

    world.getPlayerManager().create(world, 0, "Player");
    // Makes the player just created with ID 0 the controlled one, the condition for the panel to
    // send anything.
    world.setControllerID(0);
    settings().set("FormersGrowForests", false);
    settings().set("FormersBuildRoads", false);
    settings().set("FormersClearPollution", false);
    open();
    ok();
    orvek::core::Packet expected;
    // The packet carries order names, not setting keys: "FormersBuildRoads" becomes "BuildRoad".
    // The set sorts them, so the bytes do not depend on the order in which the flags were switched
    // off above.
    expected << std::set<std::string>{"BuildRoad", "ClearPollution", "GrowForest"};
    EXPECT_EQ(nextPayload(peer, tarsune::core::Command::DISABLED_FORMER_ORDERS), expected.getData());

    // Every flag on: the count 0 alone.
    for (const auto& former : SettingsPanel::FORMER_ORDERS) {
        settings().set(former.key, true);
    }
    panel->sendDisabledFormerOrders();
    // The length is given explicitly because a literal of zero bytes would end at its first one
    // and compare as an empty string.
    EXPECT_EQ(nextPayload(peer, tarsune::core::Command::DISABLED_FORMER_ORDERS), std::string(2, '\0'));

    // The connection, the controlled player and the world belong to the shared shell, so all three
    // are undone for the other tests.
    client.disconnect(0);
    world.setControllerID(-1);
    world.destroy(true);
}

TEST_F(SettingsPanelTest, VideoChangesApplyToTheDisplayAndStoreUnderTheModesKey) {
    SettingsPanel::VideoSettings& video = *panel->getVideoSettings();
    orvek::video::Display& display = *shell->video->getDisplay();
    orvek::gui::DropList& resolutions = *video.getResolution()->getDropList();
    // Item 0 is read and selected below, so an empty list has to stop the test here.
    ASSERT_GT(resolutions.getItemCount(), 0u);
    settings().set("DisplayMode", 1u);
    settings().set("FullScreenResolution", "0x0");
    settings().set("WindowedResolution", "1280x720");
    open();
    // Opening switches nothing; "0x0" would leave the list unselected.
    EXPECT_EQ(video.getDisplayMode()->getDropList()->getSelectedItem()->getName(), "1");
    EXPECT_EQ(display.getResolution().toString(), "1280x720");

    // Windowed: a chosen resolution goes under the windowed key only.
    const std::string offered = resolutions.getItem(0)->getName();
    resolutions.setSelectedItemID(0, true);
    EXPECT_EQ(settings().get("WindowedResolution"), offered);
    // The full-screen key still has its odd value, which shows that the choice was not written
    // under both keys.
    EXPECT_EQ(settings().get("FullScreenResolution"), "0x0");
    EXPECT_EQ(display.getResolution().toString(), offered);
    // The GUI root has to follow the display's new width.
    EXPECT_EQ(shell->gui->getDimension().getX(), display.getResolution().getX());
    EXPECT_EQ(shell->gui->getMaxElapsedTime(), 0u);

    // Switching to the windowed mode again uses the windowed key.
    settings().set("WindowedResolution", "1280x720");
    // Mode "1" is already selected, yet choosing it must apply the mode again. The display still
    // has the resolution picked above and returns to 1280x720 only by reading the windowed key.
    video.getDisplayMode()->getDropList()->setSelectedItem("1", true);
    EXPECT_EQ(settings().get("DisplayMode"), "1");
    EXPECT_EQ(display.getResolution().toString(), "1280x720");
    // The list may not offer 1280x720 on this machine. Then nothing may be selected, and both
    // sides become empty strings. The ID is tested first so that no name is asked of a missing
    // item.
    EXPECT_EQ(resolutions.getSelectedItemID() < 0 ? std::string() : resolutions.getSelectedItem()->getName(),
              resolutions.getItemIDFromName("1280x720") < 0 ? std::string() : std::string("1280x720"));

    video.getAntiAliasing()->getCheckBox()->setChecked(true, true);
    EXPECT_EQ(settings().get("AntiAliasing"), "1");
    // The starting value is not fixed here, so the test flips whatever it finds and then restores
    // it.
    const bool synchronized = settings().getBool("VerticalSynchronization");
    video.getVerticalSynchronization()->getCheckBox()->setChecked(!synchronized, true);
    EXPECT_EQ(settings().getBool("VerticalSynchronization"), !synchronized);
    video.getVerticalSynchronization()->getCheckBox()->setChecked(synchronized, true);
    EXPECT_FALSE(panel->isRestartRequired());
    // Runs frames after all the switches, so that drawing with the changed display is exercised
    // too.
    shell->frames(2);
}

} // namespace
