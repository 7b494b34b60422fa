/*
 * Gives each kind of event its own int constant to compare with Event::getType. The deleted
 * constructor leaves the class as a mere scope for them.
 */
#pragma once

namespace orvek::input {

// The kind of an input event.
class EventType {
public:
    EventType() = delete;

    static constexpr int NONE = 0;
    static constexpr int CHARACTER = 1;
    static constexpr int KEY_PRESS = 2;
    static constexpr int KEY_RELEASE = 3;
    static constexpr int KEY_REPEAT = 4;
    static constexpr int MOUSE_BUTTON_PRESS = 5;
    static constexpr int MOUSE_BUTTON_RELEASE = 6;
    static constexpr int MOUSE_MOVE = 7;
    static constexpr int MOUSE_WHEEL_SCROLL = 8;
    static constexpr int QUIT = 9;
};

} // namespace orvek::input
