/*
 * Keeps a focus point on the grid plane and a zoom factor, and places the camera from the two.
 * Input mostly just records a wish: a target point, scroll values, a drag impulse or a target
 * zoom. update() then turns these into motion according to the elapsed time and sends the
 * notifications once the new state is in place. An immediate setFocusTarget() skips that wait and
 * moves the camera at once.
 */
#include "game/Client/Scene/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Math.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

CameraManager::CameraManager(WorldScene& scene)
    : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      focus(0.0f, 0.0f, 0.0f, 1.0f),
      focusTarget(0.0f, 0.0f, 0.0f, 1.0f),
      worldScene(scene),
      scrollImpulse(0.0f, 0.0f, 0.0f, 1.0f) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    // The scene's camera must exist by now: it is placed from the default focus and zoom before
    // any update.
    setCameraPosition();
}

CameraManager::~CameraManager() = default;

void CameraManager::setCameraPosition() {
    orvek::scene::PerspectiveCamera& camera = worldScene.getCamera();
    // A larger zoom value means a camera farther away: the offset is scaled by 500 at zoom 0.2, by
    // 1500 at 0.6 and by 2500 at 1.
    camera.setPosition(focus + WorldScene::getCameraOffset() * (2500.0f * zoom));
    camera.refreshTransformation();
    if (worldScene.getAudio() != nullptr) {
        camera.setAsListener();
    }
}

void CameraManager::wrapPosition(Vector& position) const {
    const Vector& dimension = worldScene.getWorld().getParameters().getDimension();
    const float width = dimension.getX() * 256.0f;
    const float height = dimension.getY() * 222.0f;
    if (width > 0.0f) {
        // fmod keeps the sign of its first argument, so a negative remainder is moved up by one
        // world width: with 10 columns the width is 2560, and x = -100 becomes 2460. A width of
        // zero is skipped, as it has no remainder.
        float x = std::fmod(position.getX(), width);
        position.setX(x < 0.0f ? x + width : x);
    }
    if (height > 0.0f) {
        float y = std::fmod(position.getY(), height);
        position.setY(y < 0.0f ? y + height : y);
    }
    position.setZ(Topography::GRID_BASE);
}

void CameraManager::setFocusTarget(const Vector& position, bool immediate) {
    focusTarget = position;
    wrapPosition(focusTarget);
    if (immediate) {
        focus = focusTarget;
        setCameraPosition();
        sendMessage(Notification::MOVED, nullptr);
    }
}

// Follows the camera's line of sight to the grid plane; unlike the focus, the result is not
// wrapped.
Vector CameraManager::getCenterPosition() const {
    const orvek::scene::PerspectiveCamera& camera = worldScene.getCamera();
    return orvek::core::Math::getRayPlaneIntersectionPoint(camera.getPosition(), camera.getFront(),
                                                           Vector(0.0f, 0.0f, Topography::GRID_BASE, 1.0f),
                                                           Vector(0.0f, 0.0f, 1.0f, 1.0f));
}

void CameraManager::setMouseWheelScrollDistance(float distance) {
    // Only the target changes here, and update() eases the zoom after it. A distance of 1 takes
    // 0.6 to 0.4.
    zoomTarget = std::clamp(zoomTarget - distance * ZOOM_DELTA, ZOOM_MIN, ZOOM_MAX);
}

void CameraManager::addScrollImpulse(const Vector& impulse) {
    scrollImpulse.setX(scrollImpulse.getX() + impulse.getX());
    scrollImpulse.setY(scrollImpulse.getY() + impulse.getY());
    scrollImpulse.setZ(scrollImpulse.getZ() + impulse.getZ());
}

void CameraManager::reset() {
    keyboardDown = keyboardLeft = keyboardRight = keyboardUp = 0.0f;
    mouseDown = mouseLeft = mouseRight = mouseUp = 0.0f;
}

float CameraManager::getScrollSpeed(const char* name) const {
    return worldScene.readSetting(name, 1.0f, 1.0f,
                                  [](const orvek::core::ConfigManager& settings, const std::string& setting) {
                                      return 0.5f * std::pow(2.0f, 2.0f * settings.getFloat(setting));
                                  });
}

void CameraManager::update(unsigned int elapsed) {
    bool moved = false;
    const float dt = static_cast<float>(elapsed);

    // Glide toward the target the short way across the seams.
    Vector delta = worldScene.getWorld().getDeltaPositionWrapped(focus, focusTarget);
    delta.setZ(0.0f);
    const float distance = std::sqrt(delta.getX() * delta.getX() + delta.getY() * delta.getY());
    if (distance > 1.0f) {
        // The step shrinks with the distance left: 1000 units at 25 elapsed give 200. The floor of
        // 1 lets the glide finish, and an elapsed time of 125 or more lands on the target.
        const float step = std::max(1.0f, distance * dt / static_cast<float>(smoothingTime));
        if (step < distance) {
            focus.setX(focus.getX() + delta.getX() / distance * step);
            focus.setY(focus.getY() + delta.getY() / distance * step);
            wrapPosition(focus);
        } else {
            focus = focusTarget;
        }
        setCameraPosition();
        moved = true;
    }

    const float keyboardSpeed = getScrollSpeed("KeyboardScrollSpeed");
    const float mouseSpeed = getScrollSpeed("MouseScrollSpeed");
    const float x = (mouseRight - mouseLeft) * mouseSpeed + (keyboardRight - keyboardLeft) * keyboardSpeed -
                    scrollImpulse.getX() * zoom * 0.1f;
    const float y = (mouseUp - mouseDown) * mouseSpeed + (keyboardUp - keyboardDown) * keyboardSpeed +
                    scrollImpulse.getY() * zoom * 0.1f;
    // A drag impulse counts for one update; left standing, it would keep scrolling the map.
    scrollImpulse = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    if (std::sqrt(x * x + y * y) > 0.001f) {
        focusTarget.setX(focusTarget.getX() + x * 2.0f * dt);
        focusTarget.setY(focusTarget.getY() + y * 2.0f * dt);
        wrapPosition(focusTarget);
        // The focus jumps along with the target, so scrolling does not lag and ends any glide.
        focus = focusTarget;
        setCameraPosition();
        moved = true;
    }

    if (std::abs(zoomTarget - zoom) > 0.001f) {
        const float step = std::max(0.001f, std::abs(zoomTarget - zoom) * dt / static_cast<float>(smoothingTime));
        zoom = zoomTarget > zoom ? std::min(zoomTarget, zoom + step) : std::max(zoomTarget, zoom - step);
        setCameraPosition();
        sendMessage(Notification::ZOOMED, nullptr);
        // Zooming moves the camera too. The else below keeps an update that both scrolls and zooms
        // from sending MOVED twice.
        sendMessage(Notification::MOVED, nullptr);
    } else if (moved) {
        sendMessage(Notification::MOVED, nullptr);
    }
}

} // namespace tarsune::client::scene
