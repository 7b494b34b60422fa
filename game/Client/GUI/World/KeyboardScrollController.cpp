/*
 * Translates arrow key events into calls on the scene's CameraManager and leaves other events to
 * whoever handles input next. handle() keeps no state between calls, so the camera holds an
 * impulse from the press until the matching release sets it back to 0.
 */
#include "game/Client/GUI/World/KeyboardScrollController.h"

#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/GUI/GUI.h"
#include "engine/Input/Input.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::gui::world {

using orvek::input::Key;

namespace {


} // namespace

KeyboardScrollController::KeyboardScrollController(WorldHUD& hud)
    : orvek::gui::Component(hud.getGUI(), ZERO, ZERO), hud(hud) {
    setForceHandle(true);
}

bool KeyboardScrollController::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    const bool press = keyboard.isKeyPress();
    // An event that is neither a press nor a release is passed on as unhandled.
    if (!press && !keyboard.isKeyRelease()) {
        return false;
    }
    const int key = keyboard.getKey();
    if (key != Key::LEFT && key != Key::RIGHT && key != Key::UP && key != Key::DOWN) {
        return false;
    }
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        // Arrow keys count as handled even while there is no scene to scroll.
        return true;
    }
    tarsune::client::scene::CameraManager& camera = scene->getCameraManager();
    const float impulse = press ? 1.0f : 0.0f;
    if (key == Key::LEFT) {
        camera.setKeyboardScrollLeft(impulse);
    } else if (key == Key::RIGHT) {
        camera.setKeyboardScrollRight(impulse);
    } else if (key == Key::UP) {
        camera.setKeyboardScrollUp(impulse);
    } else {
        // Only DOWN can get here, because the test above let through just the four arrows.
        camera.setKeyboardScrollDown(impulse);
    }
    return true;
}

} // namespace tarsune::client::gui::world
