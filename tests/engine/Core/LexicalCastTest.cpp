/*
 * Pins down the conversions between numbers and text, above all at their limits. Formatting trims
 * and rounds; parsing follows the C conversions but refuses a text that is not used up to its end.
 * A refusal is an Exception whose message is the refused text, which thrownMessage() extracts for
 * comparison.
 */
#include "engine/Core/LexicalCast.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvek::core;

namespace {

// The message part of a thrown exception: everything after ": Error: ".
template <typename F>
std::string thrownMessage(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        const std::string text = e.what();
        const std::size_t at = text.find(": Error: ");
        // The marker is 9 characters long. The two texts in angle brackets keep a missing marker
        // or a missing exception distinct from an empty message, which some tests expect.
        return at == std::string::npos ? "<no marker>" : text.substr(at + 9);
    }
    return "<nothing thrown>";
}

} // namespace

TEST(LexicalCast, FormatsNumbers) {
    EXPECT_EQ(toString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(toString(4294967295u), "4294967295");
    EXPECT_EQ(toString(-5L), "-5");
    EXPECT_EQ(toString(7UL), "7");
    // Values are rounded to six decimals and lose their trailing zeros: 2.0000006 becomes
    // "2.000001", while 0.0000001 becomes "0". The sign survives rounding to zero, hence "-0".
    const struct { double value; const char* text; } doubles[] = {
        {0.5, "0.5"}, {10.0, "10"}, {0.0000001, "0"}, {2.5, "2.5"}, {3.0, "3"}, {100.0, "100"},
        {0.0, "0"}, {1234.5678, "1234.5678"}, {-0.0, "-0"}, {1.0000004, "1"}, {-0.0000004, "-0"},
        {2.0000006, "2.000001"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(toString(c.value), c.text) << c.value;
    }
    EXPECT_EQ(toString(0.1f), "0.1");
    // 1e55 has 56 digits and is still formatted; 1e56, one digit longer, is refused with an empty
    // message.
    EXPECT_EQ(toString(1e55).size(), 56u);
    EXPECT_EQ(thrownMessage([] { toString(1e56); }), "");
    EXPECT_EQ(thrownMessage([] { toString(1e300); }), "");
    int a = 0;
    int b = 0;
    EXPECT_EQ(toString(&a), toString(&a));
    EXPECT_NE(toString(&a), toString(&b));
}

TEST(LexicalCast, HexStringUsesSignedCharacters) {
    EXPECT_EQ(toHexString(""), "");
    EXPECT_EQ(toHexString("abc"), "616263");
    // Bytes are not padded to two digits, so the newline adds just "a".
    EXPECT_EQ(toHexString("A\n"), "41a");
    // As a signed character 200 is -56, and widening it to int gives ffffffc8.
    EXPECT_EQ(toHexString(std::string(1, static_cast<char>(200))), "ffffffc8");
}

TEST(LexicalCast, ParsesWholeTextsOnly) {
    EXPECT_TRUE(toBool("1"));
    EXPECT_FALSE(toBool("0"));
    for (const char* bad : {"true", "", " 1", "01", "1 "}) {
        EXPECT_EQ(thrownMessage([&] { toBool(bad); }), bad);
    }

    // Leading spaces are skipped, an empty text is 0, and values out of range are clamped to the
    // limits of int.
    const struct { const char* text; int base; int value; } ints[] = {
        {"42", 10, 42}, {"  42", 10, 42}, {"", 10, 0}, {"99999999999", 10, 2147483647},
        {"-99999999999", 10, -2147483647 - 1}, {"0x1F", 16, 31}, {"+7", 10, 7}, {"-7", 10, -7},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(toInt(c.text, c.base), c.value) << c.text;
    }
    for (const char* bad : {"42 ", "   ", "4x", "-"}) {
        EXPECT_EQ(thrownMessage([&] { toInt(bad, 10); }), bad);
    }

    // A minus sign wraps around modulo 2 to the 32nd, so "-4294967295" gives 1. A magnitude beyond
    // 32 bits is clamped to the maximum, with or without the sign.
    const struct { const char* text; unsigned int value; } unsigneds[] = {
        {"-1", 4294967295u}, {"4294967296", 4294967295u}, {"4294967295", 4294967295u}, {"", 0u},
        {"-4294967295", 1u}, {"-4294967296", 4294967295u}, {"  12", 12u},
    };
    for (const auto& c : unsigneds) {
        EXPECT_EQ(toUnsignedInt(c.text, 10), c.value) << c.text;
    }
    EXPECT_EQ(thrownMessage([] { toUnsignedInt("12 ", 10); }), "12 ");

    EXPECT_FLOAT_EQ(toFloat("1.5"), 1.5f);
    EXPECT_EQ(thrownMessage([] { toFloat("1,5"); }), "1,5");
    EXPECT_DOUBLE_EQ(toDouble("1e3"), 1000.0);
    EXPECT_TRUE(std::isinf(toDouble("inf")));
    EXPECT_EQ(toDouble(""), 0.0);
    // Too large for a float, which gives infinity instead of an exception.
    EXPECT_TRUE(std::isinf(toFloat("1e39")));
}

// The C conversions stop at a NUL as at the text's end; a number followed by a
// NUL and more characters is still not a whole-text number.
TEST(LexicalCast, EmbeddedNulIsNotTheEnd) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows in the string's size. Some literals are split
    // because "\01" would be read as a single octal escape.
    const std::string texts[] = {"12\0"s, "12\0x"s, "\0"s, "1\0"s "1"s, "0x1F\0"s, "1.5\0"s "5"s};
    for (const std::string& text : texts) {
        // The exception's text is a C string: it shows the text up to the NUL.
        const std::string message = text.c_str();
        // The size tells apart cases whose visible text is the same, such as "12" followed by a
        // NUL with and without an "x".
        const std::string shown = "size " + std::to_string(text.size()) + ": " + message;
        EXPECT_EQ(thrownMessage([&] { toInt(text, 0); }), message) << shown;
        EXPECT_EQ(thrownMessage([&] { toUnsignedInt(text, 0); }), message) << shown;
        EXPECT_EQ(thrownMessage([&] { toDouble(text); }), message) << shown;
        EXPECT_EQ(thrownMessage([&] { toFloat(text); }), message) << shown;
        EXPECT_EQ(thrownMessage([&] { toBool(text); }), message) << shown;
    }
    // The same texts without the NUL and what follows it still convert.
    EXPECT_EQ(toInt("12", 0), 12);
    EXPECT_EQ(toUnsignedInt("0x1F", 0), 31u);
    EXPECT_DOUBLE_EQ(toDouble("1.5"), 1.5);
}
