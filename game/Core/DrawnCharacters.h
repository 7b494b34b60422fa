#pragma once

#include <span>

namespace tarsune::core {

// The characters that every font a player's name is drawn in has a glyph
// for: the body, heading and shadowed fonts of each of the client's text
// style sets (Play and DejaVu Sans, regular and bold). On some client any
// other character is drawn as the missing-glyph box. The game server, which
// loads no font, compares names in the form this gives them.
class DrawnCharacters {
public:
    // A run of character codes, first to last.
    struct Range {
        char32_t first;
        char32_t last;
    };

    DrawnCharacters() = delete;

    // Whether every name font draws the character.
    static bool isDrawn(char32_t code);
    // The drawn characters, as runs sorted by their first code. The table is
    // written from the fonts of the data set (a test reads the fonts again and
    // fails when they draw other characters).
    static std::span<const Range> getRanges();
};

} // namespace tarsune::core
