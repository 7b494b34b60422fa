/*
 * Carries the type of an input event together with its key, character, button, position and wheel
 * values. No setter checks its value or touches the type, so whoever fills an event sets the type
 * and the matching fields.
 */
#pragma once

#include <cstdint>

#include "engine/Core/Vector.h"

namespace orvek::input {

// One input event, a plain value. Only the fields of its kind carry meaning.
class Event {
public:
    // The default 0 equals EventType::NONE, so an event built without arguments stands for no
    // event.
    explicit Event(std::int32_t type = 0);

    std::int32_t getType() const { return type; }
    std::uint32_t getKeyboardCharacter() const { return keyboardCharacter; }
    std::int32_t getKeyboardKey() const { return keyboardKey; }
    std::int32_t getMouseButton() const { return mouseButton; }
    std::int32_t getMousePositionX() const { return mousePositionX; }
    std::int32_t getMousePositionY() const { return mousePositionY; }
    const orvek::core::Vector& getMouseWheelScrollDistance() const { return mouseWheelScrollDistance; }

    void setType(std::int32_t value) { type = value; }
    void setKeyboardCharacter(std::uint32_t value) { keyboardCharacter = value; }
    void setKeyboardKey(std::int32_t value) { keyboardKey = value; }
    void setMouseButton(std::int32_t value) { mouseButton = value; }
    void setMousePositionX(std::int32_t value) { mousePositionX = value; }
    void setMousePositionY(std::int32_t value) { mousePositionY = value; }
    void setMouseWheelScrollDistance(const orvek::core::Vector& value) { mouseWheelScrollDistance = value; }

private:
    std::uint32_t keyboardCharacter;
    std::int32_t keyboardKey;
    std::int32_t mouseButton;
    // Signed, so a position can be negative.
    std::int32_t mousePositionX;
    std::int32_t mousePositionY;
    orvek::core::Vector mouseWheelScrollDistance;
    std::int32_t type;
};

} // namespace orvek::input
