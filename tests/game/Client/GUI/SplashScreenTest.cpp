/*
 * Drives the client's start through a Shell, frame by frame, and checks what the splash screen
 * shows and when the other screens come into being. The first test follows one timeline: loading
 * is held while captions are checked, then released, and the menu takes over under the fading
 * splash, so its steps depend on their order. The second test builds a Shell over a prepared user
 * folder and checks which of the user's files win over the shipped ones.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Logger.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SplashScreen.h"
#include "game/Client/GUI/StatusPane.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Vector;

// Where a child lies in its parent's drawing order (later is on top).
int zIndex(const orvek::gui::Component& child) {
    // The child must have a parent. One missing from the parent's list would get the list's size,
    // which is higher than any real index.
    const auto& children = child.getParent()->getChildren();
    return static_cast<int>(std::distance(children.begin(), std::find(children.begin(), children.end(), &child)));
}

// Compares the component's centre with the centre of an area that starts at 0, 0. One unit of
// slack on each axis allows for rounding: a width of 301 at x 361 has its centre at 511.5, which
// passes for an area 1024 wide.
bool centred(orvek::gui::Component& component, const Vector& in) {
    const Vector& position = component.getPosition();
    const Vector& size = component.getDimension();
    return std::abs(position.getX() + size.getX() / 2.0f - in.getX() / 2.0f) <= 1.0f &&
           std::abs(position.getY() + size.getY() / 2.0f - in.getY() / 2.0f) <= 1.0f;
}

TEST(ClientGUI, SplashShowsTheLoadingProgressThenCreatesTheScreensOnce) {
    Shell shell;
    tarsune::client::gui::SplashScreen& splash = *shell.gui->getSplashScreen();
    orvek::gui::Label& info = *splash.getInfoLabel();

    // A frame of no time leaves the splash screen transparent and idle.
    shell.frames(1, 0);
    EXPECT_EQ(splash.getBlendFactor(), 0.0);
    EXPECT_EQ(info.getCaption().toString(), " ");

    // From here until released is set, loading stays held, so the cases below can change the
    // progress without the screens being created in between.
    ASSERT_TRUE(shell.runUntil([&] { return shell.data->waiting.load(); }, std::chrono::seconds(60), 0));
    clientguitesting::SetProgress progress;
    // The percentage is rounded, so 0.426 gives 43%. Zero is a real progress and is shown; a
    // negative value, or no manager at all, leaves the message without a percentage.
    const struct {
        double progress;
        bool withManager;
        const char* shown;
    } cases[] = {
        {0.426, true, "Loading fonts ... 43%"}, {0.0, true, "Loading fonts ... 0%"},
        {1.0, true, "Loading fonts ... 100%"},  {-1.0, true, "Loading fonts ..."},
        {0.5, false, "Loading fonts ..."},
    };
    for (const auto& c : cases) {
        progress.value = c.progress;
        shell.data->setLoadingManager(c.withManager ? &progress : nullptr);
        // The caption is taken from the log, so the message is logged after the progress is set
        // and before the frame that shows both.
        orvek::core::logger.logInfo("Loading fonts ...");
        shell.frames(1, 16);
        EXPECT_EQ(info.getCaption().toString(), c.shown) << c.progress << " " << c.withManager;
    }
    // Fully faded in over 500 ms, with the logos in their places.
    progress.value = 0.426;
    shell.data->setLoadingManager(&progress);
    orvek::core::logger.logInfo("Loading fonts ...");
    // 40 frames of 16 ms make 640 ms, enough for the whole fade even from a blend factor of 0.
    shell.frames(40, 16);
    EXPECT_EQ(splash.getBlendFactor(), 1.0);
    EXPECT_FALSE(shell.gui->isCreated());
    EXPECT_EQ(shell.gui->getStatusPane(), nullptr);
    shell.screenshot("SplashScreen");
    // progress is declared after shell and so destroyed before it; taking the pointer back keeps
    // the data from holding a dead object.
    shell.data->setLoadingManager(nullptr);

    // The first update after loading completes creates the screens; the menu
    // fades in under the fading splash screen.
    shell.data->released = true;
    ASSERT_TRUE(shell.runUntil([&] { return shell.gui->isCreated(); }));
    tarsune::client::gui::menu::MenuScreen* menu = shell.gui->getMenuScreen();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shell.gui->getMaxElapsedTime(), 0u);
    shell.frames(1, 16);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(menu->getBlendFactor(), 0.0);
    // Visibility changes at once while the blend factor follows over the next frames, so a splash
    // screen that is no longer visible is still drawn. It has to lie above the menu for the menu
    // to appear through it.
    EXPECT_FALSE(splash.isVisible());
    EXPECT_GT(splash.getBlendFactor(), 0.0);
    EXPECT_GT(zIndex(splash), zIndex(*menu));
    shell.frames(14, 16);
    shell.screenshot("SplashFadingOverMenu");

    // However many frames follow, the screens are made once.
    tarsune::client::gui::StatusPane* pane = shell.gui->getStatusPane();
    // Equal pointers later show that the screens were not replaced, and an equal child count shows
    // that no second set was added beside them. The 80 frames add 1280 ms, by which time both
    // fades have ended.
    const std::size_t children = shell.gui->getChildren().size();
    shell.frames(80, 16);
    EXPECT_EQ(shell.gui->getMenuScreen(), menu);
    EXPECT_EQ(shell.gui->getStatusPane(), pane);
    EXPECT_EQ(shell.gui->getChildren().size(), children);
    EXPECT_EQ(splash.getBlendFactor(), 0.0);
    EXPECT_EQ(menu->getBlendFactor(), 1.0);
    shell.screenshot("MenuScreen");

    // A new display size centres the pane and both dialogs again.
    const Vector size(1024.0f, 768.0f);
    // No frame runs before the checks, so the new layout has to be in place when setDimension
    // returns.
    shell.gui->setDimension(size);
    EXPECT_TRUE(centred(*shell.gui->getStatusPane(), size));
    EXPECT_TRUE(centred(*shell.gui->getMessagePanel(), size));
    EXPECT_TRUE(centred(*shell.gui->getConfirmationPanel(), size));
    EXPECT_EQ(menu->getDimension().getX(), 1024.0f);
}

TEST(ClientGUI, UserFolderReplacesTheSkinButNotTheSplashPictures) {
    // The callback fills the user folder while the Shell is being built, so the files are there
    // before the checks, which need no further step.
    Shell shell("English", [](const clientguitesting::fs::path& user) {
        const clientguitesting::fs::path game = clientguitesting::fs::path(TARSUNE_SOURCE_DIR) / "Data";
        clientguitesting::fs::create_directories(user / "GUI" / "Skins");
        std::ifstream in(game / "GUI" / "Skins" / "Tarsune.xml");
        std::string skin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "dimension=\"120 28\"";
        // The rest of the skin stays as shipped, so only the size differs. If the shipped skin no
        // longer held this text, find would return npos and replace would throw, ending the test
        // instead of comparing an unchanged skin.
        skin.replace(skin.find(from), from.size(), "dimension=\"150 40\"");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(user / "GUI" / "Skins" / "Tarsune.xml") << skin;
        clientguitesting::fs::create_directories(user / "Video" / "Textures");
        // Another picture under the background's name acts as a marker: had the user's file been
        // used, the dimension checked below would be that of Cross.png.
        clientguitesting::fs::copy_file(game / "Video" / "Textures" / "GUI" / "Cross.png",
                                        user / "Video" / "Textures" / "SplashBackground.png");
    });
    // The default dimension is static, shared by all buttons, and holds what the most recently
    // loaded skin set; 150 by 40 instead of 120 by 28 shows that the user's skin was read.
    EXPECT_EQ(orvek::gui::Button::getDefaultDimension().getX(), 150.0f);
    EXPECT_EQ(orvek::gui::Button::getDefaultDimension().getY(), 40.0f);
    orvek::video::Texture& background = shell.video->getTextureManager()->get("SplashBackground");
    EXPECT_EQ(background.getDimension().getX(), 1280.0f);
    EXPECT_EQ(background.getDimension().getY(), 720.0f);
}

} // namespace
