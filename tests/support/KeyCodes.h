#pragma once

// The window library's key codes the tests feed as key events, by the names
// its header gives them, without the header itself.

namespace tarsune::testing::keys {

constexpr int KEY_A = 65;
constexpr int KEY_B = 66;
constexpr int KEY_P = 80;
constexpr int KEY_U = 85;
constexpr int KEY_V = 86;
constexpr int KEY_Y = 89;
constexpr int KEY_ESCAPE = 256;
constexpr int KEY_ENTER = 257;
constexpr int KEY_TAB = 258;
constexpr int KEY_BACKSPACE = 259;
constexpr int KEY_DOWN = 264;
constexpr int KEY_UP = 265;
constexpr int KEY_PRINT_SCREEN = 283;
constexpr int KEY_F1 = 290;
constexpr int KEY_F4 = 293;
constexpr int KEY_KP_ENTER = 335;
constexpr int KEY_LEFT_SHIFT = 340;
constexpr int KEY_LEFT_CONTROL = 341;
constexpr int KEY_LEFT_ALT = 342;
constexpr int KEY_RIGHT_CONTROL = 345;
constexpr int KEY_RIGHT_ALT = 346;

} // namespace tarsune::testing::keys
