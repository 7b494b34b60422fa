/*
 * Checks the conversion between UTF-8 bytes and code points in both directions, and that
 * construction, comparison and appending accept C strings, std::string, std::u32string and single
 * code points alike. Malformed input is dropped without an error, and the text around it stays.
 */
#include "engine/Video/UTF32String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::video::UTF32String;

struct DecodeCase {
    const char* label;
    // A std::string, because a C string could not carry the embedded NUL.
    std::string bytes;
    std::u32string codePoints;
};

TEST(UTF32String, DecodesUTF8SkippingWhatDoesNotDecode) {
    // Literals are split before "b" because a hex escape would swallow it as another digit. C0 AF
    // spells "/" in two bytes and ED A0 80 spells U+D800; both are forbidden forms.
    const DecodeCase cases[] = {
        {"two-byte letter", "\xC3\x84", U"\u00C4"},
        {"three-byte sign", "\xE2\x82\xAC", U"\u20AC"},
        {"four-byte symbol", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"ends inside a sequence", "ab\xE2\x82", U"ab"},
        {"stray continuation byte", "a\x80" "b", U"ab"},
        {"overlong form", "a\xC0\xAF" "b", U"ab"},
        {"encoded surrogate", "a\xED\xA0\x80" "b", U"ab"},
        {"embedded NUL kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"empty", "", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<const std::u32string&>(UTF32String(c.bytes)), c.codePoints) << c.label;
    }
    EXPECT_EQ(UTF32String("a\0b").size(), 1u) << "a C string ends at its NUL";
}

TEST(UTF32String, EncodesLeavingOutInvalidCodePoints) {
    EXPECT_EQ(UTF32String(0x20ACu).toString(), "\xE2\x82\xAC");
    EXPECT_EQ(UTF32String(0xD800u).toString(), "");
    EXPECT_EQ(UTF32String(0x110000u).toString(), "");
    EXPECT_EQ(UTF32String("\xC3\x84").toString(), "\xC3\x84");
}

TEST(UTF32String, ComparesAndAppendsInEveryForm) {
    UTF32String text("ab");
    EXPECT_TRUE(text == "a\x80" "b");
    EXPECT_TRUE(text == std::string("ab"));
    EXPECT_TRUE(text == std::u32string(U"ab"));
    EXPECT_TRUE(text != "abc");
    EXPECT_FALSE(text != UTF32String("ab"));
    text += "";
    EXPECT_EQ(text.size(), 2u);
    text += 0xC4u;
    text += std::string("\xE2\x82\xAC");
    text += std::u32string(U"!");
    EXPECT_EQ(text.toString(), "ab\xC3\x84\xE2\x82\xAC!");
    // Iterators step by code point, so this takes "b" and U+00C4 although the latter is two bytes
    // in UTF-8.
    const UTF32String part(text.begin() + 1, text.begin() + 3);
    EXPECT_TRUE(part == std::u32string(U"b\u00C4"));
}

} // namespace
