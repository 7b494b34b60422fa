#pragma once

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
// bidirectional controls, ...), a variation selector, a filler, a tag or a
// noncharacter.
bool isInvisible(char32_t code);
// Whether the character reads as a blank: the space, the no-break spaces and
// the spaces of other widths.
bool isBlank(char32_t code);

// Appends the character to a name's form as a player sees it, so that names
// that only look alike have one form: invisible characters are left out,
// blanks are spaces, compatibility forms (full-width letters, mathematical
// and enclosed letters, ligatures, ...) are their plain letters, letters of
// other scripts that look like Latin ones (Cyrillic "о", Greek "Α", ...) are
// those, letters are small, and a combining mark joins the letter before it
// where the two make a letter the client draws (codes 0 to 383), else is
// left out. Any other character beyond those codes, which the client draws
// as its missing-glyph box, is U+FFFD.
void appendFolded(char32_t code, std::u32string& form);

} // namespace tarsune::server::lookalikes
