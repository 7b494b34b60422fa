/*
 * Turns the cursor position in full screen into four camera scroll impulses of 0 or 1. handle()
 * computes them only on a pass where the mouse moved and hands them to the scene's camera manager;
 * the scrolling itself is left to that manager.
 */
#include "game/Client/GUI/World/MouseEdgeScrollController.h"

#include "engine/Input/Mouse.h"
#include "engine/Video/Display.h"
#include "engine/Video/Video.h"
#include "engine/GUI/GUI.h"
#include "engine/Input/Input.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::gui::world {

namespace {

// How near an edge the cursor scrolls, in pixels.
constexpr float EDGE = 4.0f;

} // namespace

MouseEdgeScrollController::MouseEdgeScrollController(WorldHUD& hud)
    : orvek::gui::Component(hud.getGUI(), ZERO, ZERO), hud(hud) {
    setForceHandle(true);
}

MouseEdgeScrollController::Impulses MouseEdgeScrollController::getImpulses(float x, float y, float width,
                                                                          float height) {
    // On a display 1920 pixels wide x = 3 scrolls left, x = 4 does not, and x = 1916 scrolls
    // right; a corner sets two impulses at once.
    return Impulses{x < EDGE ? 1.0f : 0.0f, y < EDGE ? 1.0f : 0.0f, x >= width - EDGE ? 1.0f : 0.0f,
                    y >= height - EDGE ? 1.0f : 0.0f};
}

bool MouseEdgeScrollController::handle() {
    const orvek::video::Display& display = *getVideo().getDisplay();
    const orvek::input::Mouse& mouse = *getInput().getMouse();
    if (!display.isFullScreen() || mouse.getMoveDistance() == ZERO) {
        return false;
    }
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        return false;
    }
    tarsune::client::scene::CameraManager& camera = scene->getCameraManager();
    const Impulses impulses = getImpulses(mouse.getPosition().getX(), mouse.getPosition().getY(),
                                          display.getResolution().getX(), display.getResolution().getY());
    // Zeros are passed on too, so moving off an edge replaces the 1 that was set there.
    camera.setMouseScrollLeft(impulses.left);
    camera.setMouseScrollUp(impulses.up);
    camera.setMouseScrollRight(impulses.right);
    camera.setMouseScrollDown(impulses.down);
    return false;
}

} // namespace tarsune::client::gui::world
