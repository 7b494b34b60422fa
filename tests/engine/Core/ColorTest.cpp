/*
 * Pins down how colours are read from text, written back, changed in place and converted between
 * RGB and HSV. Most tests walk a table of inputs with hand-worked results. They compare either
 * exactly with ==, where a value must survive unchanged, or through a helper that allows a small
 * tolerance, where arithmetic is involved. Expected parse errors go through a second helper that
 * constructs a colour, catches the exception and strips its location, so the tests compare just
 * the message.
 */
#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using orvek::core::Color;
using orvek::core::Vector;

namespace {

// The default tolerance suits values that are stored or parsed; the HSV tests pass 1e-5 because
// their results go through several divisions. Each check prints the whole colour, so one wrong
// component can be judged beside the other three.
void expectColor(const Color& actual, float red, float green, float blue, float alpha, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.getRed(), red, tolerance) << actual.toString();
    EXPECT_NEAR(actual.getGreen(), green, tolerance) << actual.toString();
    EXPECT_NEAR(actual.getBlue(), blue, tolerance) << actual.toString();
    EXPECT_NEAR(actual.getAlpha(), alpha, tolerance) << actual.toString();
}

// The message part of an exception's text, after ": Error: ".
std::string errorOf(const std::string& text) {
    try {
        const Color color(text);
        // Reached when the text was accepted. The failure is recorded without leaving the helper,
        // which then returns an empty string, so the caller's comparison with the expected message
        // fails as well.
        ADD_FAILURE() << '"' << text << "\" read as " << color.toString();
    } catch (const orvek::core::Exception& exception) {
        const std::string what = exception.what();
        const std::string marker = ": Error: ";
        const std::string::size_type position = what.find(marker);
        // For a text such as "place: Error: reason" this yields "reason". Without the marker the
        // whole text is returned, so a failing comparison shows what was thrown.
        if (position != std::string::npos) {
            return what.substr(position + marker.size());
        }
        return what;
    }
    return "";
}

} // namespace

TEST(ColorTest, NamedColorsReadAndWriteByName) {
    struct Case {
        const char* name;
        // Points at the shared constant itself, so the loop can check that object apart from the
        // colour built from the numbers beside it.
        const Color* color;
        float red;
        float green;
        float blue;
    };
    const Case cases[] = {
        {"Black", &Color::BLACK, 0, 0, 0},           {"Blue", &Color::BLUE, 0.25f, 0.5f, 1},
        {"Brown", &Color::BROWN, 0.75f, 0.5f, 0},    {"DarkGray", &Color::DARKGRAY, 0.33f, 0.33f, 0.33f},
        {"Gold", &Color::GOLD, 0.75f, 0.75f, 0.33f}, {"Gray", &Color::GRAY, 0.5f, 0.5f, 0.5f},
        {"Green", &Color::GREEN, 0, 0.75f, 0},       {"LightBlue", &Color::LIGHTBLUE, 0.5f, 0.75f, 1},
        {"LightGray", &Color::LIGHTGRAY, 0.75f, 0.75f, 0.75f},
        {"Orange", &Color::ORANGE, 1, 0.5f, 0},      {"Purple", &Color::PURPLE, 0.75f, 0, 0.75f},
        {"Red", &Color::RED, 0.75f, 0, 0},           {"Turquoise", &Color::TURQUOISE, 0, 0.75f, 0.75f},
        {"White", &Color::WHITE, 1, 1, 1},           {"Yellow", &Color::YELLOW, 0.75f, 0.75f, 0},
    };
    for (const Case& c : cases) {
        const Color expected(c.red, c.green, c.blue, 1);
        EXPECT_EQ(*c.color, expected) << c.name;
        EXPECT_EQ(Color(std::string(c.name)), expected) << c.name;
        // Compares addresses rather than values: two lookups of one name must yield the same
        // object.
        EXPECT_EQ(&Color::get(c.name), &Color::get(c.name));
        EXPECT_EQ(Color::get(c.name), expected) << c.name;
        // This colour was built from numbers, so its name has to be found by value.
        EXPECT_EQ(expected.toString(), c.name);
    }
    // The count equals the rows above, so a newly added named colour needs a row here too. NONE
    // stays outside the name table in both directions: its value has no name and "None" finds
    // nothing.
    EXPECT_EQ(Color::COLORS.size(), 15u);
    EXPECT_EQ(Color::NONE, Color(-1, -1, -1, 1));
    EXPECT_EQ(Color::COLORS.findName(Color::NONE), nullptr);
    EXPECT_EQ(Color::COLORS.find("None"), nullptr);
}

TEST(ColorTest, UnknownNamesThrow) {
    // Names match by exact case and without trimming. "Rgba(1 0 0 1)" has a capital and "rgba" has
    // no parenthesis, so both are looked up as names and get this message instead of the one for a
    // malformed rgba form.
    for (const char* name : {"red", "None", "", "RED", " Red", "Red ", "Rgba(1 0 0 1)", "rgba"}) {
        EXPECT_EQ(errorOf(name), "Color \"" + std::string(name) + "\" does not have a parser representation.");
    }
    EXPECT_THROW(Color::get("NONE"), orvek::core::Exception);
}

TEST(ColorTest, ReadsRgbaForm) {
    expectColor(Color(std::string("rgba(1 0 0)")), 1, 0, 0, 1);
    // Text after the closing parenthesis is ignored.
    expectColor(Color(std::string("rgba(0.2 0.4 0.6 0.5) tail")), 0.2f, 0.4f, 0.6f, 0.5f);
    // Components left out become 0, except alpha, which becomes 1.
    expectColor(Color(std::string("rgba()")), 0, 0, 0, 1);
    expectColor(Color(std::string("rgba(  0.5\t0.25 )")), 0.5f, 0.25f, 0, 1);
    // The fifth number is dropped, and values above 1 are kept without clamping.
    expectColor(Color(std::string("rgba(1 2 3 4 5)")), 1, 2, 3, 4);
    // The prefix commits the text to the rgba form, so a missing closing parenthesis is an invalid
    // colour, not an unknown name.
    EXPECT_EQ(errorOf("rgba(1 0 0 1"), "Invalid color: \"rgba(1 0 0 1\".");
    EXPECT_EQ(errorOf("rgba("), "Invalid color: \"rgba(\".");
}

TEST(ColorTest, WritesNameOrRgba) {
    EXPECT_EQ(Color(0.75f, 0, 0, 1).toString(), "Red");
    // The components are those of Red, but the alpha of 0.5 rules the name out.
    EXPECT_EQ(Color(0.75f, 0, 0, 0.5f).toString(), "rgba(0.75 0 0 0.5)");
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 0.8f).toString(), "rgba(1 0.5 0.25 0.8)");
    EXPECT_EQ(Color::NONE.toString(), "rgba(-1 -1 -1 1)");
    EXPECT_EQ(Color(0.33f, 0.33f, 0.33f, 1).toString(), "DarkGray");
    // The next float above 0.33f still prints as 0.33, yet the name DarkGray is not used: matching
    // a name needs exact equality, not equality of the printed digits.
    const float almost = std::nextafter(0.33f, 1.0f);
    EXPECT_EQ(Color(almost, 0.33f, 0.33f, 1).toString(), "rgba(0.33 0.33 0.33 1)");

    // Covers both written forms: GOLD comes back through its name, the others through rgba text,
    // including negative components and components above 1. The comparison is exact, so the
    // printed digits must be enough to restore each float.
    for (const Color& color : {Color::GOLD, Color(0.1f, 0.2f, 0.3f, 0.4f), Color::NONE, Color(2, -3, 0.5f, 1)}) {
        EXPECT_EQ(Color(color.toString()), color) << color.toString();
    }
}

TEST(ColorTest, AssignsBareNumbers) {
    Color color(0.1f, 0.2f, 0.3f, 0.4f);
    // Assignment takes bare numbers and overwrites just the leading components it finds. Here red
    // and green change while blue 0.3 and alpha 0.4 stay, unlike the rgba form, which fills gaps
    // with defaults.
    color = std::string("1 0.5");
    expectColor(color, 1, 0.5f, 0.3f, 0.4f);
    color = std::string("");
    expectColor(color, 1, 0.5f, 0.3f, 0.4f);
}

TEST(ColorTest, ComponentAccess) {
    Color color(0, 0, 0, 0.5f);
    // Alpha is not part of this call and must keep its 0.5.
    color.setRGB(0.1f, 0.2f, 0.3f);
    expectColor(color, 0.1f, 0.2f, 0.3f, 0.5f);
    color.setRed(1);
    color.setGreen(2);
    color.setBlue(3);
    color.setAlpha(4);
    expectColor(color, 1, 2, 3, 4);
    // A colour must hash like the same value seen as a Vector.
    EXPECT_EQ(hash_value(color), hash_value(static_cast<const Vector&>(color)));
}

TEST(ColorTest, RgbToHsv) {
    struct Case {
        Color rgb;
        float hue;
        float saturation;
        float value;
    };
    // Hue is a fraction of the full circle. For (0, 0.5, 1) blue is largest, so hue is (0 - 0.5) /
    // 1 / 6 + 4/6 = 7/12. For (1, 0, 0.5) the raw hue is -1/12, which wraps to 11/12. Black and
    // grey have no spread between components and must give hue 0 and saturation 0 instead of a
    // division by zero.
    const Case cases[] = {
        {Color(1, 0, 0, 0.5f), 0, 1, 1},
        {Color(0, 0.5f, 1, 1), 7.0f / 12.0f, 1, 1},
        {Color(0.75f, 0.75f, 0.33f, 1), 1.0f / 6.0f, 0.56f, 0.75f},
        {Color(0, 0, 0, 1), 0, 0, 0},
        {Color(0.4f, 0.4f, 0.4f, 0), 0, 0, 0.4f},
        {Color(1, 0, 0.5f, 1), 11.0f / 12.0f, 1, 1},
        {Color(0, 1, 0, 1), 1.0f / 3.0f, 1, 1},
        {Color(0.2f, 0.1f, 0.8f, 1), (0.2f - 0.1f) / 0.7f / 6.0f + 4.0f / 6.0f, 0.875f, 0.8f},
    };
    for (const Case& c : cases) {
        Color color = c.rgb;
        color.rgbToHSV();
        // Alpha is expected to be 1 whatever went in; the rows start with 0.5, 0 and 1.
        expectColor(color, c.hue, c.saturation, c.value, 1, 1e-5f);
        EXPECT_GE(color.h(), 0.0f);
        EXPECT_LT(color.h(), 1.0f);
    }
}

TEST(ColorTest, HsvToRgb) {
    struct Case {
        Color hsv;
        Color rgb;
    };
    // Worked row: hue 0.25 times 6 is 1.5, halfway through the second sector. With saturation 0.5
    // and value 0.8, green is 0.8, blue 0.8 * 0.5 = 0.4 and red 0.8 * (1 - 0.5 * 0.5) = 0.6. Hue 1
    // must equal hue 0.
    const Case cases[] = {
        {Color(0.5f, 1, 1, 0.2f), Color(0, 1, 1, 1)},   {Color(0, 0, 0.4f, 0.2f), Color(0.4f, 0.4f, 0.4f, 1)},
        {Color(0, 1, 1), Color(1, 0, 0)},              {Color(1, 1, 1), Color(1, 0, 0)},
        {Color(1.0f / 6.0f, 1, 1), Color(1, 1, 0)},    {Color(0.25f, 0.5f, 0.8f), Color(0.6f, 0.8f, 0.4f)},
        {Color(0.75f, 1, 0.5f), Color(0.25f, 0, 0.5f)}, {Color(11.0f / 12.0f, 1, 1), Color(1, 0, 0.5f)},
        // Hues outside 0..1 wrap around.
        {Color(1.25f, 0.5f, 0.8f), Color(0.6f, 0.8f, 0.4f)}, {Color(-0.25f, 1, 0.5f), Color(0.25f, 0, 0.5f)},
        {Color(3.5f, 1, 1), Color(0, 1, 1)},
    };
    for (const Case& c : cases) {
        Color color = c.hsv;
        color.hsvToRGB();
        expectColor(color, c.rgb.getRed(), c.rgb.getGreen(), c.rgb.getBlue(), 1, 1e-5f);
    }
}

TEST(ColorTest, HsvRoundTripRestoresRgb) {
    // Seven steps per component give 343 colours, covering greys, ties and each order of the three
    // components. Alpha starts at 0.25 and must end at 1, since the conversions do not preserve
    // it.
    const float steps[] = {0, 0.1f, 0.33f, 0.5f, 0.75f, 0.9f, 1};
    for (float red : steps) {
        for (float green : steps) {
            for (float blue : steps) {
                Color color(red, green, blue, 0.25f);
                color.rgbToHSV();
                color.hsvToRGB();
                expectColor(color, red, green, blue, 1, 1e-5f);
            }
        }
    }
}
