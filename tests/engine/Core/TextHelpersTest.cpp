// Formatter, string tokenizer, identifier manager and progress counter.
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/IdentifierManager.h"
#include "engine/Core/Progressable.h"
#include "engine/Core/StringTokenizer.h"
#include "tests/support/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvek::core;

// Surplus arguments are dropped, which boost::format rejects by default, while a missing argument
// and a lone percent sign still raise the library's own exceptions.
TEST(Formatter, PositionalPlaceholders) {
    EXPECT_EQ((Formatter("%1% of %2%") % 3 % 7).str(), "3 of 7");
    EXPECT_EQ((Formatter("%1% of %2%") % 3 % 7 % 9).str(), "3 of 7");
    EXPECT_EQ((Formatter("%2% before %1%") % "a" % "b").str(), "b before a");
    EXPECT_THROW((Formatter("%1% of %2%") % 3).str(), boost::io::too_few_args);
    EXPECT_THROW(Formatter("50%"), boost::io::bad_format_string);
}

TEST(Formatter, NumberTexts) {
    EXPECT_EQ(Formatter::formatDecimal(2.5, 2, false), "2.50");
    EXPECT_EQ(Formatter::formatDecimal(2.5, 2, true), "2.5");
    EXPECT_EQ(Formatter::formatDecimal(3.0, 1, true), "3");
    EXPECT_EQ(Formatter::formatDecimal(0.004, 2, true), "0");
    // Stripping must stop at the decimal point: with no decimals printed, the zeros of 100 belong
    // to the number and stay.
    EXPECT_EQ(Formatter::formatDecimal(100.0, 0, true), "100");

    // One decimal is shown below ten of a unit and none from there on. Unit and decimals are
    // chosen before rounding, so 9999 prints as 10.0 kB and 999999 as 1000 kB.
    const struct { unsigned int bytes; const char* text; } sizes[] = {
        {999, "999 B"}, {1000, "1.0 kB"}, {1500, "1.5 kB"}, {9999, "10.0 kB"}, {10000, "10 kB"},
        {999999, "1000 kB"}, {1000000, "1.0 MB"}, {4294967295u, "4.3 GB"},
    };
    for (const auto& c : sizes) {
        EXPECT_EQ(Formatter::formatSize(c.bytes), c.text) << c.bytes;
    }
    // Minutes round up and start at one, so 0 gives 1 and 61 gives 2. Hours and days keep their
    // fraction: 3601 / 3600 prints as 1.000278.
    const struct { unsigned int seconds; const char* text; } times[] = {
        {0, "1 minute"}, {60, "1 minute"}, {61, "2 minutes"}, {3600, "60 minutes"}, {3601, "1.000278 hours"},
        {7200, "2 hours"}, {86400, "24 hours"}, {129600, "1.5 days"}, {172800, "2 days"},
    };
    for (const auto& c : times) {
        EXPECT_EQ(Formatter::formatTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(StringTokenizer, TokensAndCounts) {
    // One delimiter is dropped at each end, so ",,a,," is split as ",a,". That counts as three
    // pieces, but the loop ends once nothing remains after "a" and yields two, so countTokens can
    // exceed the number of tokens handed out.
    const struct { const char* text; const char* delimiter; int count; std::vector<std::string> tokens; } cases[] = {
        {"1920x1080", "x", 2, {"1920", "1080"}},
        {"0 0 0 1; 1 1 1 1", "; ", 2, {"0 0 0 1", "1 1 1 1"}},
        {"a,,b", ",", 3, {"a", "", "b"}},
        {",a,", ",", 1, {"a"}},
        {",,a,,", ",", 3, {"", "a"}},  // a trailing delimiter ends the text early
        {",", ",", 0, {}},
        {"abc", "", 0, {}},
        {"", ",", 0, {}},
        {"a,,", ",", 2, {"a"}},
    };
    for (const auto& c : cases) {
        StringTokenizer tokenizer(c.text, c.delimiter);
        EXPECT_EQ(tokenizer.countTokens(), c.count) << c.text;
        std::vector<std::string> tokens;
        while (tokenizer.hasMoreTokens()) {
            tokens.push_back(tokenizer.nextToken());
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
        // Past the end the result is an empty string, just like an empty token in the middle, so
        // only hasMoreTokens tells the two apart.
        EXPECT_EQ(tokenizer.nextToken(), "");
    }
}

// A delimiter that overlaps itself: occurrences are taken from the left and
// never share characters, in counting as in splitting.
TEST(StringTokenizer, SelfOverlappingDelimiter) {
    // "xabababy" matches "aba" right after the x and goes on behind it, which leaves "baby" whole.
    // "aaaaa" loses one "aa" in front and one at the end, so a single "a" remains.
    const struct {
        const char* text;
        const char* delimiter;
        int count;
        std::vector<std::string> tokens;
    } cases[] = {
        {"1aaa2", "aa", 2, {"1", "a2"}},
        {"1aaaa2", "aa", 3, {"1", "", "2"}},
        {"1aaaaa2", "aa", 3, {"1", "", "a2"}},
        {"xabababy", "aba", 2, {"x", "baby"}},
        {"xababay", "aba", 2, {"x", "bay"}},
        {"aaab", "aa", 1, {"ab"}},    // one leading delimiter goes
        {"baaa", "aa", 1, {"ba"}},    // the last occurrence ends the text and goes
        {"aaa", "aa", 1, {"a"}},
        {"aaaa", "aa", 0, {}},
        {"aaaaa", "aa", 1, {"a"}},
    };
    for (const auto& c : cases) {
        StringTokenizer tokenizer(c.text, c.delimiter);
        EXPECT_EQ(tokenizer.countTokens(), c.count) << c.text;
        std::vector<std::string> tokens;
        while (tokenizer.hasMoreTokens()) {
            tokens.push_back(tokenizer.nextToken());
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
    // The filter resumes where it erased, so what the erasing joins is seen again.
    const struct {
        const char* token;
        const char* filter;
        const char* filtered;
    } filters[] = {{"aaab", "aa", "ab"}, {"aaaab", "aa", "b"}, {"xaaax", "aa", "xax"}, {"ababab", "aba", "bab"}};
    for (const auto& f : filters) {
        // None of the texts contains ";", so each is one token and only the filter changes it.
        // "aaaab" loses "aa" at index 0 twice and ends as "b".
        StringTokenizer tokenizer(f.token, ";");
        EXPECT_EQ(tokenizer.filterNextToken(f.filter), f.filtered) << f.token;
    }
}

TEST(StringTokenizer, TypedAndFilteredTokens) {
    StringTokenizer sizes("1920x1080", "x");
    EXPECT_EQ(sizes.nextIntToken(), 1920);
    EXPECT_EQ(sizes.nextIntToken(), 1080);
    EXPECT_FALSE(sizes.hasMoreTokens());
    // Drained number readers return zero instead of failing, so a caller that must tell a missing
    // number from a real zero has to ask hasMoreTokens first.
    EXPECT_EQ(sizes.nextIntToken(), 0);
    EXPECT_EQ(sizes.nextDoubleToken(), 0.0f);
    EXPECT_EQ(testsupport::thrownMessage([&] { sizes.nextBoolToken(); }), "");

    StringTokenizer other("x:y", ",");
    EXPECT_EQ(other.nextToken(":"), "x");
    EXPECT_EQ(other.remainingString(), "y");
    EXPECT_EQ(other.nextToken(""), "");
    EXPECT_EQ(other.remainingString(), "y");

    StringTokenizer typed("0.1;zz;1;a--b--c", ";");
    // The double 0.1 does not equal 0.1f, so this holds only while the value is rounded to float
    // precision.
    EXPECT_EQ(typed.nextDoubleToken(), 0.1f);
    EXPECT_EQ(testsupport::thrownMessage([&] { typed.nextIntToken(); }), "zz");
    EXPECT_TRUE(typed.nextBoolToken()); // the bad token was consumed
    EXPECT_EQ(typed.filterNextToken("--"), "abc");
}

TEST(IdentifierManager, ReusesTheLatestReleasedFirst) {
    IdentifierManager ids;
    EXPECT_EQ(ids.generateID(), 1u);
    EXPECT_EQ(ids.generateID(), 2u);
    EXPECT_EQ(ids.generateID(), 3u);
    ids.releaseID(2);
    ids.releaseID(1);
    EXPECT_EQ(ids.generateID(), 1u);
    EXPECT_EQ(ids.generateID(), 2u);
    EXPECT_EQ(ids.generateIDString(), "4");
    // Released numbers are stored unchecked: 5 was never handed out, yet it comes back once for
    // each release and then once more from the counter. Unique results depend on callers releasing
    // only what they hold, and only once.
    ids.releaseID(5);
    ids.releaseID(5);
    EXPECT_EQ(ids.generateID(), 5u);
    EXPECT_EQ(ids.generateID(), 5u);
    EXPECT_EQ(ids.generateID(), 5u); // nextID was 5 all along

    IdentifierManager text;
    text.releaseIDString("7");
    EXPECT_EQ(testsupport::thrownMessage([&] { text.releaseIDString("x"); }), "x");
    // The failed release of "x" stored nothing, and releasing 7 did not move the counter, which
    // still starts at 1.
    EXPECT_EQ(text.generateID(), 7u);
    EXPECT_EQ(text.generateID(), 1u);
}

TEST(Progressable, CountsAgainstTheTotal) {
    Progressable progress;
    EXPECT_EQ(progress.getProgress(), -1.0);
    progress.resetWork(4);
    progress.updateWorkDone();
    progress.updateWorkDone();
    EXPECT_EQ(progress.getProgress(), 0.5);
    progress.updateWorkDone();
    progress.updateWorkDone();
    progress.updateWorkDone();
    EXPECT_EQ(progress.getProgress(), 1.25);
    // A reset clears the work done as well as the total. With a total of zero there is no ratio,
    // so progress reads -1 while updates are still counted.
    progress.resetWork(0);
    progress.updateWorkDone();
    EXPECT_EQ(progress.getProgress(), -1.0);
    EXPECT_EQ(progress.getWorkDone(), 1u);
    progress.resetWork(10);
    EXPECT_EQ(progress.getWorkDone(), 0u);
    EXPECT_EQ(progress.getWorkTotal(), 10u);
}
