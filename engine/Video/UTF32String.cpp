/*
 * Converts between UTF-8 and 32-bit elements at the edges of the string type. Narrow text passes
 * through decode before it is stored, appended or compared, and toString goes back through encode.
 * Elements that arrive as 32-bit values are stored unchecked, so an invalid one stays in the
 * string until encode drops it.
 */
#include "engine/Video/UTF32String.h"

#include <cstring>

#include <boost/locale/encoding_utf.hpp>

namespace orvek::video {

std::u32string UTF32String::decode(const char* begin, const char* end) {
    // The result can hold fewer elements than there are bytes: 0xC3 0xA9 becomes the single
    // element U+00E9, and a stray 0xFF becomes none.
    return boost::locale::conv::utf_to_utf<char32_t>(begin, end, boost::locale::conv::skip);
}

std::string UTF32String::encode(const std::u32string& text) {
    return boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size(), boost::locale::conv::skip);
}

UTF32String::UTF32String(unsigned int codePoint) : std::u32string(1, static_cast<char32_t>(codePoint)) {}

UTF32String::UTF32String(const std::string& text) : std::u32string(decode(text.data(), text.data() + text.size())) {}

// The pointer must not be null, as strlen reads it; the std::string overload uses the stored size
// and so keeps embedded NULs.
UTF32String::UTF32String(const char* text) : std::u32string(decode(text, text + std::strlen(text))) {}

UTF32String::UTF32String(const std::u32string& text) : std::u32string(text) {}

UTF32String::UTF32String(std::u32string::const_iterator begin, std::u32string::const_iterator end)
    : std::u32string(begin, end) {}

UTF32String::~UTF32String() = default;

UTF32String& UTF32String::operator+=(unsigned int codePoint) {
    push_back(static_cast<char32_t>(codePoint));
    return *this;
}

UTF32String& UTF32String::operator+=(const char* text) {
    append(decode(text, text + std::strlen(text)));
    return *this;
}

UTF32String& UTF32String::operator+=(const std::string& text) {
    append(decode(text.data(), text.data() + text.size()));
    return *this;
}

UTF32String& UTF32String::operator+=(const std::u32string& text) {
    append(text);
    return *this;
}

bool UTF32String::operator==(const char* text) const {
    return static_cast<const std::u32string&>(*this) == decode(text, text + std::strlen(text));
}

bool UTF32String::operator==(const std::string& text) const {
    // Comparing decoded forms makes narrow text with skipped bytes equal to the same text without
    // them.
    return static_cast<const std::u32string&>(*this) == decode(text.data(), text.data() + text.size());
}

bool UTF32String::operator==(const std::u32string& text) const {
    // The cast selects the base class's comparison; without it this operator would call itself
    // without end.
    return static_cast<const std::u32string&>(*this) == text;
}

bool UTF32String::operator==(const UTF32String& text) const {
    return static_cast<const std::u32string&>(*this) == static_cast<const std::u32string&>(text);
}

bool UTF32String::operator!=(const char* text) const { return !operator==(text); }
bool UTF32String::operator!=(const std::string& text) const { return !operator==(text); }
bool UTF32String::operator!=(const std::u32string& text) const { return !operator==(text); }
bool UTF32String::operator!=(const UTF32String& text) const { return !operator==(text); }

std::string UTF32String::toString() const { return encode(*this); }

} // namespace orvek::video
