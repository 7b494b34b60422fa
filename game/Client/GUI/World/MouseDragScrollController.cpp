/*
 * Pans the map camera by polling the left button in handle(). A press stores the ground point
 * under the cursor, each mouse move shifts the camera focus by the gap between that anchor and the
 * point now under the cursor, and the release reports whether it ended a drag or a click.
 */
#include "game/Client/GUI/World/MouseDragScrollController.h"

#include "engine/Input/Mouse.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "engine/GUI/GUI.h"
#include "engine/Input/Input.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::gui::world {

namespace {

constexpr int LEFT_BUTTON = 0;

} // namespace

MouseDragScrollController::MouseDragScrollController(WorldHUD& hud)
    : orvek::gui::Component(hud.getGUI(), ZERO, ZERO),
      anchor(0.0f, 0.0f, 0.0f, 1.0f),
      dragging(false),
      hud(hud),
      dragLength(0.0f) {
    setForceHandle(true);
}

orvek::core::Vector MouseDragScrollController::getMapPoint() const {
    tarsune::client::scene::IntersectionManager& intersections = hud.getScreen().getScene()->getIntersectionManager();
    intersections.setRayFromMousePosition();
    return intersections.getGridIntersection(0.0f);
}

bool MouseDragScrollController::handle() {
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        return false;
    }
    const orvek::input::Mouse& mouse = *getInput().getMouse();
    if (mouse.isButtonPress(LEFT_BUTTON)) {
        anchor = getMapPoint();
        dragging = true;
        dragLength = 0.0f;
        setStayOnTop(true);
        return false;
    }
    if (mouse.isButtonRelease(LEFT_BUTTON)) {
        dragging = false;
        setStayOnTop(false);
        bringToBack();
        // The length is the path travelled, not the distance from the press: 5 pixels out and 5
        // back make 10, which is a drag.
        return dragLength > SCROLL_THRESHOLD;
    }
    if (dragging && mouse.getMoveDistance() != ZERO) {
        dragLength += mouse.getMoveDistance().getLength();
        const orvek::core::Vector point = getMapPoint();
        tarsune::client::scene::CameraManager& camera = scene->getCameraManager();
        // With the anchor at x = 10 and the cursor now over x = 12, the focus moves by -2, which
        // brings the anchor back under the cursor.
        camera.setFocusTarget(camera.getFocus() - (point - anchor), true);
    }
    return false;
}

} // namespace tarsune::client::gui::world
