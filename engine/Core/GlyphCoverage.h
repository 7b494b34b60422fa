#pragma once

#include <cstdint>

namespace orvek::core {

// Which characters the game's text draws with a glyph of their own, known
// without a font or a display, so that a program that draws nothing (the game
// server comparing player names) reads a text as the client shows it.
//
// A font holds the codes below END (Basic Latin to Latin Extended-A). Every
// font of the data set has a glyph for each of them but the control
// characters (C0, DEL, C1); Play, the body font, lacks the no-break space,
// which the text draws with the space's glyph. Any other code, and a control
// character, is drawn as the missing-glyph box: the font's own missing-glyph
// shape where it has a visible one, else a box the text engine draws. The
// font tests hold this table to every font of the data set.
class GlyphCoverage {
public:
    // One past the last code a font's table holds.
    static constexpr char32_t END = 0x180;

    GlyphCoverage() = delete;

    // C0 controls, DEL and the C1 controls: never drawn as a glyph of their
    // own, so that a line break or a tab in a name shows as a box on its line.
    static bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }
    // Whether the code is drawn as a glyph of its own (the no-break space as
    // the space); false for a code drawn as the missing-glyph box.
    static bool isDrawn(char32_t code) { return code < END && !isControl(code); }
};

} // namespace orvek::core
