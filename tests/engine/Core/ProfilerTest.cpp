#include "engine/Core/CPU.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Profiler.h"
#include "tests/support/LoggerState.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

using orvek::core::CPU;
using orvek::core::logger;
using orvek::core::Profiler;

namespace {

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logger.setPrintTimeStamps(false);
        logger.setPrintInfo(false);
        logger.setDebug(true);
        logger.logInfo("marker");
    }

    testsupport::LoggerState loggerState;

    // A profiler over the given start and end ticks.
    static void profile(const std::string& name, bool alwaysLog, unsigned int start, unsigned int end) {
        unsigned int now = start;
        Profiler profiler(name, alwaysLog, [&now] { return now; });
        now = end;
    }
};

} // namespace

TEST_F(ProfilerTest, LogsNameAndMilliseconds) {
    struct Case {
        const char* name;
        bool alwaysLog;
        unsigned int start;
        unsigned int end;
        const char* line;
    };
    const Case cases[] = {
        {"Loading", false, 100, 342, "Loading: 242 ms"},
        {"Scene", true, 7, 7, "Scene: 0 ms"},
        {"Wrap", false, 4294967290u, 5, "Wrap: 11 ms"},
        {"", true, 0, 3, ": 3 ms"},
        {"Quick", false, 9, 9, "marker"}, // 0 ms is not logged
    };
    for (const Case& c : cases) {
        logger.logInfo("marker");
        profile(c.name, c.alwaysLog, c.start, c.end);
        EXPECT_EQ(logger.getLastMessage(), c.line) << c.name;
    }
}

TEST_F(ProfilerTest, RealClockProfilerLogsOnDestruction) {
    { Profiler profiler("Nothing", true); }
    EXPECT_EQ(logger.getLastMessage().rfind("Nothing: ", 0), 0u) << logger.getLastMessage();
}

// The processors in the calling thread's affinity mask, in order.
std::vector<int> allowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> result;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
            if (CPU_ISSET(processor, &set)) {
                result.push_back(processor);
            }
        }
    }
    return result;
}

TEST(CPU, HardwareConcurrencyIsNeverZero) {
    const unsigned int count = CPU::getHardwareConcurrency();
    EXPECT_GE(count, 1u);
    // Every thread of the test program has the mask it started with.
    const std::vector<int> allowed = allowedProcessors();
    if (!allowed.empty()) {
        EXPECT_EQ(count, allowed.size());
    }
    EXPECT_LE(count, std::max(std::thread::hardware_concurrency(), 1u));
    EXPECT_EQ(CPU::getHardwareConcurrency(), count);
}

// The timings are the developer's: without the debug switch the log holds none.
TEST_F(ProfilerTest, LogsNothingWithoutTheDebugSwitch) {
    logger.setDebug(false);
    logger.logInfo("marker");
    profile("WorldScene::build", true, 0, 244);
    profile("refreshCityList", false, 0, 4);
    EXPECT_EQ(logger.getLastMessage(), "marker");
    logger.setDebug(true);
    profile("refreshCityList", false, 0, 4);
    EXPECT_EQ(logger.getLastMessage(), "refreshCityList: 4 ms");
}

// A process limited to some processors (taskset, a container) sizes its
// pools by those: the count follows the mask of the thread that reads it.
TEST(CPU, TheUsableProcessorsAreThoseOfTheAffinityMask) {
    const std::vector<int> allowed = allowedProcessors();
    ASSERT_FALSE(allowed.empty());
    std::vector<unsigned int> counts;
    // On a thread of its own, so that the test's thread keeps its mask.
    std::thread([&] {
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, allowed.size()}) {
            if (size > allowed.size()) {
                continue;
            }
            cpu_set_t set;
            CPU_ZERO(&set);
            for (std::size_t i = 0; i < size; ++i) {
                CPU_SET(allowed[i], &set);
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
            counts.push_back(CPU::getUsableProcessors());
            EXPECT_EQ(counts.back(), size);
        }
    }).join();
    EXPECT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 1u);
}
