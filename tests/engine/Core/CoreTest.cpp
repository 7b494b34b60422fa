#include "engine/Core/Core.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"

// Every allocation and release of this test program passes through here, so
// that a test can see in which order objects are made and freed.
namespace {

constexpr std::size_t EVENTS_MAX = 100000;
std::atomic<bool> recording{false};
std::atomic<std::size_t> eventCount{0};
struct Event {
    bool allocated;
    std::uintptr_t address;
};
Event events[EVENTS_MAX];

void record(bool allocated, std::uintptr_t address) {
    if (recording.load() && address != 0) {
        const std::size_t at = eventCount.fetch_add(1);
        if (at < EVENTS_MAX) {
            events[at] = {allocated, address};
        }
    }
}

// The position of the first event of the kind for the address, or -1.
long positionOf(bool allocated, const void* address) {
    const std::size_t count = std::min(eventCount.load(), EVENTS_MAX);
    for (std::size_t i = 0; i < count; ++i) {
        if (events[i].allocated == allocated && events[i].address == reinterpret_cast<std::uintptr_t>(address)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

void startRecording() {
    eventCount = 0;
    recording = true;
}

} // namespace

void* operator new(std::size_t size) {
    void* address = std::malloc(size == 0 ? 1 : size);
    if (address == nullptr) {
        throw std::bad_alloc();
    }
    record(true, reinterpret_cast<std::uintptr_t>(address));
    return address;
}

void operator delete(void* address) noexcept {
    record(false, reinterpret_cast<std::uintptr_t>(address));
    std::free(address);
}

void operator delete(void* address, std::size_t) noexcept {
    record(false, reinterpret_cast<std::uintptr_t>(address));
    std::free(address);
}

namespace {

using orvek::core::Core;
using orvek::core::Process;

const std::string HELPER = std::string(TEST_PROGRAMS_DIR) + "/ProcessHelper";

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { orvek::core::logger.setPrintDebug(false); }
    void TearDown() override { recording = false; }

    std::string program = "../Binaries/SomeProgram";
    std::string first = "--config-file=x.xml";
    std::string second = "plain";
    std::vector<char*> arguments = {program.data(), first.data(), second.data(), nullptr};
};

TEST_F(CoreTest, StartsFromTheCommandLineWithEmptyManagers) {
    Core core(3, arguments.data());
    EXPECT_EQ(orvek::core::Executable::getPath(), program);
    EXPECT_EQ(core.getArgumentManager()->getRawArguments(), (std::vector<std::string>{first, second}));
    EXPECT_FALSE(core.getArgumentManager()->has("config-file"));
    EXPECT_EQ(core.getConfigManager()->getRootName(), "config");
    EXPECT_EQ(core.getLanguageManager()->getRootName(), "language");
    EXPECT_EQ(core.getConfigManager()->contains("Language"), nullptr);
    EXPECT_EQ(core.getLanguageManager()->contains("GUI/Quit"), nullptr);
    EXPECT_EQ(core.getProcessManager()->contains("Server"), nullptr);
}

TEST_F(CoreTest, BuildsItsManagersInOrderAndDeletesThemTheOtherWayWithTheRegistryFirst) {
    startRecording();
    auto* core = new Core(3, arguments.data());
    recording = false;
    const void* argumentManager = core->getArgumentManager();
    const void* configManager = core->getConfigManager();
    const void* languageManager = core->getLanguageManager();
    const void* processManager = core->getProcessManager();
    const long made[] = {positionOf(true, argumentManager), positionOf(true, configManager),
                         positionOf(true, languageManager), positionOf(true, processManager)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(made[i], 0) << i;
        if (i > 0) {
            EXPECT_LT(made[i - 1], made[i]) << i;
        }
    }

    Process::Context context;
    auto* server = new Process({HELPER, "sleep", "60"}, context);
    const pid_t id = server->getID();
    core->getProcessManager()->set("Server", server);

    startRecording();
    delete core;
    recording = false;
    const long freed[] = {positionOf(false, server), positionOf(false, processManager),
                          positionOf(false, languageManager), positionOf(false, configManager),
                          positionOf(false, argumentManager)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_GE(freed[i], 0) << i;
        if (i > 0) {
            EXPECT_LT(freed[i - 1], freed[i]) << i;
        }
    }

    // The server's Process object went with the registry, the server did not.
    EXPECT_TRUE(Process::isRunning(id));
    Process::terminate(id, true);
    int status = 0;
    EXPECT_EQ(::waitpid(id, &status, 0), id);
    EXPECT_TRUE(WIFSIGNALED(status));
}

} // namespace
