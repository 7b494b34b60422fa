#pragma once

#include <span>
#include <string>

namespace tarsune::server::lookalikes {

// The characters of a UTF-8 text. A byte that begins no whole, valid
// sequence (a stray continuation byte, a cut-off sequence, an overlong form,
// a surrogate, a code beyond U+10FFFF) is left out.
std::u32string decode(const std::string& text);
// The characters as UTF-8.
std::string encode(const std::u32string& codes);

// Whether the character is drawn as nothing: a control character (C0, DEL,
// C1), a format character (the soft hyphen, the zero-width space,
// non-joiner and joiner, the word joiner, the byte-order mark, the
// bidirectional controls, ...), a default-ignorable one (variation
// selectors, fillers, tags) or a noncharacter.
bool isInvisible(char32_t code);
// Whether the character reads as a blank: the space, the no-break spaces,
// the spaces of other widths, the line and paragraph separators and the
// blank Braille pattern.
bool isBlank(char32_t code);

// The code that stands for the box the client draws for each character its
// fonts do not draw (orvek::core::GlyphCoverage); the client draws this code
// as that box too.
inline constexpr char32_t BOX = 0xFFFD;

// The characters as the client can draw them: composed (Unicode's NFC), and
// a character that the client does not draw but whose compatibility form (a
// full-width or mathematical letter, a ligature, an enclosed digit, ...) is
// drawn as that form's plain characters.
std::u32string drawable(const std::u32string& codes);

// The form in which names are compared, of characters as drawable gives
// them, so that two names a player cannot tell apart have one form: each
// character that the client does not draw is the box, each pair of
// characters that a name font draws alike is one (the table below), then
// the compatibility forms are their plain characters and the text takes
// Unicode's confusable skeleton (the security mechanisms for identifiers:
// "rn" is "m", a capital I a small l, the digit 0 a capital O, ...) with
// letters of either case alike, again until nothing changes. Blanks come
// out as single spaces, none at either end. With anyCase, letters of either
// case are alike before the skeleton too ("PAUI" then is "paui"; without,
// it is "paul").
std::u32string shape(const std::u32string& codes, bool anyCase);

// Two characters that a name font draws alike (the same pixels in the same
// place) at a size names are shown in, which the confusable data keeps
// apart: shape takes the first as the second.
struct DrawnAlike {
    char32_t code;
    char32_t as;
};
std::span<const DrawnAlike> getDrawnAlike();

} // namespace tarsune::server::lookalikes
