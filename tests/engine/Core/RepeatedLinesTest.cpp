#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/RepeatedLines.h"

namespace {

using orvek::core::RepeatedLines;

class RepeatedLinesTest : public ::testing::Test {
protected:
    RepeatedLines::Write write() {
        return [this](const std::string& line) { written.push_back(line); };
    }
    void log(RepeatedLines& lines, const std::string& kind, const std::string& subject, std::uint64_t now) {
        lines.log(kind, subject, kind + " of " + subject, now, write());
    }
    std::vector<std::string> written;
};

// Of one kind and subject, the first line of each interval is written and
// the rest counted; the count is written once the interval is over, when
// the next line of its kind and subject comes or at a flush. Kinds and
// subjects are kept apart.
TEST_F(RepeatedLinesTest, TheFirstLineOfAnIntervalIsWrittenAndTheOthersCounted) {
    RepeatedLines lines(10000, 16);
    for (std::uint64_t at = 0; at < 1000; ++at) {
        log(lines, "came", "a", at);
    }
    log(lines, "came", "b", 1000);
    log(lines, "closed", "a", 1000);
    ASSERT_EQ(written, (std::vector<std::string>{"came of a", "came of b", "closed of a"}));
    // The next interval of "came" about "a": its count, then its first line.
    log(lines, "came", "a", 10000);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[3], "999 more lines like \"came of a\" about a in 10 s were left out of the log.");
    EXPECT_EQ(written[4], "came of a");
    // Lines that came alone leave no count behind.
    lines.flush(30000);
    EXPECT_EQ(written.size(), 5u);
    EXPECT_EQ(lines.getEntries(), 0u);
    log(lines, "came", "a", 30001);
    log(lines, "came", "a", 30002);
    lines.flushAll();
    ASSERT_EQ(written.size(), 7u);
    EXPECT_EQ(written[6], "1 more lines like \"came of a\" about a in 10 s were left out of the log.");
}

// Beyond the subjects a kind tells apart in its interval, the lines about
// further ones are counted together, so callers from ever new addresses
// write no more than a few subjects do; once the interval is over, new
// subjects are told apart again.
TEST_F(RepeatedLinesTest, LinesAboutSubjectsBeyondTheBoundAreCountedTogether) {
    RepeatedLines lines(10000, 4);
    for (unsigned int i = 0; i < 1000; ++i) {
        log(lines, "came", "host " + std::to_string(i), i);
    }
    ASSERT_EQ(written.size(), 5u) << "four subjects and the first of the others";
    EXPECT_EQ(written[4], "came of host 4");
    EXPECT_LE(lines.getEntries(), 5u);
    lines.flush(20000);
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[5], "995 more lines like \"came of host 4\" of further ones in 20 s were left out of the log.");
    log(lines, "came", "host 2000", 20001);
    EXPECT_EQ(written.back(), "came of host 2000");
    // Another kind has subjects of its own.
    log(lines, "closed", "host 3000", 20002);
    EXPECT_EQ(written.back(), "closed of host 3000");
}

// A clock that went back ends the interval rather than holding lines back
// for ever.
TEST_F(RepeatedLinesTest, AClockThatWentBackStartsANewInterval) {
    RepeatedLines lines(10000, 16);
    log(lines, "came", "a", 50000);
    log(lines, "came", "a", 50001);
    log(lines, "came", "a", 10);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2], "came of a");
}

} // namespace
