#pragma once

#include "engine/Input/Event.h"

namespace inputtesting {

// A keyboard event of the given type for the key code.
inline orvek::input::Event key(int type, int code) {
    orvek::input::Event event(type);
    event.setKeyboardKey(code);
    return event;
}

} // namespace inputtesting
