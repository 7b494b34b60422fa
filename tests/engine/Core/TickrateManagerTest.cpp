/*
 * Runs TickrateManager against a clock moved by hand, so that every sleep is exact and can be
 * listed; only the Clock test uses real time. The manager reads the time through one callable and
 * sleeps through another, and a recorded sleep moves the same clock forward. Each delay() works
 * from the due time kept by the one before, which getNextTime exposes. Ticks are unsigned
 * milliseconds that wrap to 0 after 4294967295.
 */
#include "engine/Core/Clock.h"
#include "engine/Core/TickrateManager.h"

#include <gtest/gtest.h>

#include <vector>

using orvek::core::Clock;
using orvek::core::TickrateManager;

namespace {

// A clock the test moves by hand; sleeping advances it by the time slept.
struct FakeTime {
    unsigned int now = 0;
    std::vector<unsigned int> sleeps;

    // Both callables capture this, so the FakeTime must stay in place and outlive the manager made
    // from it.
    TickrateManager makeManager() {
        return TickrateManager([this] { return now; },
                               [this](unsigned int milliseconds) {
                                   sleeps.push_back(milliseconds);
                                   now += milliseconds;
                               });
    }
};

} // namespace

TEST(Clock, TicksAdvanceByAtLeastTheDelay) {
    const unsigned int before = Clock::getTicks();
    Clock::delay(5);
    const unsigned int elapsed = Clock::getTicks() - before;
    EXPECT_GE(elapsed, 5u);
    // Ticks that ran backwards would turn the unsigned difference into a huge number, which this
    // bound catches.
    EXPECT_LT(elapsed, 60000u);
}

TEST(TickrateManager, UnlimitedNeverSleeps) {
    FakeTime time;
    time.now = 1000;
    TickrateManager manager = time.makeManager();
    for (int frame = 0; frame < 5; ++frame) {
        manager.delay();
        time.now += 3;
    }
    EXPECT_TRUE(time.sleeps.empty());
    // Without a limit the due time just follows the clock. The fifth call came at 1000 + 4 * 3,
    // before the last advance.
    EXPECT_DOUBLE_EQ(manager.getNextTime(), 1012.0);
}

TEST(TickrateManager, FirstLimitedFrameDoesNotSleep) {
    FakeTime time;
    time.now = 1000;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(66);
    manager.delay();
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_DOUBLE_EQ(manager.getNextTime(), 1000.0);
}

TEST(TickrateManager, FramesAverageTheIntervalWithWholeSleeps) {
    FakeTime time;
    time.now = 1000;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(66);
    manager.delay();
    // A frame lasts 1000 / 66, about 15.15 ms, but sleeps are whole milliseconds. The due time
    // keeps the fraction, so the error does not add up; sleeping 15 every time would end at 1990.
    for (int frame = 0; frame < 66; ++frame) {
        manager.delay();
    }
    ASSERT_EQ(time.sleeps.size(), 66u);
    for (const unsigned int sleep : time.sleeps) {
        EXPECT_TRUE(sleep == 15 || sleep == 16) << sleep;
    }
    // The 66th frame after the first is due one second after it.
    EXPECT_EQ(time.now, 2000u);
    EXPECT_NEAR(manager.getNextTime(), 2000.0, 1e-6);
}

TEST(TickrateManager, LateFrameIsFollowedByAFullInterval) {
    FakeTime time;
    time.now = 500;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(50); // 20 ms frames
    manager.delay();
    manager.delay();
    ASSERT_EQ(time.sleeps, std::vector<unsigned int>({20}));
    time.now += 40; // this frame took two intervals
    // This frame was due at 540 but the clock shows 560, so the schedule restarts at 560 and the
    // next frame is due at 580. Keeping the old schedule would make that one due at once, without
    // a sleep.
    manager.delay();
    EXPECT_EQ(time.sleeps.size(), 1u) << "a late frame must not sleep";
    manager.delay();
    EXPECT_EQ(time.sleeps, std::vector<unsigned int>({20, 20})) << "lost time is never made up";
}

TEST(TickrateManager, RemovingTheLimitStopsSleeping) {
    FakeTime time;
    time.now = 100;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(10);
    manager.delay();
    manager.delay();
    ASSERT_EQ(time.sleeps.size(), 1u);
    manager.setMaxTickrate(TickrateManager::MAXTICKRATE_UNLIMITED);
    for (int frame = 0; frame < 3; ++frame) {
        manager.delay();
    }
    EXPECT_EQ(time.sleeps.size(), 1u);
    // A limit set again counts its first interval from the last frame.
    manager.setMaxTickrate(10);
    // The unlimited frames left the due time at 200, so this frame is due at 300.
    manager.delay();
    EXPECT_EQ(time.sleeps, std::vector<unsigned int>({100, 100}));
}

TEST(TickrateManager, DueTimePastTheWrapMovesOntoTheNewLap) {
    FakeTime time;
    time.now = 4294967238u;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(16); // 62.5 ms frames
    manager.delay();
    ASSERT_TRUE(time.sleeps.empty());
    time.now = 2; // wrapped: 4294967300.5 on the old lap is 4.5 on the new one
    manager.delay();
    EXPECT_DOUBLE_EQ(manager.getNextTime(), 4.5);
    // From 2 to 4.5 is 2.5 ms, slept as 3. The due time stays at 4.5, so the extra half
    // millisecond is not carried into later frames.
    EXPECT_EQ(time.sleeps, std::vector<unsigned int>({3}));
}

TEST(TickrateManager, DueTimeBeforeTheWrapIsLate) {
    FakeTime time;
    time.now = 4294966000u;
    TickrateManager manager = time.makeManager();
    manager.setMaxTickrate(1);
    manager.delay();
    // Compared as plain numbers, 7 lies far before the due time and would cause a sleep of almost
    // a whole lap of the counter.
    time.now = 7; // the due time 4294967000 has passed
    manager.delay();
    EXPECT_DOUBLE_EQ(manager.getNextTime(), 7.0);
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(TickrateManager, ElapsedTimeIsTheTrueDifferenceAcrossAWrap) {
    FakeTime time;
    time.now = 4294967290u;
    TickrateManager manager = time.makeManager();
    // The manager took its starting time when it was made: 6 ms up to the wrap and 5 after it give
    // 11. Each call then moves that start to the present, so a second reader would get only the
    // time since the first.
    time.now = 5;
    EXPECT_EQ(manager.getElapsedTime(), 11u);
    time.now = 30;
    EXPECT_EQ(manager.getElapsedTime(), 25u);
    EXPECT_EQ(manager.getElapsedTime(), 0u);
}
