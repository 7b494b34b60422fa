/*
 * Compares the toolkit's key codes with those of GLFW while compiling, so there is no test to run
 * and GoogleTest is not included. The match lets a code from GLFW be used as a Key value, and the
 * other way round, without a translation table. A key added to Key needs a line of its own here,
 * since nothing checks for a missing one.
 */
#include "engine/Input/Key.h"

#include <GLFW/glfw3.h>

namespace {

using orvek::input::Key;

// Every code of the table is the window library's own for its key: a wrong
// one stops the build.
static_assert(Key::SPACE == GLFW_KEY_SPACE);
// Both sides have to be compile-time constants, so the members of Key must stay such.
static_assert(Key::APOSTROPHE == GLFW_KEY_APOSTROPHE);
static_assert(Key::COMMA == GLFW_KEY_COMMA);
static_assert(Key::MINUS == GLFW_KEY_MINUS);
static_assert(Key::PERIOD == GLFW_KEY_PERIOD);
static_assert(Key::SLASH == GLFW_KEY_SLASH);
// A C++ name cannot begin with a digit, hence the prefix. GLFW gives printable keys their ASCII
// code, so DIGIT_0 is 48 and not 0.
static_assert(Key::DIGIT_0 == GLFW_KEY_0);
static_assert(Key::DIGIT_1 == GLFW_KEY_1);
static_assert(Key::DIGIT_2 == GLFW_KEY_2);
static_assert(Key::DIGIT_3 == GLFW_KEY_3);
static_assert(Key::DIGIT_4 == GLFW_KEY_4);
static_assert(Key::DIGIT_5 == GLFW_KEY_5);
static_assert(Key::DIGIT_6 == GLFW_KEY_6);
static_assert(Key::DIGIT_7 == GLFW_KEY_7);
static_assert(Key::DIGIT_8 == GLFW_KEY_8);
static_assert(Key::DIGIT_9 == GLFW_KEY_9);
static_assert(Key::SEMICOLON == GLFW_KEY_SEMICOLON);
static_assert(Key::EQUAL == GLFW_KEY_EQUAL);
// The codes are those of the capital letters, 65 for A, whether or not shift is held. They name a
// place on the US layout and not the character typed, which arrives as a character event.
static_assert(Key::A == GLFW_KEY_A);
static_assert(Key::B == GLFW_KEY_B);
static_assert(Key::C == GLFW_KEY_C);
static_assert(Key::D == GLFW_KEY_D);
static_assert(Key::E == GLFW_KEY_E);
static_assert(Key::F == GLFW_KEY_F);
static_assert(Key::G == GLFW_KEY_G);
static_assert(Key::H == GLFW_KEY_H);
static_assert(Key::I == GLFW_KEY_I);
static_assert(Key::J == GLFW_KEY_J);
static_assert(Key::K == GLFW_KEY_K);
static_assert(Key::L == GLFW_KEY_L);
static_assert(Key::M == GLFW_KEY_M);
static_assert(Key::N == GLFW_KEY_N);
static_assert(Key::O == GLFW_KEY_O);
static_assert(Key::P == GLFW_KEY_P);
static_assert(Key::Q == GLFW_KEY_Q);
static_assert(Key::R == GLFW_KEY_R);
static_assert(Key::S == GLFW_KEY_S);
static_assert(Key::T == GLFW_KEY_T);
static_assert(Key::U == GLFW_KEY_U);
static_assert(Key::V == GLFW_KEY_V);
static_assert(Key::W == GLFW_KEY_W);
static_assert(Key::X == GLFW_KEY_X);
static_assert(Key::Y == GLFW_KEY_Y);
static_assert(Key::Z == GLFW_KEY_Z);
static_assert(Key::LEFT_BRACKET == GLFW_KEY_LEFT_BRACKET);
static_assert(Key::BACKSLASH == GLFW_KEY_BACKSLASH);
static_assert(Key::RIGHT_BRACKET == GLFW_KEY_RIGHT_BRACKET);
static_assert(Key::GRAVE_ACCENT == GLFW_KEY_GRAVE_ACCENT);
// The keys without a printable character start here, at 256, so a code does not fit into one byte.
static_assert(Key::ESCAPE == GLFW_KEY_ESCAPE);
static_assert(Key::ENTER == GLFW_KEY_ENTER);
static_assert(Key::TAB == GLFW_KEY_TAB);
static_assert(Key::BACKSPACE == GLFW_KEY_BACKSPACE);
static_assert(Key::INSERT == GLFW_KEY_INSERT);
// The Windows headers define DELETE as a macro; included ahead of this, they would break the line
// and the declaration in Key.
static_assert(Key::DELETE == GLFW_KEY_DELETE);
static_assert(Key::RIGHT == GLFW_KEY_RIGHT);
static_assert(Key::LEFT == GLFW_KEY_LEFT);
static_assert(Key::DOWN == GLFW_KEY_DOWN);
static_assert(Key::UP == GLFW_KEY_UP);
static_assert(Key::PAGE_UP == GLFW_KEY_PAGE_UP);
static_assert(Key::PAGE_DOWN == GLFW_KEY_PAGE_DOWN);
static_assert(Key::HOME == GLFW_KEY_HOME);
static_assert(Key::END == GLFW_KEY_END);
static_assert(Key::CAPS_LOCK == GLFW_KEY_CAPS_LOCK);
static_assert(Key::SCROLL_LOCK == GLFW_KEY_SCROLL_LOCK);
static_assert(Key::NUM_LOCK == GLFW_KEY_NUM_LOCK);
static_assert(Key::PRINT_SCREEN == GLFW_KEY_PRINT_SCREEN);
static_assert(Key::PAUSE == GLFW_KEY_PAUSE);
// GLFW goes on to F25; the checks end at F12.
static_assert(Key::F1 == GLFW_KEY_F1);
static_assert(Key::F2 == GLFW_KEY_F2);
static_assert(Key::F3 == GLFW_KEY_F3);
static_assert(Key::F4 == GLFW_KEY_F4);
static_assert(Key::F5 == GLFW_KEY_F5);
static_assert(Key::F6 == GLFW_KEY_F6);
static_assert(Key::F7 == GLFW_KEY_F7);
static_assert(Key::F8 == GLFW_KEY_F8);
static_assert(Key::F9 == GLFW_KEY_F9);
static_assert(Key::F10 == GLFW_KEY_F10);
static_assert(Key::F11 == GLFW_KEY_F11);
static_assert(Key::F12 == GLFW_KEY_F12);
// Keypad digits have codes apart from the digit row, 320 against 48 for zero, so code that accepts
// a digit key has to test both.
static_assert(Key::KEYPAD_0 == GLFW_KEY_KP_0);
static_assert(Key::KEYPAD_1 == GLFW_KEY_KP_1);
static_assert(Key::KEYPAD_2 == GLFW_KEY_KP_2);
static_assert(Key::KEYPAD_3 == GLFW_KEY_KP_3);
static_assert(Key::KEYPAD_4 == GLFW_KEY_KP_4);
static_assert(Key::KEYPAD_5 == GLFW_KEY_KP_5);
static_assert(Key::KEYPAD_6 == GLFW_KEY_KP_6);
static_assert(Key::KEYPAD_7 == GLFW_KEY_KP_7);
static_assert(Key::KEYPAD_8 == GLFW_KEY_KP_8);
static_assert(Key::KEYPAD_9 == GLFW_KEY_KP_9);
static_assert(Key::KEYPAD_DECIMAL == GLFW_KEY_KP_DECIMAL);
static_assert(Key::KEYPAD_DIVIDE == GLFW_KEY_KP_DIVIDE);
static_assert(Key::KEYPAD_MULTIPLY == GLFW_KEY_KP_MULTIPLY);
static_assert(Key::KEYPAD_SUBTRACT == GLFW_KEY_KP_SUBTRACT);
static_assert(Key::KEYPAD_ADD == GLFW_KEY_KP_ADD);
// Also distinct from ENTER: 335 against 257.
static_assert(Key::KEYPAD_ENTER == GLFW_KEY_KP_ENTER);
static_assert(Key::KEYPAD_EQUAL == GLFW_KEY_KP_EQUAL);
// Left and right modifiers differ in code, so a chord listing the left Alt is not met by the right
// one.
static_assert(Key::LEFT_SHIFT == GLFW_KEY_LEFT_SHIFT);
static_assert(Key::LEFT_CONTROL == GLFW_KEY_LEFT_CONTROL);
static_assert(Key::LEFT_ALT == GLFW_KEY_LEFT_ALT);
static_assert(Key::LEFT_SUPER == GLFW_KEY_LEFT_SUPER);
static_assert(Key::RIGHT_SHIFT == GLFW_KEY_RIGHT_SHIFT);
static_assert(Key::RIGHT_CONTROL == GLFW_KEY_RIGHT_CONTROL);
static_assert(Key::RIGHT_ALT == GLFW_KEY_RIGHT_ALT);
static_assert(Key::RIGHT_SUPER == GLFW_KEY_RIGHT_SUPER);
// At 348 this is the highest code GLFW defines, which is why the keyboard tests take 349 as the
// first one outside the table.
static_assert(Key::MENU == GLFW_KEY_MENU);

} // namespace
