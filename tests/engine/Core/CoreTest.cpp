/*
 * Checks what constructing and destroying a Core does to the objects around it: the executable
 * path, the raw arguments, the managers it hands out and the processes registered with it. The
 * command line comes from strings held by the fixture. The process test starts real helper
 * programs, destroys the core and then uses waitpid to tell a child that ended by itself from one
 * that is still running, so it has to reap both children before it returns.
 */
#include "engine/Core/Core.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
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
#include "tests/engine/Core/HelperPrograms.h"
#include "tests/support/LoggerState.h"

namespace {

using orvek::core::Core;
using orvek::core::Process;

using coretesting::PROCESS_HELPER;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { orvek::core::logger.setPrintDebug(false); }

    testsupport::LoggerState loggerState;

    std::string program = "../Binaries/SomeProgram";
    std::string first = "--config-file=x.xml";
    std::string second = "plain";
    // Mimics argv, including the closing null. The pointers refer to the strings above, which must
    // therefore be declared first and keep their contents while a test runs.
    std::vector<char*> arguments = {program.data(), first.data(), second.data(), nullptr};
};

TEST_F(CoreTest, StartsFromTheCommandLineWithEmptyManagers) {
    Core core(3, arguments.data());
    EXPECT_EQ(orvek::core::Executable::getPath(), program);
    EXPECT_EQ(core.getArgumentManager()->getRawArguments(), (std::vector<std::string>{first, second}));
    // The option was on the command line, but construction just stores the raw texts without
    // parsing them.
    EXPECT_FALSE(core.getArgumentManager()->has("config-file"));
    EXPECT_EQ(core.getConfigManager()->getRootName(), "config");
    EXPECT_EQ(core.getLanguageManager()->getRootName(), "language");
    EXPECT_EQ(core.getConfigManager()->contains("Language"), nullptr);
    EXPECT_EQ(core.getLanguageManager()->contains("GUI/Quit"), nullptr);
    EXPECT_EQ(core.getProcessManager()->contains("Server"), nullptr);
}

// Deleting the core deletes the registry's process objects, which closes
// their pipes, yet leaves their children running: a child that reads its
// standard input to the end then ends on its own, with its own status.
TEST_F(CoreTest, DeletingTheCoreDeletesRegisteredProcessesButNotTheirChildren) {
    auto core = std::make_unique<Core>(3, arguments.data());
    EXPECT_EQ(orvek::core::Executable::getPath(), program);

    Process::Context context;
    // The helper reads this pipe to its end, so it lives until the parent's side closes.
    context.stdIn = Process::Context::STREAM_PIPE;
    context.stdOut = Process::Context::STREAM_NONE;
    auto* echo = new Process({PROCESS_HELPER, "echo"}, context);
    // The IDs are copied now because the registry owns the process objects and deletes them with
    // the core.
    const pid_t echoID = echo->getID();
    core->getProcessManager()->set("Echo", echo);
    auto* sleeper = new Process({PROCESS_HELPER, "sleep", "60"}, Process::Context());
    const pid_t sleeperID = sleeper->getID();
    core->getProcessManager()->set("Server", sleeper);

    // While the core lives, the echo child waits for input that never comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. This rules out an early exit that
    // would make the later check meaningless.
    ASSERT_EQ(::waitpid(echoID, &status, WNOHANG), 0) << "the echo child ended before the core went";

    core.reset();

    // Its pipe closed with its process object, the echo child ends by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t ended = 0;
    // Polls instead of blocking, so a pipe left open costs ten seconds and a failure rather than
    // hanging the test run.
    while ((ended = ::waitpid(echoID, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child is still waiting for input, so it is ended and reaped here to leave no process
    // behind.
    if (ended == 0) {
        Process::terminate(echoID, true);
        ::waitpid(echoID, &status, 0);
        ADD_FAILURE() << "the echo child's input was never closed";
    } else {
        EXPECT_EQ(ended, echoID);
        ASSERT_TRUE(WIFEXITED(status)) << "the child was ended instead of finishing";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // The server's Process object went with the registry, the server did not.
    EXPECT_TRUE(Process::isRunning(sleeperID));
    // Ends the sleeper and collects it. Death by signal also confirms that it had not finished on
    // its own before this point.
    Process::terminate(sleeperID, true);
    EXPECT_EQ(::waitpid(sleeperID, &status, 0), sleeperID);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(CoreTest, ExecutablePathIsTheFirstArgumentOrEmpty) {
    {
        std::vector<char*> none = {nullptr};
        // With a count of zero there is no program name to take, so the path is empty rather than
        // read from the null entry. The inner block destroys this core before the next is built.
        Core core(0, none.data());
        EXPECT_EQ(orvek::core::Executable::getPath(), "");
        EXPECT_TRUE(core.getArgumentManager()->getRawArguments().empty());
    }
    // The array still holds two more strings; the count of 1 decides that they are not arguments.
    Core core(1, arguments.data());
    EXPECT_EQ(orvek::core::Executable::getPath(), program);
    EXPECT_TRUE(core.getArgumentManager()->getRawArguments().empty());
}

} // namespace
