/*
 * Names the integer key codes that keyboard queries take as arguments and the held-key set uses as
 * positions. The constants are plain ints, so they pass to int parameters without a cast. Left and
 * right modifiers are separate codes, so a test for LEFT_SHIFT does not match RIGHT_SHIFT.
 */
#pragma once

namespace orvek::input {

// The keyboard's key codes (GLFW 3 numbering) that the engine reacts to.
class Key {
public:
    static constexpr int SPACE = 32;
    static constexpr int V = 86;
    static constexpr int ESCAPE = 256;
    static constexpr int ENTER = 257;
    static constexpr int TAB = 258;
    static constexpr int BACKSPACE = 259;
    static constexpr int F1 = 290;
    static constexpr int F4 = 293;
    static constexpr int KEYPAD_ENTER = 335;
    static constexpr int LEFT_SHIFT = 340;
    static constexpr int LEFT_CONTROL = 341;
    static constexpr int LEFT_ALT = 342;
    static constexpr int LEFT_SUPER = 343;
    static constexpr int RIGHT_SHIFT = 344;
    static constexpr int RIGHT_CONTROL = 345;
    static constexpr int RIGHT_ALT = 346;
    static constexpr int RIGHT_SUPER = 347;
};

} // namespace orvek::input
