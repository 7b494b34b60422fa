#pragma once

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Component.h"

namespace tarsune::client::scene {

class WorldScene;

// Moves the map camera: glides its focus on the grid plane toward a target,
// scrolls it by keys, screen edge and drags, steps the zoom, wraps the focus
// around the world and places the camera and the audio listener.
class CameraManager : public orvek::scene::Component, public orvek::core::Messenger {
public:
    static constexpr float ZOOM_DEFAULT = 0.6f;
    static constexpr float ZOOM_MIN = 0.2f;
    static constexpr float ZOOM_MAX = 1.0f;
    static constexpr float ZOOM_DELTA = 0.2f;

    struct Notification {
        enum TYPE : unsigned int { MOVED = 0, ZOOMED = 1 };
    };

    explicit CameraManager(WorldScene& scene);
    ~CameraManager() override;

    void update(unsigned int elapsed) override;

    void setFocusTarget(const orvek::core::Vector& position, bool immediate);
    const orvek::core::Vector& getFocus() const { return focus; }
    const orvek::core::Vector& getFocusTarget() const { return focusTarget; }
    float getZoom() const { return zoom; }
    float getZoomTarget() const { return zoomTarget; }
    orvek::core::Vector getCenterPosition() const;

    void setKeyboardScrollDown(float value) { keyboardDown = value; }
    void setKeyboardScrollLeft(float value) { keyboardLeft = value; }
    void setKeyboardScrollRight(float value) { keyboardRight = value; }
    void setKeyboardScrollUp(float value) { keyboardUp = value; }
    void setMouseScrollDown(float value) { mouseDown = value; }
    void setMouseScrollLeft(float value) { mouseLeft = value; }
    void setMouseScrollRight(float value) { mouseRight = value; }
    void setMouseScrollUp(float value) { mouseUp = value; }
    // The scroll impulses of the arrow keys and the screen edges.
    float getKeyboardScrollDown() const { return keyboardDown; }
    float getKeyboardScrollLeft() const { return keyboardLeft; }
    float getKeyboardScrollRight() const { return keyboardRight; }
    float getKeyboardScrollUp() const { return keyboardUp; }
    float getMouseScrollDown() const { return mouseDown; }
    float getMouseScrollLeft() const { return mouseLeft; }
    float getMouseScrollRight() const { return mouseRight; }
    float getMouseScrollUp() const { return mouseUp; }
    void setMouseWheelScrollDistance(float distance);
    void addScrollImpulse(const orvek::core::Vector& impulse);
    void reset();

    void wrapPosition(orvek::core::Vector& position) const;
    void setCameraPosition();

private:
    // The setting as a scroll speed: 0.5 * 2^(2 * setting), 1 without a settings table.
    float getScrollSpeed(const char* name) const;

    orvek::core::Vector focus;
    orvek::core::Vector focusTarget;
    float keyboardDown = 0.0f;
    float keyboardLeft = 0.0f;
    float keyboardRight = 0.0f;
    float keyboardUp = 0.0f;
    float mouseDown = 0.0f;
    float mouseLeft = 0.0f;
    float mouseRight = 0.0f;
    float mouseUp = 0.0f;
    WorldScene& worldScene;
    orvek::core::Vector scrollImpulse;
    float zoom = ZOOM_DEFAULT;
    unsigned int smoothingTime = 125;
    float zoomTarget = ZOOM_DEFAULT;
};

} // namespace tarsune::client::scene
