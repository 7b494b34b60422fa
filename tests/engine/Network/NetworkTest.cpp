/*
 * Tests the time budget a network module has per run, the clock it is measured with, and access to
 * the transports. A measurement takes three steps: resetRunTime marks the start, the test moves
 * the clock, and setRunTime stores what getRunTime then reports. Setting the clock by hand makes
 * the expected times exact.
 */
#include "engine/Network/Network.h"

#include "engine/Network/NetworkClock.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/TCP.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using orvek::network::Network;
using orvek::network::NetworkClock;

// The guard is declared before the module, so the clock is reset before the module is built and
// again after it is gone.
class NetworkBudget : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    Network network;
};

TEST_F(NetworkBudget, NewModuleHasTheDefaultBudgetAndTimeLeft) {
    EXPECT_EQ(network.getMaxRunTime(), 16u);
    EXPECT_EQ(network.getRunTime(), 0u);
    EXPECT_TRUE(network.hasRunTimeLeft());
}

TEST_F(NetworkBudget, MeasuresFromTheLastRestartAcrossTheWrapOfTheTickCount) {
    NetworkClock::setTicks(UINT32_MAX - 5);  // 2^32 - 6
    network.resetRunTime();
    EXPECT_EQ(network.getRunTime(), 0u) << "a restart alone measures nothing";
    // The count passes its maximum: 6 ticks lead from 2^32 - 6 to 0, and 5 more to 5, which makes
    // 11.
    NetworkClock::setTicks(5);
    network.setRunTime();
    EXPECT_EQ(network.getRunTime(), 11u);
    EXPECT_TRUE(network.hasRunTimeLeft());
}

TEST_F(NetworkBudget, TimeIsLeftBelowTheLimitOnlyOrAlwaysWithoutALimit) {
    struct Case {
        unsigned int limit;
        unsigned int used;
        bool left;
    };
    // The limit itself is already used up: 15 of 16 leaves time, 16 of 16 does not. A limit of 0
    // means no limit.
    for (const Case& c : {Case{16, 15, true}, Case{16, 16, false}, Case{16, 40, false}, Case{0, 100000, true},
                          Case{1, 0, true}}) {
        network.setMaxRunTime(c.limit);
        NetworkClock::setTicks(1000);
        // Restarting in every round keeps one case's time out of the next.
        network.resetRunTime();
        NetworkClock::advance(std::chrono::milliseconds(c.used));
        network.setRunTime();
        EXPECT_EQ(network.getRunTime(), c.used);
        EXPECT_EQ(network.hasRunTimeLeft(), c.left) << c.limit << " " << c.used;
    }
}

// Time excused (a burst of chat lines) is not counted, until the next restart.
TEST_F(NetworkBudget, ExcusedTimeIsLeftOutUntilTheNextRestart) {
    NetworkClock::setTicks(1000);
    network.resetRunTime();
    NetworkClock::advance(std::chrono::milliseconds(40));
    network.excuseRunTime(std::chrono::microseconds(30500));
    // A negative amount must not change the result: 40 ms with 30.5 ms excused still reads 10.
    network.excuseRunTime(std::chrono::microseconds(-5));
    network.setRunTime();
    EXPECT_EQ(network.getRunTime(), 10u);
    EXPECT_TRUE(network.hasRunTimeLeft());
    // Excuses add up to over 130 ms against 40 measured. The result must stop at 0, as an unsigned
    // value would otherwise wrap to a huge one.
    network.excuseRunTime(std::chrono::milliseconds(100));
    network.setRunTime();
    EXPECT_EQ(network.getRunTime(), 0u) << "more excused than measured";
    network.resetRunTime();
    NetworkClock::advance(std::chrono::milliseconds(20));
    network.setRunTime();
    // All 20 ms count again, which is over the default limit of 16.
    EXPECT_EQ(network.getRunTime(), 20u);
    EXPECT_FALSE(network.hasRunTimeLeft());
}

// A held clock stands still while real time passes and moves only when the
// test moves it; a reset lets it follow the engine clock again.
TEST(NetworkClockHold, HeldTimeMovesOnlyWhenTheTestMovesIt) {
    networktest::ClockGuard clock;
    NetworkClock::holdTime();
    const NetworkClock::time_point held = NetworkClock::now();
    const auto start = std::chrono::steady_clock::now();
    // The wait runs on the steady clock, which the hold does not touch, so it can end.
    ASSERT_TRUE(networktest::waitUntil(
        [&] { return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(20); }));
    EXPECT_EQ(NetworkClock::now(), held) << "real time passed";
    NetworkClock::advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(NetworkClock::now() - held, std::chrono::milliseconds(5000));
    NetworkClock::reset();
    const NetworkClock::time_point free = NetworkClock::now();
    // Two readings close together may be equal, so the test waits for a later one.
    EXPECT_TRUE(networktest::waitUntil([&] { return NetworkClock::now() > free; })) << "free again";
}

TEST(Network, HandsOutTheSameTransportsOnEveryCall) {
    Network network;
    // Comparing addresses shows that both ways lead to the same object, not to an equal copy.
    EXPECT_EQ(&network.getTCPClient(), &network.getTCP().getClient());
    EXPECT_EQ(&network.getTCPServer(), &network.getTCP().getServer());
    EXPECT_EQ(&network.getTCP(), &network.getTCP());
}

} // namespace
