/*
 * Tests key presses for a few global shortcuts before the base screen handles them: screenshot,
 * display mode, HUD and resource reload. A shortcut that acts returns true and ends the handling
 * there, while any other press falls through to the base. The HUD toggle serves both its own
 * shortcut, which fades, and the screenshot, which switches at once so that no half-faded HUD is
 * captured.
 */
#include "game/Client/GUI/Screen.h"

#include <string>

#include "engine/Audio/Audio.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/Display.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/Video.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

using orvek::input::Key;

namespace {

// Key codes of the window system.

} // namespace

// Starts hidden and fully blended out. The world is kept by reference and used by reload, so it
// must still exist whenever a reload runs.
Screen::Screen(orvek::gui::GUI& gui, tarsune::world::World& world) : orvek::gui::Screen(gui), world(world) {
    setVisible(false, false);
    setBlendFactor(0.0);
}

Screen::~Screen() = default;

bool Screen::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    if (!keyboard.isKeyPress()) {
        return orvek::gui::Screen::handle();
    }
    // Further modifiers do not stop the match, and handleScreenShot reads them itself: Ctrl+Alt+P
    // gives a PNG, Ctrl+Shift+P toggles the HUD around the capture.
    if (keyboard.isKeyPress(Key::PRINT_SCREEN) ||
        (keyboard.isKeyPress(Key::P) &&
         (keyboard.isKeyActive(Key::LEFT_CONTROL) || keyboard.isKeyActive(Key::RIGHT_CONTROL)))) {
        return handleScreenShot();
    }
    if (keyboard.isKeysPress(Key::ENTER, Key::LEFT_ALT) || keyboard.isKeysPress(Key::KEYPAD_ENTER, Key::LEFT_ALT)) {
        return handleDisplayMode();
    }
    // While a visible text box takes input, the press is not consumed here but goes on to the base
    // handling below.
    if ((keyboard.isKeysPress(Key::H, Key::LEFT_CONTROL) || keyboard.isKeysPress(Key::H, Key::RIGHT_CONTROL)) &&
        findTypingTextBox(*this) == nullptr) {
        toggleHUDVisible(true);
        return true;
    }
    if (keyboard.isKeysPress(Key::F2, Key::LEFT_ALT)) {
        orvek::core::logger.logInfo("Refreshing resources ...");
        reload(true);
        return true;
    }
    if (keyboard.isKeysPress(Key::F3, Key::LEFT_ALT)) {
        orvek::core::logger.logInfo("Reloading resources ...");
        reload(false);
        return true;
    }
    return orvek::gui::Screen::handle();
}

bool Screen::handleScreenShot() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    const bool withoutHUD = keyboard.isKeyActive(Key::LEFT_SHIFT) || keyboard.isKeyActive(Key::RIGHT_SHIFT);
    if (withoutHUD) {
        // The toggle changes only the state of the hint, so a frame is drawn with it before the
        // capture.
        toggleHUDVisible(false);
        getGUI().render();
    }
    const unsigned int format = keyboard.isKeyActive(Key::LEFT_ALT) ? orvek::video::Display::IMAGE_FORMAT_PNG
                                                                   : orvek::video::Display::IMAGE_FORMAT_JPEG;
    // The HUD comes back whatever the capture did.
    try {
        getVideo().getDisplay()->captureScreenShot(format);
    } catch (...) {
        if (withoutHUD) {
            toggleHUDVisible(false);
        }
        throw;
    }
    if (withoutHUD) {
        toggleHUDVisible(false);
    }
    return true;
}

bool Screen::handleDisplayMode() {
    orvek::core::ConfigManager& config = *getCore()->getConfigManager();
    using Display = orvek::video::Display;
    // Decided by the stored setting, not by asking the display: WINDOWED becomes FULL_SCREEN, and
    // any other stored value becomes WINDOWED.
    const unsigned int mode = config.getUnsignedInt("DisplayMode") == Display::WINDOWED ? Display::FULL_SCREEN
                                                                                        : Display::WINDOWED;
    config.set("DisplayMode", mode);
    Display& display = *getVideo().getDisplay();
    display.setMode(mode, Display::Resolution(config.get(mode == Display::WINDOWED ? "WindowedResolution"
                                                                                   : "FullScreenResolution")));
    // Takes the size the display reports after the switch rather than the configured one, so the
    // GUI fits the display even if the two differ.
    getGUI().setDimension(display.getResolution());
    tarsune::client::gui::GUI::saveSettings(getGUI());
    return true;
}

void Screen::reload(bool onlyModified) {
    orvek::video::Video& video = getVideo();
    unsigned int count = 0;
    // Audio may be null, in which case sounds are neither reloaded nor counted.
    if (orvek::audio::Audio* audio = getAudio()) {
        count += audio->getSoundManager()->reload(onlyModified);
    }
    count += video.getShaderManager()->reload(onlyModified);
    count += video.getMeshManager()->reload(onlyModified);
    count += video.getMaterialManager()->reload(onlyModified);
    count += video.getTextureManager()->reload(onlyModified);
    count += video.getAnimationManager()->reload(onlyModified);
    count += video.getFontManager()->reload(onlyModified);
    // Counted apart because the default style and the FPS label are set by name and must be
    // fetched again once styles change. With 3 textures and 1 style reloaded, the total grows by 4
    // and the block below runs; with the textures alone it is skipped.
    const unsigned int styles = video.getStringStyleManager()->reload(onlyModified);
    count += styles;
    if (styles > 0) {
        orvek::video::String::setDefaultStyle(video.getStringStyleManager()->get("Default"));
        if (orvek::gui::Label* fps = getGUI().getFPSLabel()) {
            fps->setStringStyle(video.getStringStyleManager()->get("Shadowed"));
        }
    }
    // The map's heightfields and the world's weapon types are resources too.
    if (const auto* gui = dynamic_cast<const GUI*>(&getGUI())) {
        count += gui->getSceneVideo().getHeightfieldManager()->reload(onlyModified);
    }
    count += world.getWeaponTypeManager().reload(onlyModified);
    // Comes after all the managers so that it works on the reloaded resources, and runs even when
    // the count is 0. The message goes out although the resolution is not changed here.
    video.getDisplay()->buildResources();
    video.getDisplay()->sendMessage(orvek::video::Display::RESOLUTION_CHANGED, nullptr);
    orvek::core::logger.logInfo("Reloaded " + std::to_string(count) + " resources.");
}

// Searches depth first in child order and returns the first text box that takes input, or null. A
// hidden or skipped component rules out everything beneath it.
orvek::gui::TextBox* Screen::findTypingTextBox(orvek::gui::Component& component, const orvek::gui::Component* skipped) {
    if (&component == skipped || !component.isVisible()) {
        return nullptr;
    }
    if (auto* box = dynamic_cast<orvek::gui::TextBox*>(&component)) {
        // A text box ends its branch either way, so its own children are not searched.
        return box->isInput() ? box : nullptr;
    }
    auto* container = dynamic_cast<orvek::gui::Container*>(&component);
    if (container == nullptr) {
        return nullptr;
    }
    for (orvek::gui::Component* child : container->getChildren()) {
        if (orvek::gui::TextBox* box = findTypingTextBox(*child, skipped)) {
            return box;
        }
    }
    return nullptr;
}

// Flips the state instead of setting it, so a caller wanting the former state back must call it a
// second time, as handleScreenShot does.
void Screen::toggleHUDVisible(bool fade) {
    orvek::gui::Hint* hint = getGUI().getHintObject();
    if (hint == nullptr) {
        return;
    }
    hint->toggleEnabled();
    // Visibility is read after the flip, so the blend jumps straight to the end value of the new
    // state: 1.0 when shown, 0.0 when hidden. With a duration of 0 there is no fade to cut short.
    if (!fade && hint->getBlendDuration() != 0) {
        hint->setBlendFactor(hint->isVisible() ? 1.0 : 0.0);
    }
}

} // namespace tarsune::client::gui
