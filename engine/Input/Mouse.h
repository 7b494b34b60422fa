#pragma once

#include "engine/Core/Vector.h"

namespace orvek::input {

class Event;
class EventManager;

// The mouse's view of the current event, and the cursor position and last
// move, which update follows on every mouse-move event.
class Mouse {
public:
    explicit Mouse(EventManager& eventManager);

    // On a mouse-move event: the new raw position, the move distance from the
    // previous one and the reported position (raw position times the modifier).
    void update();
    const orvek::core::Vector& getPosition() const { return position; }
    const orvek::core::Vector& getMoveDistance() const { return moveDistance; }
    const orvek::core::Vector& getWheelScrollDistance() const;
    bool isMove() const;
    bool isWheelScroll() const;
    bool isButtonPress() const;
    bool isButtonPress(int button) const;
    bool isButtonRelease() const;
    bool isButtonRelease(int button) const;
    bool isButton(int button) const;
    int getButton() const;
    // A move, button or wheel event.
    bool isEvent() const;
    // Window focus is not tracked.
    bool hasFocus() const { return true; }
    const orvek::core::Vector& getModifier() const { return modifier; }
    // Also recomputes the reported position at once.
    void setModifier(const orvek::core::Vector& value);
    // Queues a mouse move to the current position unless one is waiting already.
    void pushZeroMotion();

private:
    void updatePosition();

    const Event& currentEvent;
    EventManager& eventManager;
    orvek::core::Vector modifier;
    orvek::core::Vector moveDistance;
    orvek::core::Vector position;
    orvek::core::Vector rawPosition;
};

} // namespace orvek::input
