/*
 * Pins the exact strings that the formatter builds from numbers: sign, rounding, colour markup and
 * the line break before a caption. The cases are mostly tables that pair a value and its flags
 * with the full expected text, so a change to a single character of markup fails here. The sign in
 * the text and the colour around it are decided separately, and several cases exist to show where
 * the two disagree. Signed, unsigned and double values go through the same formatting call name
 * but are checked apart, since their edge cases differ.
 */
#include "game/World/Formatter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LoggerState.h"

namespace {

using tarsune::world::Formatter;

const std::string RED = "<style color='Red'/>";
const std::string GREEN = "<style color='Green'/>";
// Coloured text ends by switching back to this style, not by a closing tag, so whatever follows it
// is drawn in the default colour.
const std::string DEFAULT = "<style color='Default'/>";

std::string red(const std::string& text) {
    return RED + text + DEFAULT;
}
std::string green(const std::string& text) {
    return GREEN + text + DEFAULT;
}

// The flags stand in the order in which the resource calls take them. As the tables show, good
// switches on the colour of values from zero up and bad that of values below zero, while reversed
// swaps the two colours for nonzero values.
struct Flags {
    bool good;
    bool bad;
    bool reversed;
};

// Zero counts as not negative, and a stock gets no plus: 250 stays "250".
TEST(FormatterTest, StocksAreRedOnlyBelowZero) {
    EXPECT_EQ(Formatter::formatStock(-12), red("-12"));
    EXPECT_EQ(Formatter::formatStock(0), "0");
    EXPECT_EQ(Formatter::formatStock(250), "250");
}

TEST(FormatterTest, SignedResourcesAreColouredByValueAndFlags) {
    struct Case {
        int value;
        Flags flags;
        std::string expected;
    };
    // The first two flags follow the sign, not the colour. A reversed 3 would be red, yet with
    // good off and bad on it stays plain, because good governs rises. Zero takes the good flag and
    // stays green even when reversed.
    const std::vector<Case> cases{
        {3, {true, true, false}, green("+3")},
        {-3, {true, true, false}, red("-3")},
        {0, {true, true, false}, green("+0")},
        {3, {false, true, false}, "+3"},
        {-3, {true, false, false}, "-3"},
        {3, {true, true, true}, red("+3")},
        {0, {true, true, true}, green("+0")},
        {-3, {true, true, true}, green("-3")},
        {3, {false, true, true}, "+3"},
        {-3, {true, false, true}, "-3"},
        {0, {false, false, false}, "+0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatter::formatResource(c.value, c.flags.good, c.flags.bad, c.flags.reversed), c.expected)
            << c.value << " " << c.flags.good << c.flags.bad << c.flags.reversed;
    }
}

// 4000000000 does not fit a 32-bit int and would wrap to -294967296 there. With bad off that would
// come out as a plain negative number, so the green "+4000000000" proves that the value stays
// unsigned.
TEST(FormatterTest, UnsignedResourcesNeverTakeTheNegativeRow) {
    struct Case {
        unsigned int value;
        Flags flags;
        std::string expected;
    };
    const std::vector<Case> cases{
        {7, {false, false, false}, "+7"},
        {7, {true, true, false}, green("+7")},
        {0, {true, true, false}, green("+0")},
        {0, {false, true, false}, "+0"},
        {7, {true, true, true}, red("+7")},
        {0, {true, true, true}, green("+0")},
        {4000000000u, {true, false, false}, green("+4000000000")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatter::formatResource(c.value, c.flags.good, c.flags.bad, c.flags.reversed), c.expected)
            << c.value;
    }
}

TEST(FormatterTest, DoubleResourcesPrintOneDecimalSignFromTextColourFromValue) {
    struct Case {
        double value;
        Flags flags;
        std::string expected;
    };
    // 2.25 is exact in binary, so it is a true tie and rounds to the even digit, 2.2; 2.35 is
    // stored slightly above the tie and gives 2.4. The colour uses the value before rounding:
    // reversed 0.04 and 0.0 both print "+0.0", but the first is red as a rise and the second green
    // as zero.
    const std::vector<Case> cases{
        {2.25, {false, false, false}, "+2.2"},
        {2.35, {false, false, false}, "+2.4"},
        {0.0, {false, false, false}, "+0.0"},
        {1.96, {true, true, false}, green("+2.0")},
        {-1.5, {true, true, false}, red("-1.5")},
        // Rounds to zero but keeps its minus and the colour of a fall.
        {-0.04, {true, true, false}, red("-0.0")},
        {-0.04, {false, false, false}, "-0.0"},
        {-0.04, {true, true, true}, green("-0.0")},
        {0.04, {true, true, true}, red("+0.0")},
        {0.0, {true, true, true}, green("+0.0")},
        {1234.5678, {false, false, false}, "+1234.6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatter::formatResource(c.value, c.flags.good, c.flags.bad, c.flags.reversed), c.expected)
            << c.value;
    }
}

// A plus is put in front unless the text already starts with a minus, so an empty text becomes a
// lone "+". The number decides just the colour: -5 with the text "5%" gives a red "+5%".
TEST(FormatterTest, NumbersTakeTheirSignFromTheText) {
    EXPECT_EQ(Formatter::formatNumber(5.0, "", false, false, false), "+");
    EXPECT_EQ(Formatter::formatNumber(5.0, "-x", true, true, false), green("-x"));
    EXPECT_EQ(Formatter::formatNumber(-5, "5%", true, true, false), red("+5%"));
    EXPECT_EQ(Formatter::formatNumber(2u, "2 turns", false, false, false), "+2 turns");
}

TEST(FormatterTest, AttributesCarryASignAndNoMarkup) {
    struct Case {
        double value;
        std::string expected;
    };
    // Six significant digits are kept and trailing zeros dropped, so 0.1234567 becomes "+0.123457"
    // and 2.0 becomes "+2", unlike the fixed single decimal of resources.
    const std::vector<Case> cases{
        {1.5, "+1.5"}, {-0.25, "-0.25"}, {2.0, "+2"}, {0.0, "+0"}, {-30.0, "-30"}, {0.1234567, "+0.123457"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatter::formatAttribute(c.value), c.expected) << c.value;
    }
}

TEST(FormatterTest, CaptionLines) {
    struct Case {
        std::string label;
        std::string result;
        std::string expected;
    };
    // A decimal caption gets no plus and no colour, while a resource caption puts the coloured,
    // signed number in place of %1%. The flag after the text decides whether zero is shown; a
    // hidden zero yields an empty string without even the line break.
    const std::vector<Case> cases{
        {"decimal", Formatter::formatDecimal(4.0, "Power %1%"), "<br/>Power 4.0"},
        {"decimal rounds", Formatter::formatDecimal(2.25, "%1% left"), "<br/>2.2 left"},
        {"decimal keeps a negative zero", Formatter::formatDecimal(-0.01, "%1%"), "<br/>-0.0"},
        {"decimal without placeholder", Formatter::formatDecimal(4.0, "Power"), "<br/>Power"},
        {"resource hidden at zero", Formatter::formatResourceCaption(0.0, "Food %1%", false, true, true, false), ""},
        {"resource shown at zero", Formatter::formatResourceCaption(0.0, "Food %1%", true, true, true, false),
         "<br/>Food " + green("+0.0")},
        {"resource reversed", Formatter::formatResourceCaption(1.25, "Pollution %1%", false, true, true, true),
         "<br/>Pollution " + red("+1.2")},
        {"resource negative", Formatter::formatResourceCaption(-3.0, "Credits %1%", false, false, true, false),
         "<br/>Credits " + red("-3.0")},
        {"resource without placeholder", Formatter::formatResourceCaption(2.0, "Food", false, true, true, false),
         "<br/>Food"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.label;
    }
}

TEST(FormatterTest, ABrokenCaptionIsShownAsItIs) {
    testsupport::LoggerState state;
    orvek::core::logger.setPrintWarnings(false);
    EXPECT_EQ(Formatter::formatDecimal(1.0, "100% %2% sure"), "<br/>100% %2% sure");
    // The value must not be zero here: with the show flag off, 0.0 would give an empty string
    // before the caption mattered.
    EXPECT_EQ(Formatter::formatResourceCaption(1.0, "%2%", false, false, false, false), "<br/>%2%");
}

} // namespace
