/*
 * Builds an event of the given type with zeroed values and a scroll distance of (0, 0, 0, 1).
 */
#include "engine/Input/Event.h"

namespace orvek::input {

Event::Event(std::int32_t type)
    : keyboardCharacter(0),
      keyboardKey(0),
      mouseButton(0),
      mousePositionX(0),
      mousePositionY(0),
      mouseWheelScrollDistance(0.0f, 0.0f, 0.0f, 1.0f),
      type(type) {}

} // namespace orvek::input
