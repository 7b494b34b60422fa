#pragma once

namespace orvek::gui {

// The message numbers of the widget set. BRING_TO_BACK, BRING_TO_FRONT,
// START_UPDATING, STOP_UPDATING and TOGGLE_PROGRESSIVE are requests that a
// component queues to the GUI root, which executes them between frame steps;
// every other number is sent at once to the sender's receivers. Only
// WHEEL_SCROLLED carries data (the wheel-scroll distance, an
// orvek::core::Vector valid during the delivery). ACTIVATED to SCROLLED are
// notifications whose meaning depends on the sending widget.
class MessageType {
public:
    MessageType() = delete;

    enum TYPE : unsigned int {
        BRING_TO_BACK = 0,
        BRING_TO_FRONT = 1,
        DOUBLE_PRESSED = 2,
        HIDDEN = 3,
        HINT_CHANGED = 4,
        HOVERED = 5,
        START_UPDATING = 6,
        TAB_PRESSED = 7,
        STOP_UPDATING = 8,
        PRESSED = 9,
        RELEASED = 11,
        DIMENSION_CHANGED = 12,
        RIGHT_PRESSED = 13,
        RIGHT_RELEASED = 14,
        SHOWN = 15,
        TOGGLE_PROGRESSIVE = 16,
        UNHOVERED = 17,
        WHEEL_SCROLLED = 18,
        ACTIVATED = 19,
        VALUE_CHANGED = 20,
        SELECTED = 21,
        TEXT_EDITED = 22,
        SCROLLED = 23,
    };
};

} // namespace orvek::gui
