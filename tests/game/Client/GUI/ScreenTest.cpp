/*
 * Drives the whole client GUI through a Shell, with queued key events and a fixed number of
 * frames, and checks what the keys and reloads leave behind. The first test is one long sequence
 * on a single shell: screenshots, then the change of display mode, then a clip that is skipped.
 * Its later steps build on the earlier ones, since the clip's width is checked against the window
 * size set before it. The second test changes files on disk and reads the outcome of each reload
 * from the last logged message.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Audio/MusicManager.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Display.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/Client/GUI/CinematicScreen.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/WorldLoader.h"

namespace {

using clientguitesting::Shell;
namespace fs = std::filesystem;

using orvek::input::Key;

// Only queues the event; the callers run a frame afterwards, so several events can meet in the
// same frame.
void event(Shell& shell, int type, int key) {
    orvek::input::Event e(type);
    e.setKeyboardKey(key);
    shell.input->getEventManager()->add(e);
}

// Holds the keys, presses and releases the last one, releases the others.
void chord(Shell& shell, const std::vector<int>& keys) {
    // List order matters: modifiers come first so that they are down when the last key is pressed.
    // {LEFT_SHIFT, PRINT_SCREEN} queues Shift down, Print down, Print up, Shift up, all before the
    // single frame below.
    for (int key : keys) {
        event(shell, orvek::input::EventType::KEY_PRESS, key);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        event(shell, orvek::input::EventType::KEY_RELEASE, *it);
    }
    shell.frames(1, 16);
}

// The extensions of the folder's files, dot included, with duplicates kept so that they can be
// counted. Sorting makes the result independent of the directory's iteration order, which is
// unspecified.
std::vector<std::string> shots(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().extension().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ClientScreens, KeysOfEveryScreenAndTheCinematicHandOver) {
    Shell shell;
    shell.create();
    orvek::video::Display& display = *shell.video->getDisplay();
    const fs::path folder = fs::path(shell.home->string()) / "Shots";
    fs::create_directories(folder);
    display.setScreenShotDirectory(folder.string() + "/");

    // Screenshots: with Shift without the hints (back at the end of the key
    // press), with Left Alt as PNG; Ctrl+P with either Control key.
    orvek::gui::Hint& hint = *shell.gui->getHintObject();
    // Taken before the first shot, so the check holds whether hints start on or off.
    const bool hints = hint.isEnabled();
    const struct {
        std::vector<int> keys;
        const char* extension;
    } cases[] = {
        {{Key::LEFT_SHIFT, Key::PRINT_SCREEN}, ".jpg"},
        {{Key::LEFT_SHIFT, Key::LEFT_ALT, Key::PRINT_SCREEN}, ".png"},
        {{Key::LEFT_CONTROL, Key::P}, ".jpg"},
        {{Key::RIGHT_CONTROL, Key::LEFT_ALT, Key::P}, ".png"},
    };
    std::size_t count = 0;
    for (const auto& c : cases) {
        chord(shell, c.keys);
        EXPECT_EQ(hint.isEnabled(), hints);
        const std::vector<std::string> files = shots(folder);
        // Each chord must add exactly one file, so a shot that is missing, doubled or written over
        // an earlier one stops the test here.
        ASSERT_EQ(files.size(), ++count);
        EXPECT_EQ(std::count(files.begin(), files.end(), c.extension),
                  std::count_if(std::begin(cases), &c + 1, [&](const auto& other) {
                      // Expects as many files of this extension as the cases up to and including
                      // this one name: after the third case that is two .jpg and one .png. The end
                      // pointer &c + 1 is valid only because the loop takes c by reference into
                      // the array.
                      return std::string(other.extension) == c.extension;
                  }));
    }

    // Alt+Enter with Right Alt does nothing; with Left Alt twice from a
    // window it comes back to a window of the windowed size, stored.
    orvek::core::ConfigManager& config = *shell.core->getConfigManager();
    config.set("DisplayMode", 1u);
    config.set("WindowedResolution", "1280x720");
    // Tried while the mode is 1, so a wrong switch would show as 0 in the next check.
    chord(shell, {Key::RIGHT_ALT, Key::ENTER});
    EXPECT_EQ(config.getUnsignedInt("DisplayMode"), 1u);
    chord(shell, {Key::LEFT_ALT, Key::ENTER});
    EXPECT_EQ(config.getUnsignedInt("DisplayMode"), 0u);
    chord(shell, {Key::LEFT_ALT, Key::ENTER});
    EXPECT_EQ(config.getUnsignedInt("DisplayMode"), 1u);
    EXPECT_EQ(display.getMode(), orvek::video::Display::WINDOWED);
    EXPECT_EQ(display.getResolution().toString(), "1280x720");
    EXPECT_EQ(shell.gui->getDimension().getX(), 1280.0f);
    std::ifstream file(config.getFile());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("name=\"DisplayMode\" value=\"1\""), std::string::npos) << written;

    // A clip: Escape with another key held does not skip it, Escape alone
    // does; the world screen shows in the first frame after, its scene
    // updated once.
    const fs::path clips = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Cinematics" / "Clips";
    // Clip and music are registered under one name, the one play() is given below.
    shell.cinematics->getClipManager()->setFromFile("FrameCounter", (clips / "FrameCounter.mkv").string());
    shell.audio->getMusicManager()->setFromFile("FrameCounter", (clips / "FrameCounter.ogg").string());
    tarsune::client::gui::CinematicScreen& cinematic = *shell.gui->getCinematicScreen();
    tarsune::client::gui::world::WorldScreen& world = *shell.gui->getWorldScreen();
    guitesting::MessageLog sceneUpdates;
    world.getSceneDelegate()->addReceiver(&sceneUpdates);
    shell.gui->getMenuScreen()->setVisible(false, false);
    cinematic.play("FrameCounter");
    EXPECT_FALSE(display.getShowCursor());
    shell.frames(20, 16);
    ASSERT_TRUE(cinematic.getCinematic()->isPlaying());
    EXPECT_EQ(cinematic.getCinematic()->getDimension().getX(), 1280.0f);
    // Queued without a frame of its own: it is handled in the frame that chord() runs for Escape,
    // and Shift stays held after it.
    event(shell, orvek::input::EventType::KEY_PRESS, Key::LEFT_SHIFT);
    chord(shell, {Key::ESCAPE});
    EXPECT_TRUE(cinematic.getCinematic()->isPlaying());
    event(shell, orvek::input::EventType::KEY_RELEASE, Key::LEFT_SHIFT);
    // Lets the release take effect first, so that the next Escape comes with no other key held.
    shell.frames(1, 16);
    EXPECT_FALSE(world.isVisible());
    // Drops what came before the skip. As chord() runs one frame, the single ACTIVATED counted
    // below belongs to that frame.
    sceneUpdates.clear();
    chord(shell, {Key::ESCAPE});
    EXPECT_FALSE(cinematic.getCinematic()->isPlaying());
    EXPECT_TRUE(world.isVisible());
    EXPECT_TRUE(world.isInteractive());
    EXPECT_FALSE(cinematic.isVisible());
    EXPECT_TRUE(display.getShowCursor());
    EXPECT_EQ(sceneUpdates.typesAmong({orvek::gui::MessageType::ACTIVATED}).size(), 1u);
}

TEST(ClientScreens, ReloadTakesTheHeightfieldsAndTheWeaponTypes) {
    Shell shell;
    shell.create();
    testsupport::WorldLoader loader(*shell.world);
    loader.load(tarsune::core::Data::DIRECTORY);
    // A heightfield and a weapon type read from files of the test's own.
    const fs::path folder = fs::path(shell.home->string()) / "Reload";
    fs::create_directories(folder);
    const fs::path data = fs::path(TARSUNE_SOURCE_DIR) / "Data";
    const fs::path heightfield = folder / "Hills.png";
    const fs::path weapon = folder / "Artillery0.xml";
    // Copies, so that moving the file times below leaves the source tree untouched.
    fs::copy_file(data / "Scene" / "Heightfields" / "Hills.png", heightfield);
    fs::copy_file(data / "World" / "Weapons" / "Artillery0.xml", weapon);
    ASSERT_NE(shell.gui->getSceneVideo().getHeightfieldManager()->setFromFile("ReloadProbe", heightfield.string()),
              nullptr);
    ASSERT_NE(shell.world->getWeaponTypeManager().setFromFile("ReloadProbe", weapon.string()), nullptr);

    // Every screen's reload, the world screen's own included, reads both
    // again once their files change, and counts them.
    tarsune::client::gui::Screen* screens[] = {shell.gui->getMenuScreen(), shell.gui->getWorldScreen()};
    for (tarsune::client::gui::Screen* screen : screens) {
        screen->reload(true);
        // The baseline: nothing has changed yet. In the second pass it also shows that the first
        // screen's reload left nothing pending.
        EXPECT_THAT(orvek::core::logger.getLastMessage(), testing::EndsWith("] Reloaded 0 resources."));
        for (const fs::path& file : {heightfield, weapon}) {
            // Moves each time on from the file's own, not from the clock, so it differs clearly
            // even where file times are coarse. The content stays the same.
            fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
        }
        screen->reload(true);
        EXPECT_THAT(orvek::core::logger.getLastMessage(), testing::EndsWith("] Reloaded 2 resources."));
    }
}

} // namespace
