/*
 * Follows the cursor through mouse-move events and answers questions about the current event.
 * update takes the event's coordinates into rawPosition and moveDistance, and updatePosition
 * derives the scaled position from them; setModifier rescales the same raw position. The button,
 * wheel and type queries keep no state and read currentEvent at each call. pushZeroMotion works
 * the other way round and puts an event into the manager's queue.
 */
#include "engine/Input/Mouse.h"

#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"

namespace orvek::input {

using orvek::core::Vector;

// The event manager must outlive the mouse, which keeps references to it and to its current event.
// The modifier starts at 1 in x and y, so raw and reported positions agree until setModifier is
// called.
Mouse::Mouse(EventManager& eventManager)
    : currentEvent(eventManager.get()),
      eventManager(eventManager),
      modifier(1.0f, 1.0f, 0.0f, 1.0f),
      moveDistance(0.0f, 0.0f, 0.0f, 1.0f),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      rawPosition(0.0f, 0.0f, 0.0f, 1.0f) {}

void Mouse::update() {
    // Other events leave the position and moveDistance as they are, so moveDistance still holds
    // the last move while a button event is handled.
    if (currentEvent.getType() != EventType::MOUSE_MOVE) {
        return;
    }
    // The old raw position has to be saved before it is overwritten. Going from raw x 100 to 130
    // gives a distance of 30 whatever the modifier is, because both values are unscaled; the first
    // move is measured from 0, 0.
    const Vector previous = rawPosition;
    rawPosition = Vector(static_cast<float>(currentEvent.getMousePositionX()),
                         static_cast<float>(currentEvent.getMousePositionY()), 0.0f, 1.0f);
    moveDistance = rawPosition - previous;
    updatePosition();
}

void Mouse::updatePosition() {
    // Computed from the raw position and not from the previous result, so that repeated calls do
    // not apply the modifier twice: raw x 200 with a modifier of 0.5 gives 100 every time.
    position = Vector(rawPosition.getX() * modifier.getX(), rawPosition.getY() * modifier.getY(), 0.0f, 1.0f);
}

const Vector& Mouse::getWheelScrollDistance() const {
    return currentEvent.getMouseWheelScrollDistance();
}

bool Mouse::isMove() const {
    return currentEvent.getType() == EventType::MOUSE_MOVE;
}

bool Mouse::isWheelScroll() const {
    return currentEvent.getType() == EventType::MOUSE_WHEEL_SCROLL;
}

bool Mouse::isButtonPress() const {
    return currentEvent.getType() == EventType::MOUSE_BUTTON_PRESS;
}

bool Mouse::isButtonPress(int button) const {
    return isButtonPress() && currentEvent.getMouseButton() == button;
}

bool Mouse::isButtonRelease() const {
    return currentEvent.getType() == EventType::MOUSE_BUTTON_RELEASE;
}

bool Mouse::isButtonRelease(int button) const {
    return isButtonRelease() && currentEvent.getMouseButton() == button;
}

bool Mouse::isButton(int button) const {
    return currentEvent.getMouseButton() == button;
}

int Mouse::getButton() const {
    return currentEvent.getMouseButton();
}

bool Mouse::isEvent() const {
    const int type = currentEvent.getType();
    return type == EventType::MOUSE_MOVE || type == EventType::MOUSE_BUTTON_PRESS ||
           type == EventType::MOUSE_BUTTON_RELEASE || type == EventType::MOUSE_WHEEL_SCROLL;
}

void Mouse::setModifier(const Vector& value) {
    modifier = value;
    updatePosition();
}

void Mouse::pushZeroMotion() {
    for (const Event& event : eventManager.getAll()) {
        if (event.getType() == EventType::MOUSE_MOVE) {
            return;
        }
    }
    Event event(EventType::MOUSE_MOVE);
    event.setMousePositionX(static_cast<int>(position.getX()));
    event.setMousePositionY(static_cast<int>(position.getY()));
    eventManager.add(event);
}

} // namespace orvek::input
