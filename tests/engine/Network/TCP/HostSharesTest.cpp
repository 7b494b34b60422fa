#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Network/TCP/HostShares.h"

namespace {

using orvek::network::tcp::HostShares;

// Which holder gives way: the host holding the most, then the host that
// called again more, then the oldest; a single call weighs nothing however
// new it is, and calls fade with time.
TEST(HostSharesTest, TheHostHoldingMostThenCallingMostGivesItsOldestConnectionUp) {
    struct Case {
        const char* what;
        // Calls before the choice: host and time.
        std::vector<std::pair<std::string, std::uint64_t>> calls;
        std::vector<HostShares::Holder> holders;
        std::uint64_t now;
        int chosen;
    };
    const std::vector<Case> cases = {
        {"nobody", {}, {}, 0, -1},
        {"the host holding most", {{"a", 0}, {"b", 0}, {"b", 1}}, {{"a", 1}, {"b", 5}, {"b", 3}}, 10, 2},
        {"as many held: the host that called again",
         {{"a", 0}, {"b", 0}, {"b", 100}, {"b", 200}},
         {{"a", 1}, {"b", 2}},
         300,
         1},
        {"one call each: the oldest, however new the other call",
         {{"old", 0}, {"new", 9000}},
         {{"new", 9}, {"old", 4}},
         9001,
         1},
        {"calls long ago have faded",
         {{"a", 0}, {"a", 0}, {"a", 0}, {"a", 0}, {"b", 100000}, {"b", 100001}},
         {{"a", 1}, {"b", 2}},
         100002,
         1},
    };
    for (const Case& c : cases) {
        HostShares shares;
        for (const auto& [host, at] : c.calls) {
            shares.arrive(host, at);
        }
        EXPECT_EQ(shares.choose(c.holders, c.now), c.chosen) << c.what;
    }
}

// A call whose caller asked to be taken in (a joiner, a player taking his
// seat back) no longer counts: a host whose every call asked stands as one
// that called once, and a tie then goes against the older connection, not the host that
// called before.
TEST(HostSharesTest, ACallWhoseCallerSpokeNoLongerCounts) {
    HostShares shares;
    for (std::uint64_t at : {0, 100, 200, 300}) {
        shares.arrive("player", at);
        shares.asked("player", at, at + 5);
    }
    shares.arrive("player", 400);
    shares.arrive("idle", 390);
    EXPECT_NEAR(shares.getScore("player", 400), 1.0, 1e-9);
    EXPECT_EQ(shares.choose({{"idle", 1}, {"player", 2}}, 401), 0) << "the idle caller is the older";
    // Calls that asked nothing still count.
    shares.arrive("idle", 395);
    EXPECT_EQ(shares.choose({{"player", 1}, {"idle", 2}}, 401), 1);
    // A host that never called, and one whose score is spent, stay at 0.
    shares.asked("nobody", 0, 10);
    EXPECT_DOUBLE_EQ(shares.getScore("nobody", 10), 0.0);
    shares.asked("player", 400, 401);
    shares.asked("player", 400, 401);
    EXPECT_GE(shares.getScore("player", 401), 0.0);
}

TEST(HostSharesTest, ScoresHalveEachHalfLifeAndTheQuietestHostsAreLetGo) {
    HostShares shares;
    shares.arrive("a", 0);
    shares.arrive("a", 0);
    const auto half = static_cast<std::uint64_t>(HostShares::HALF_LIFE_MILLISECONDS);
    EXPECT_DOUBLE_EQ(shares.getScore("a", half), 1.0);
    EXPECT_DOUBLE_EQ(shares.getScore("nobody", half), 0.0);
    for (std::size_t i = 0; i < HostShares::HOSTS_MAX; ++i) {
        shares.arrive("host " + std::to_string(i), 10 * half + i);
    }
    EXPECT_DOUBLE_EQ(shares.getScore("a", 10 * half + HostShares::HOSTS_MAX), 0.0) << "let go";
    EXPECT_GT(shares.getScore("host 1", 10 * half + HostShares::HOSTS_MAX), 0.9);
}

} // namespace
