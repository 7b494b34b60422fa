/*
 * Passes the wheel's vertical scroll distance to the camera manager of the map scene, which it
 * reaches through the HUD's screen.
 */
#include "game/Client/GUI/World/ZoomController.h"

#include "engine/Input/Mouse.h"
#include "engine/GUI/GUI.h"
#include "engine/Input/Input.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::gui::world {

ZoomController::ZoomController(WorldHUD& hud)
    : orvek::gui::Component(hud.getGUI(), ZERO, ZERO), hud(hud) {
    setForceHandle(true);
}

bool ZoomController::handle() {
    const orvek::input::Mouse& mouse = *getInput().getMouse();
    if (!mouse.isWheelScroll()) {
        return false;
    }
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        scene->getCameraManager().setMouseWheelScrollDistance(mouse.getWheelScrollDistance().getY());
    }
    // Each wheel scroll returns true, even when the screen holds no scene and the distance is
    // dropped.
    return true;
}

} // namespace tarsune::client::gui::world
