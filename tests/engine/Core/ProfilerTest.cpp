#include "engine/Core/CPU.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Profiler.h"
#include "tests/support/LoggerState.h"

#include <gtest/gtest.h>

#include <thread>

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

TEST(CPU, HardwareConcurrencyIsNeverZero) {
    const unsigned int count = CPU::getHardwareConcurrency();
    EXPECT_GE(count, 1u);
    if (std::thread::hardware_concurrency() != 0) {
        EXPECT_EQ(count, std::thread::hardware_concurrency());
    }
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
