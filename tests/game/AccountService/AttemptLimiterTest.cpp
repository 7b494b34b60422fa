// The count of tries per key: the free tries, the growing waits, the bound
// within the window and the keys forgotten after it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/AccountService/AccountService.h"
#include "game/AccountService/AttemptLimiter.h"

namespace limitertest {

using tarsune::accountservice::AccountService;
using tarsune::accountservice::AttemptLimiter;
using Clock = AttemptLimiter::Clock;
using std::chrono::seconds;

// Tries as soon as each is let through, for the length of the run; how many
// were taken.
std::size_t eagerTries(AttemptLimiter& limiter, const std::string& key, Clock::time_point start,
                       Clock::duration length) {
    std::size_t taken = 0;
    Clock::time_point now = start;
    while (now < start + length) {
        const Clock::duration wait = limiter.wait(key, now);
        if (wait > Clock::duration::zero()) {
            now += wait;
            continue;
        }
        limiter.count(key, now);
        ++taken;
        // A guesser's next try comes a tenth of a second later.
        now += std::chrono::milliseconds(100);
    }
    return taken;
}

TEST(AttemptLimiter, APlayerWhoMistypesThreeTimesIsTakenAtTheFourthTry) {
    AttemptLimiter limiter(AccountService::accountAtHostPolicy());
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(limiter.wait("Ann@10.0.0.1", start + seconds(i)), Clock::duration::zero()) << i;
        limiter.count("Ann@10.0.0.1", start + seconds(i));
    }
    EXPECT_EQ(limiter.wait("Ann@10.0.0.1", start + seconds(3)), Clock::duration::zero());
    // Another key is untouched.
    EXPECT_EQ(limiter.getCount("Bob@10.0.0.1", start), 0u);
    limiter.clear("Ann@10.0.0.1");
    EXPECT_EQ(limiter.getCount("Ann@10.0.0.1", start + seconds(3)), 0u);
}

TEST(AttemptLimiter, WaitsGrowAfterTheFreeTriesAndStopAtTheBound) {
    AttemptLimiter::Policy policy;
    policy.free = 2;
    policy.firstDelay = seconds(1);
    policy.longestDelay = seconds(4);
    policy.most = 6;
    policy.window = seconds(100);
    AttemptLimiter limiter(policy);
    const Clock::time_point start = Clock::now();
    struct Step {
        int at;    // seconds after the start
        int wait;  // the wait before this try, in seconds
    };
    // Tries 1 to 3 at once; then waits of 1, 2 and 4 seconds after the last
    // try; six tries in the window stop the key until the first leaves it
    // at 100 s.
    const std::vector<Step> steps = {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 2}, {3, 4}, {7, 93}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Clock::time_point now = start + seconds(steps[i].at);
        EXPECT_EQ(limiter.wait("k", now), seconds(steps[i].wait));
        if (i + 1 < steps.size()) {
            limiter.count("k", now + seconds(steps[i].wait));
        }
    }
    // Once every try has left the window the key is forgotten.
    EXPECT_EQ(limiter.wait("k", start + seconds(200)), Clock::duration::zero());
    EXPECT_EQ(limiter.size(), 0u);
}

TEST(AttemptLimiter, AGuesserGetsAFewDozenTriesAnHour) {
    struct Case {
        const char* name;
        AttemptLimiter::Policy policy;
        std::size_t most;
    };
    const std::vector<Case> cases = {
        {"one account from one host", AccountService::accountAtHostPolicy(), 30},
        {"any account from one host", AccountService::hostPolicy(), 40},
        {"one account from many hosts", AccountService::accountPolicy(), 100},
        {"new accounts from one host", AccountService::registrationPolicy(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttemptLimiter limiter(c.policy);
        const Clock::time_point start = Clock::now();
        const std::size_t first = eagerTries(limiter, "key", start, std::chrono::hours(1));
        EXPECT_LE(first, c.most);
        EXPECT_GE(first, std::min(c.policy.free + 1, c.policy.most));
        std::printf("%s: %zu tries in the first hour\n", c.name, first);
        // The hours after it take no more.
        EXPECT_LE(eagerTries(limiter, "key", start + std::chrono::hours(1), std::chrono::hours(23)), 23 * c.most);
    }
}

TEST(AttemptLimiter, TheTableForgetsTheKeysOfEarlierWindows) {
    AttemptLimiter::Policy policy;
    policy.window = seconds(10);
    AttemptLimiter limiter(policy);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 5000; ++i) {
        limiter.count("host" + std::to_string(i), start + seconds(i / 100));
    }
    // Each key lasts ten seconds: the table never holds many more keys than
    // ten seconds bring, plus the sweep's margin.
    EXPECT_LE(limiter.size(), 2048u);
    EXPECT_GE(limiter.size(), 1000u);
}

} // namespace limitertest
