/*
 * Checks the shared regular expressions, whole-text matching, text replacement and the table of
 * named patterns kept by Validator. The RegEx tests run tables of texts against the static
 * patterns, one of them generated and compared with a reference expression. The Validator tests
 * each start from an empty object, register patterns under names and then ask whether a value
 * passes under a name. Nothing is shared between tests but the static patterns, so they can run in
 * any order.
 */
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/RegEx.h"
#include "engine/Core/Validator.h"

using orvek::core::RegEx;
using orvek::core::Validator;

namespace {

// One row of the table. The regex is pointed to, not copied, so it has to outlive the row, as the
// static patterns do. The pattern member is only the label printed when a row fails.
struct PatternCase {
    const char* pattern;
    const boost::regex* regex;
    std::string text;
    bool accepted;
};

} // namespace

TEST(RegExTest, StandardPatternsAcceptAndReject) {
    // DOUBLE and FLOAT make every part optional, so "", "." and "-" pass: acceptance does not
    // prove that the text holds a number. INT and UNSIGNED_INT demand a digit and refuse a bare
    // sign.
    const std::vector<PatternCase> cases = {
        {"BOOL", &RegEx::BOOL, "0", true},
        {"BOOL", &RegEx::BOOL, "1", true},
        {"BOOL", &RegEx::BOOL, "10", false},
        {"BOOL", &RegEx::BOOL, "true", false},
        {"BOOL", &RegEx::BOOL, "", false},
        {"BOOL", &RegEx::BOOL, " 1", false},

        {"DOUBLE", &RegEx::DOUBLE, "", true},
        {"DOUBLE", &RegEx::DOUBLE, ".", true},
        {"DOUBLE", &RegEx::DOUBLE, "-", true},
        {"DOUBLE", &RegEx::DOUBLE, "+1.5", true},
        {"DOUBLE", &RegEx::DOUBLE, "-0.25", true},
        {"DOUBLE", &RegEx::DOUBLE, "12.", true},
        {"DOUBLE", &RegEx::DOUBLE, "1e5", false},
        {"DOUBLE", &RegEx::DOUBLE, " 1", false},
        {"DOUBLE", &RegEx::DOUBLE, "1.2.3", false},
        {"DOUBLE", &RegEx::DOUBLE, "1,5", false},

        {"FLOAT", &RegEx::FLOAT, "", true},
        {"FLOAT", &RegEx::FLOAT, ".", true},
        {"FLOAT", &RegEx::FLOAT, "-", true},
        {"FLOAT", &RegEx::FLOAT, "+1.5", true},
        {"FLOAT", &RegEx::FLOAT, "1e5", false},
        {"FLOAT", &RegEx::FLOAT, " 1", false},

        {"INT", &RegEx::INT, "-12", true},
        {"INT", &RegEx::INT, "+7", true},
        {"INT", &RegEx::INT, "0", true},
        {"INT", &RegEx::INT, "", false},
        {"INT", &RegEx::INT, "1.0", false},
        {"INT", &RegEx::INT, "-", false},
        {"INT", &RegEx::INT, "12 ", false},

        {"UNSIGNED_INT", &RegEx::UNSIGNED_INT, "+0", true},
        {"UNSIGNED_INT", &RegEx::UNSIGNED_INT, "4294967295", true},
        {"UNSIGNED_INT", &RegEx::UNSIGNED_INT, "-1", false},
        {"UNSIGNED_INT", &RegEx::UNSIGNED_INT, "", false},
        {"UNSIGNED_INT", &RegEx::UNSIGNED_INT, "+", false},

        {"FILENAME", &RegEx::FILENAME, "Save 1.sav", true},
        {"FILENAME", &RegEx::FILENAME, "..", true},
        {"FILENAME", &RegEx::FILENAME, "", false},
        {"FILENAME", &RegEx::FILENAME, "a/b", false},
        {"FILENAME", &RegEx::FILENAME, "a\\b", false},
        {"FILENAME", &RegEx::FILENAME, "what?", false},
        {"FILENAME", &RegEx::FILENAME, "a*", false},
        {"FILENAME", &RegEx::FILENAME, "C:", false},
        {"FILENAME", &RegEx::FILENAME, "a;b", false},
        {"FILENAME", &RegEx::FILENAME, "{a}", false},

        {"EMAIL", &RegEx::EMAIL, "player@example.com", true},
        {"EMAIL", &RegEx::EMAIL, "first.last+tag@mail.example-host.org", true},
        {"EMAIL", &RegEx::EMAIL, "a`b{c}~d@x.io", true},
        {"EMAIL", &RegEx::EMAIL, "Player@example.com", false},
        {"EMAIL", &RegEx::EMAIL, "player@example", false},
        {"EMAIL", &RegEx::EMAIL, "player.@example.com", false},
        {"EMAIL", &RegEx::EMAIL, "player@-example.com", false},
        {"EMAIL", &RegEx::EMAIL, "player@example-.com", false},
        {"EMAIL", &RegEx::EMAIL, "@example.com", false},
        {"EMAIL", &RegEx::EMAIL, "player example@example.com", false},

        {"SPACES", &RegEx::SPACES, "  ", true},
        {"SPACES", &RegEx::SPACES, " a ", false},
        {"SPACES", &RegEx::SPACES, "", false},
    };
    for (const auto& c : cases) {
        // The match covers the whole text. "10" fails BOOL although it begins with a valid "1",
        // and " a " fails SPACES although it contains blanks.
        EXPECT_EQ(RegEx::match(c.text, *c.regex), c.accepted) << c.pattern << " on \"" << c.text << "\"";
    }
}

TEST(RegExTest, PatternTexts) {
    // EMAIL is pinned by length alone, so an edit that keeps 133 characters passes here and has to
    // be caught by the table above.
    EXPECT_EQ(RegEx::EMAIL.str().size(), 133u);
    // Four backslashes in the literal are two in the pattern, which stand for one literal
    // backslash inside the character class.
    EXPECT_EQ(RegEx::FILENAME.str(), "[^/?*:;{}\\\\]+");
    EXPECT_EQ(RegEx::FLOAT.str(), RegEx::DOUBLE.str());
}

// The decimal pattern of old, whose two digit runs could share the digits of a
// text without a point: every way of splitting a run was tried before a text
// failed, so a long one took quadratic time or made the matcher give up.
TEST(RegExTest, DecimalPatternAcceptsWhatTheAmbiguousOneDid) {
    // For "777" the first run may take three, two, one or no digits and leave the rest to the
    // second, which gives four ways to match the same text.
    const boost::regex ambiguous(R"([+-]?[\d]*[\.]?[\d]*)");
    // Every text of up to six characters over signs, digits, points, a letter and a blank.
    const std::string alphabet = "+-7.e ";
    // The empty text is the seed: the first pass extends it to the 6 texts of length one, the next
    // extends those to 36, and so on up to 6^6 = 46656 texts of length six.
    std::vector<std::string> texts = {""};
    for (std::size_t begin = 0, length = 1; length <= 6; ++length) {
        // The end is taken before the inner loop because push_back grows the list. Reading the
        // size afresh would make the pass extend its own results and never finish.
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (char c : alphabet) {
                texts.push_back(texts[i] + c);
            }
        }
        // The texts just added become the ones to extend, so each pass works on a single length
        // and no text is produced twice.
        begin = end;
    }
    std::size_t accepted = 0;
    for (const std::string& text : texts) {
        const bool expected = boost::regex_match(text, ambiguous);
        // An ASSERT ends the test at the first difference, which keeps a broken pattern from
        // printing thousands of failures.
        ASSERT_EQ(RegEx::match(text, RegEx::DOUBLE), expected) << '"' << text << '"';
        ASSERT_EQ(RegEx::match(text, RegEx::FLOAT), expected) << '"' << text << '"';
        accepted += expected ? 1 : 0;
    }
    // Without this check the comparison would also pass if both expressions refused everything.
    EXPECT_GT(accepted, 50u) << "the table holds accepted texts too";
}

TEST(RegExTest, DecimalPatternRejectsLongTextsInLinearTime) {
    const std::string digits(200000, '7');
    // Each text breaks the pattern only after a run of 200000 digits, by a trailing letter or a
    // second point, so the matcher has read a long run before it can refuse.
    const std::string texts[] = {digits + "x", "-" + digits + "." + digits + "x", digits + ".." + digits};
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) {
        EXPECT_FALSE(RegEx::match(text, RegEx::DOUBLE));
    }
    // A long valid number must still be accepted, so refusing long texts outright would not pass.
    // This match counts towards the measured time too.
    EXPECT_TRUE(RegEx::match("+" + digits + "." + digits, RegEx::DOUBLE));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

TEST(RegExTest, ReplaceCopiesTextBetweenMatches) {
    EXPECT_EQ(RegEx::replace("one  two    three", RegEx::SPACES, "_"), "one_two_three");
    EXPECT_EQ(RegEx::replace(" lead", RegEx::SPACES, "_"), "_lead");
    EXPECT_EQ(RegEx::replace("none", RegEx::SPACES, "_"), "none");
    // $1 in the replacement stands for the first captured group, so the matches "1" and "22" are
    // wrapped while "a" and "b" are copied as they are.
    EXPECT_EQ(RegEx::replace("a1b22", boost::regex("([0-9]+)"), "<$1>"), "a<1>b<22>");
}

TEST(ValidatorTest, UnknownNamesEmptyPatternsAndReplacement) {
    Validator validator;
    // An unknown name refuses even the empty value, so a missing entry is not treated as "no
    // restriction".
    EXPECT_FALSE(validator.isValid("Missing", ""));
    EXPECT_FALSE(validator.isValid("Missing", "1"));

    // A default-constructed regex holds no expression at all and lets any value through. It is a
    // different case from an expression compiled from empty text, tested next.
    validator.set("Anything", boost::regex());
    EXPECT_TRUE(validator.isValid("Anything", ""));
    EXPECT_TRUE(validator.isValid("Anything", "any text at all"));

    // The expression compiled from the empty text accepts only the empty value.
    validator.set("Empty", boost::regex(""));
    EXPECT_TRUE(validator.isValid("Empty", ""));
    EXPECT_FALSE(validator.isValid("Empty", "x"));

    validator.set("Flag", RegEx::BOOL);
    EXPECT_TRUE(validator.isValid("Flag", "1"));
    EXPECT_FALSE(validator.isValid("Flag", "2"));
    // Names are case-sensitive: "flag" is unknown although "Flag" is set.
    EXPECT_FALSE(validator.isValid("flag", "1"));
    // Setting a name again replaces its pattern: "2" was refused under BOOL and passes under INT.
    validator.set("Flag", RegEx::INT);
    EXPECT_TRUE(validator.isValid("Flag", "2"));

    // The result tells whether there was an entry to remove, hence false the second time.
    EXPECT_TRUE(validator.remove("Flag"));
    EXPECT_FALSE(validator.remove("Flag"));
    EXPECT_FALSE(validator.isValid("Flag", "2"));
}

TEST(ValidatorTest, NamesAreListedOnceInByteOrder) {
    Validator validator;
    for (const char* name : {"b", "a", "B", "_x", "A", "a"}) {
        validator.set(name, RegEx::BOOL);
    }
    const std::set<std::string> names = validator.getNames();
    // Byte order puts capitals before the underscore and the underscore before small letters
    // (0x41, 0x5F, 0x61). The name "a" was set twice and is listed once.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"A", "B", "_x", "a", "b"}));
}

TEST(ValidatorTest, ValueTooComplexForThePatternIsRejected) {
    Validator validator;
    // The inner and the outer star can divide a run of a's in a great many ways. With a closing b
    // the first try succeeds; without one the matcher keeps trying divisions until it reaches its
    // own limit.
    validator.set("Nested", boost::regex("(a*)*b"));
    EXPECT_TRUE(validator.isValid("Nested", "aaab"));
    // The matcher itself gives up on this value ...
    EXPECT_THROW(RegEx::match(std::string(100000, 'a'), boost::regex("(a*)*b")), std::runtime_error);
    // ... and the validator rejects it rather than failing.
    EXPECT_FALSE(validator.isValid("Nested", std::string(100000, 'a')));
}
