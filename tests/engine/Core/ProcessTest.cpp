/*
 * Real child processes are started from a small helper program whose first argument selects what
 * it does, such as "print", "echo", "sleep" or "exit". The tests follow a child from start through
 * its pipes to its end, then check the exit status, the ID and whether anything is left to reap.
 * Static functions that take an ID, a name or a path are tested beside the methods of the object.
 * Waits that could hang are mostly bounded by polling. Derived fixtures add a uniquely named copy
 * of the helper and a private PATH.
 */
#include "engine/Core/Process.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/ProcessManager.h"
#include "tests/engine/Core/HelperPrograms.h"
#include "tests/support/TestFiles.h"
#include "tests/support/LoggerState.h"

namespace {

namespace fs = std::filesystem;
using orvek::core::Exception;
using orvek::core::Process;
using orvek::core::ProcessManager;
using Context = Process::Context;

using coretesting::PROCESS_HELPER;
// An ID above every possible process ID (the kernel's limit is 2^22).
const pid_t NO_PROCESS = 0x3fffffff;

// The vector is taken by value, so the insertion changes only this copy: {"exit", "3"} becomes the
// helper's path, "exit", "3".
std::vector<std::string> helper(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), PROCESS_HELPER);
    return arguments;
}

// True gives the stream a pipe to this process; false lets the child share the parent's own
// stream.
Context capturing(bool in, bool out, bool err) {
    Context context;
    context.stdIn = in ? Context::STREAM_PIPE : Context::STREAM_PARENT;
    context.stdOut = out ? Context::STREAM_PIPE : Context::STREAM_PARENT;
    context.stdErr = err ? Context::STREAM_PIPE : Context::STREAM_PARENT;
    return context;
}

// Returns only at the end of the stream, that is once no process holds the write end, usually when
// the child exits. Empty lines are kept as empty strings.
std::vector<std::string> readLines(std::istream& stream) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Ends and reaps a child whose Process object is gone.
void killAndReap(pid_t pid) {
    // Zero and negative IDs address process groups in kill and waitpid, so they must not get
    // through.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// Waits, at most ten seconds, until the process has ended; a test that checks
// that a child ends by itself fails instead of hanging when it does not.
bool endsWithin10Seconds(const std::function<bool()>& running) {
    for (int i = 0; i < 2000; ++i) {
        if (!running()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, since the process may have ended during the final sleep.
    return !running();
}

std::string expectThrow(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    // ADD_FAILURE records the failure and goes on, which a function returning a value needs;
    // FAIL() would return without one.
    ADD_FAILURE() << "no exception";
    return "";
}

using testsupport::TemporaryDirectory;

class ProcessTest : public ::testing::Test {
protected:
    // Derived fixtures override this and must call it first to keep the setting.
    void SetUp() override { orvek::core::logger.setPrintDebug(false); }

    testsupport::LoggerState loggerState;
};

TEST_F(ProcessTest, ArgumentsReachTheChildUnchangedAndItsOutputComesThroughThePipe) {
    // Spaces, quotes, an empty argument and shell syntax would each come out changed if the
    // command line were joined, split again or passed to a shell.
    Process child(helper({"print", "two words", "say \"hi\"", "", "$(echo no shell) ; *"}), capturing(false, true, false));
    EXPECT_GT(child.getID(), 0);
    // "print" is missing here because the helper takes it as its command.
    const std::vector<std::string> expected = {"two words", "say \"hi\"", "", "$(echo no shell) ; *"};
    EXPECT_EQ(readLines(child.getStdOut()), expected);
    child.wait();
    EXPECT_EQ(child.getExitStatus(), 0);
    // An ID of 0 means that the object no longer has a process.
    EXPECT_EQ(child.getID(), 0);
}

TEST_F(ProcessTest, StandardInputAndErrorArePipesToo) {
    Process echo(helper({"echo"}), capturing(true, true, false));
    // std::endl also flushes. Without that the line would stay in the buffer, and both sides would
    // wait for each other.
    echo.getStdIn() << "hello there" << std::endl;
    std::string line;
    ASSERT_TRUE(std::getline(echo.getStdOut(), line));
    EXPECT_EQ(line, "hello there");
    // The helper is still waiting for input here, so a plain wait would not return.
    echo.terminate(true);

    Process error(helper({"error", "went wrong"}), capturing(false, false, true));
    EXPECT_EQ(readLines(error.getStdErr()), std::vector<std::string>{"went wrong"});
    error.wait();
}

TEST_F(ProcessTest, ExitCodesAreReportedOnceTheEndIsObserved) {
    // 255 is the largest code that fits, since the system keeps only the low 8 bits of an exit
    // code.
    for (const int code : {0, 3, 42, 255}) {
        SCOPED_TRACE(code);
        Process child(helper({"exit", std::to_string(code)}), Context());
        child.wait();
        EXPECT_FALSE(child.isRunning());
        EXPECT_EQ(child.getExitStatus(), code);
        EXPECT_EQ(child.getID(), 0);
        // Nothing more happens to a child whose end was observed.
        child.wait();
        child.terminate(true);
        EXPECT_EQ(child.getExitStatus(), code);
    }
}

TEST_F(ProcessTest, PollingReapsAFinishedChild) {
    Process child(helper({"exit", "7"}), Context());
    // Taken now, because getID() gives 0 once the end has been observed.
    const pid_t id = child.getID();
    // Poll until the end is seen; the child must never be reported running after that.
    ASSERT_TRUE(endsWithin10Seconds([&child] { return child.isRunning(); }));
    EXPECT_EQ(child.getExitStatus(), 7);
    EXPECT_EQ(child.getID(), 0);
    // Reaped: no zombie of it is left behind.
    EXPECT_EQ(::waitpid(id, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessTest, TerminateEndsARunningChildWithExitCodeOne) {
    Process child(helper({"sleep", "60"}), Context());
    const pid_t id = child.getID();
    EXPECT_TRUE(child.isRunning());
    // -1 stands for "no exit status yet".
    EXPECT_EQ(child.getExitStatus(), -1);
    EXPECT_TRUE(Process::isRunning(id));

    // False only requests the end, so the wait that follows has to observe it; true, used further
    // down, does both.
    child.terminate(false);
    child.wait();
    // A child ended by terminate reports 1, whereas one ended by SIGTERM reports 128 plus the
    // signal's number.
    EXPECT_EQ(child.getExitStatus(), 1);
    EXPECT_EQ(child.getID(), 0);
    EXPECT_FALSE(Process::isRunning(id));

    Process waited(helper({"sleep", "60"}), Context());
    waited.terminate(true);
    EXPECT_EQ(waited.getID(), 0);
    EXPECT_FALSE(waited.isRunning());
    EXPECT_EQ(waited.getExitStatus(), 1);
}

// Asked to end, a process that ends on SIGTERM does so and is not killed;
// one that ignores it is killed once its grace is over; one that is gone is
// left alone.
TEST_F(ProcessTest, EndAsksFirstAndKillsOnlyAfterTheGrace) {
    Process polite(helper({"sleep", "60"}), Context());
    const pid_t politeID = polite.getID();
    // True means that the process ended within its grace. The call returns at that moment, so the
    // large limit costs no time.
    EXPECT_TRUE(Process::end(politeID, 60000));
    polite.wait();
    // SIGTERM is 15 on Linux, which gives 143.
    EXPECT_EQ(polite.getExitStatus(), 128 + SIGTERM);

    Process stubborn(helper({"stubborn", "60"}), capturing(false, true, false));
    std::string line;
    // The helper prints "ready" when it is prepared. A SIGTERM sent earlier could still end it,
    // and the test would then see a polite end.
    ASSERT_TRUE(std::getline(stubborn.getStdOut(), line));
    ASSERT_EQ(line, "ready");
    const pid_t stubbornID = stubborn.getID();
    EXPECT_FALSE(Process::end(stubbornID, 100));
    // The child is dead but not yet reaped, and that already counts as not running; the wait below
    // collects its status.
    EXPECT_FALSE(Process::isRunning(stubbornID));
    stubborn.wait();
    EXPECT_EQ(stubborn.getExitStatus(), 1);

    // False also covers a process that was not there, so the result alone does not prove that
    // something was killed.
    EXPECT_FALSE(Process::end(NO_PROCESS, 100));
}

TEST_F(ProcessTest, UncapturedStreamsThrow) {
    // Only the output is captured; asking for either of the other two streams must throw.
    Process child(helper({"exit", "0"}), capturing(false, true, false));
    const std::string stdIn = expectThrow([&] { child.getStdIn(); });
    const std::string stdErr = expectThrow([&] { child.getStdErr(); });
    // Only the end is compared, because text that differs from place to place precedes it.
    EXPECT_TRUE(stdIn.ends_with(": Error: Stream not captured.")) << stdIn;
    EXPECT_TRUE(stdErr.ends_with(": Error: Stream not captured.")) << stdErr;
    child.wait();
}

TEST_F(ProcessTest, AProgramThatCannotStartThrowsAndLeavesNoChild) {
    const std::string text = expectThrow([] { Process child({"./NoSuchProgram"}, Context()); });
    EXPECT_TRUE(text.ends_with(": Error: Could not start \"./NoSuchProgram\": No such file or directory")) << text;

    Context context = capturing(true, true, true);
    // The failure is in the directory, yet the message names the program. The reason after the
    // colon is left unchecked.
    context.workingDirectory = "/no/such/directory";
    const std::string directory = expectThrow([&] { Process child(helper({"exit", "0"}), context); });
    EXPECT_NE(directory.find("Could not start \"" + PROCESS_HELPER + "\": "), std::string::npos) << directory;
}

TEST_F(ProcessTest, WorkingDirectoryDefaultsToTheExecutablesFolderThenTheCurrentOne) {
    TemporaryDirectory temporary;
    // Canonical paths are compared, so that a symbolic link on the way to the folder makes no
    // difference.
    const fs::path programs = fs::canonical(TEST_PROGRAMS_DIR);
    // Starts the program, takes the one line it prints as its working directory, and waits for it
    // to end.
    auto directoryOf = [](const std::vector<std::string>& arguments, const fs::path& workingDirectory) {
        Context context = capturing(false, true, false);
        context.workingDirectory = workingDirectory;
        Process child(arguments, context);
        std::string line;
        std::getline(child.getStdOut(), line);
        child.wait();
        return fs::path(line);
    };
    // An empty working directory selects the folder of the executable.
    EXPECT_EQ(directoryOf(helper({"cwd"}), {}), programs);
    EXPECT_EQ(directoryOf(helper({"cwd"}), temporary.path()), fs::canonical(temporary.path()));

    // A bare program name: relative to the current directory, started there.
    const fs::path previous = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked.
    fs::current_path(programs);
    const fs::path bare = directoryOf({"ProcessHelper", "cwd"}, {});
    // The relative program path is resolved against the caller's directory, not the child's: the
    // temporary folder holds no ProcessHelper, so the start would fail otherwise.
    const fs::path relative = directoryOf({"./ProcessHelper", "cwd"}, temporary.path());
    fs::current_path(previous);
    EXPECT_EQ(bare, programs);
    EXPECT_EQ(relative, fs::canonical(temporary.path()));
}

TEST_F(ProcessTest, StreamNoneGivesTheChildTheNullDevice) {
    Context context = capturing(false, true, false);
    context.stdIn = Context::STREAM_NONE;
    Process echo(helper({"echo"}), context);
    // The null device reports the end of input at once, so the echoing child finishes without this
    // side closing anything.
    EXPECT_TRUE(readLines(echo.getStdOut()).empty());
    echo.wait();
    EXPECT_EQ(echo.getExitStatus(), 0);
}

TEST_F(ProcessTest, AShownWindowConnectsNoPipe) {
    Context context = capturing(true, true, true);
    context.showWindow = 1;
    context.stdOut = Context::STREAM_PIPE;
    Process child(helper({"print", "(to the parent's output)"}), context);
    // The pipes exist, but the child has no end of them: reading ends at once.
    EXPECT_TRUE(readLines(child.getStdOut()).empty());
    EXPECT_TRUE(readLines(child.getStdErr()).empty());
    child.wait();
    EXPECT_EQ(child.getExitStatus(), 0);
}

TEST_F(ProcessTest, TheParentsPipeEndsStayOutOfTheChild) {
    // Held by a pointer so that the object can be destroyed in mid-test while its child lives on.
    auto echo = std::make_unique<Process>(helper({"echo"}), capturing(true, true, true));
    const std::unordered_set<int> handles = echo->getPipeHandles();
    // One parent's end for each of the three captured streams.
    EXPECT_EQ(handles.size(), 3u);
    for (const int handle : handles) {
        EXPECT_TRUE(::fcntl(handle, F_GETFD) & FD_CLOEXEC) << handle;
    }
    // Destroying the object closes our end of its input: the child reads the
    // end of its input and exits by itself, so it held no copy of that end.
    const pid_t id = echo->getID();
    echo.reset();
    // The object is gone, so the check goes by ID.
    if (!endsWithin10Seconds([id] { return Process::isRunning(id); })) {
        killAndReap(id);
        FAIL() << "the child kept a copy of its input's write end";
    }
    int status = 0;
    // This succeeds only if neither the destructor nor the check by ID has reaped the child.
    ASSERT_EQ(::waitpid(id, &status, 0), id);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessTest, WritingToAChildThatEndedFailsTheStreamOnly) {
    Process child(helper({"exit", "0"}), capturing(true, false, false));
    // Waiting first makes sure that the reader is gone. The write must then set badbit, and
    // SIGPIPE must not end the test program.
    child.wait();
    std::ostream& input = child.getStdIn();
    input << std::string(100000, 'x') << std::flush;
    EXPECT_TRUE(input.bad());
}

TEST_F(ProcessTest, RegistryDestroysProcessObjectsButLeavesChildrenRunning) {
    auto manager = std::make_unique<ProcessManager>();
    // contains() gives a null pointer for an unknown name instead of throwing.
    EXPECT_EQ(manager->contains("Server"), nullptr);

    auto* first = new Process(helper({"sleep", "60"}), Context());
    // Read before the object is handed over, since the manager may destroy it later; the ID is all
    // the test needs from then on.
    const pid_t firstID = first->getID();
    manager->set("Server", first);
    EXPECT_EQ(manager->contains("Server"), first);
    EXPECT_TRUE(manager->contains("Server")->isRunning());

    auto* second = new Process(helper({"sleep", "60"}), Context());
    const pid_t secondID = second->getID();
    // Setting a name again replaces its object. The first child loses its Process object here but
    // has to keep running.
    manager->set("Server", second);
    EXPECT_EQ(&manager->get("Server"), second);
    EXPECT_TRUE(Process::isRunning(firstID));

    auto* third = new Process(helper({"sleep", "60"}), Context());
    const pid_t thirdID = third->getID();
    manager->set("Other", third);
    manager->remove("Server", true);
    EXPECT_EQ(manager->contains("Server"), nullptr);
    EXPECT_TRUE(Process::isRunning(secondID));

    // Destroying the manager must spare the children just as removing a single entry does.
    manager.reset();
    EXPECT_TRUE(Process::isRunning(thirdID));

    for (const pid_t id : {firstID, secondID, thirdID}) {
        Process::terminate(id, true);
        EXPECT_FALSE(Process::isRunning(id));
        // No Process object is left to reap these children, so the test does it.
        killAndReap(id);
    }
}

TEST_F(ProcessTest, TheProcessListFindsChildrenByNameAndPath) {
    const fs::path executable = fs::canonical(PROCESS_HELPER);
    Process child(helper({"sleep", "60"}), Context());
    const pid_t id = child.getID();

    EXPECT_EQ(child.getExecutable(), executable);
    EXPECT_EQ(Process::getExecutable(id), executable);
    // At least 1 and not exactly 1, because other tests may be running the same helper at this
    // moment.
    EXPECT_GE(child.count(), 1);

    auto has = [id](const std::vector<pid_t>& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(Process::getIDs("ProcessHelper")));
    EXPECT_TRUE(has(Process::getIDs(std::string("ProcessHelper"))));
    // A path has to match the whole executable path, while a string matches the bare file name,
    // case included. That is why a string with a folder in it and a path with only a name find
    // nothing below.
    EXPECT_TRUE(has(Process::getIDs(executable)));
    EXPECT_FALSE(has(Process::getIDs("processhelper")));
    EXPECT_FALSE(has(Process::getIDs("programs/ProcessHelper")));
    EXPECT_FALSE(has(Process::getIDs(fs::path("ProcessHelper"))));

    bool listed = false;
    for (const Process::ProcessInfo& info : Process::getProcesses()) {
        // The list holds only processes whose executable could be determined.
        EXPECT_FALSE(info.executable.empty());
        if (info.id == id) {
            listed = true;
            EXPECT_EQ(info.executable, executable);
        }
    }
    EXPECT_TRUE(listed);

    child.terminate(true);
    // After the end was observed the object has no executable and counts no processes, even if
    // other copies of the helper run.
    EXPECT_TRUE(child.getExecutable().empty());
    EXPECT_EQ(child.count(), 0);
    EXPECT_FALSE(has(Process::getIDs("ProcessHelper")));
}

TEST_F(ProcessTest, EachProgramSeesItsOwnExecutable) {
    EXPECT_EQ(Process::getSelfID(), ::getpid());
    // program_invocation_name is the name this program was called by; canonical turns it into the
    // full path if it was relative.
    EXPECT_EQ(Process::getExecutable(Process::getSelfID()), fs::canonical(program_invocation_name));

    Process child(helper({"self"}), capturing(false, true, false));
    // Needed for the comparison after the wait, when the object's own ID is 0.
    const pid_t id = child.getID();
    const std::vector<std::string> lines = readLines(child.getStdOut());
    child.wait();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::to_string(id));
    EXPECT_EQ(fs::path(lines[1]), fs::canonical(PROCESS_HELPER));
}

TEST_F(ProcessTest, OperationsOnIDsThatDoNotRun) {
    // In kill, 0 means the caller's own group and -5 means group 5, so passing such values on
    // could wrongly report a running process.
    EXPECT_FALSE(Process::isRunning(0));
    EXPECT_FALSE(Process::isRunning(-5));
    EXPECT_FALSE(Process::isRunning(NO_PROCESS));
    EXPECT_TRUE(Process::getExecutable(0).empty());
    EXPECT_TRUE(Process::getExecutable(NO_PROCESS).empty());
    // Waiting for 0 or a negative ID returns at once, while a positive ID without a process
    // throws, as shown below.
    Process::wait(0);
    Process::wait(-1);
    // Ending a process that does not exist is no error.
    Process::terminate(NO_PROCESS, true);
    const std::string text = expectThrow([] { Process::wait(NO_PROCESS); });
    // The number is NO_PROCESS, 0x3fffffff, in decimal.
    EXPECT_TRUE(text.ends_with(": Error: Waiting for \"1073741823\" failed: No such process")) << text;

    // An ended child that nobody reaped yet does not count as running.
    Process child(helper({"exit", "0"}), Context());
    const pid_t id = child.getID();
    // Waiting by ID leaves the exit status in place, so that child.wait() at the end can still
    // collect it.
    Process::wait(id);
    EXPECT_FALSE(Process::isRunning(id));
    Process::terminate(id, true);
    EXPECT_TRUE(Process::getExecutable(id).empty());
    child.wait();
    EXPECT_EQ(child.getExitStatus(), 0);
}

// Copies of the helper under a name of this test process alone, so that
// ending processes by name touches no other test's children.
class NamedCopyTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        // "ProcessHelperCopy" alone has 17 characters, more than the 15 the kernel keeps as a
        // command name, so the lookup has to use the executable's real name.
        name = "ProcessHelperCopy" + std::to_string(::getpid());
        copy = directory.path() / name;
        fs::copy_file(PROCESS_HELPER, copy);
        // Another user has to be able to enter this folder, because one test runs the copy under a
        // different user ID.
        fs::permissions(directory.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    }
    std::vector<std::string> copyArguments(const std::string& seconds) { return {copy.string(), "sleep", seconds}; }

    TemporaryDirectory directory;
    std::string name;
    fs::path copy;
};

TEST_F(NamedCopyTest, TerminateByNameOrPathEndsEveryMatch) {
    Process first(copyArguments("60"), Context());
    Process second(copyArguments("60"), Context());
    // The vectors are compared in order, so the process started first must also be listed first.
    EXPECT_EQ(Process::getIDs(name), (std::vector<pid_t>{first.getID(), second.getID()}));
    EXPECT_EQ(Process::count(fs::canonical(copy)), 2);

    Process::terminate(name, true);
    // Both are gone from the list although neither has been reaped yet; the waits below do that
    // and fetch the status.
    EXPECT_TRUE(Process::getIDs(name).empty());
    first.wait();
    second.wait();
    EXPECT_EQ(first.getExitStatus(), 1);
    EXPECT_EQ(second.getExitStatus(), 1);

    Process third(copyArguments("60"), Context());
    // With no match there is nothing to wait for, and the call returns. Only waiting for a missing
    // ID throws.
    Process::wait(fs::path("/no/such/program"));
    // The same by full path and without waiting, so third.wait() has to observe the end.
    Process::terminate(fs::canonical(copy), false);
    third.wait();
    EXPECT_EQ(third.getExitStatus(), 1);
}

TEST_F(NamedCopyTest, WaitByNameReturnsWhenEveryMatchHasEnded) {
    // The two run for about 0 and 1 seconds, so a wait that returned after the first match would
    // find the second still running.
    Process first(copyArguments("0"), Context());
    Process second(copyArguments("1"), Context());
    Process::wait(name);
    // The objects have not observed the end yet, so getID() still gives real IDs and the check is
    // not made on 0.
    EXPECT_FALSE(Process::isRunning(first.getID()));
    EXPECT_FALSE(Process::isRunning(second.getID()));
    first.wait();
    second.wait();
    EXPECT_EQ(second.getExitStatus(), 0);
}

TEST_F(NamedCopyTest, TerminateByNameLeavesOtherUsersProcessesAlone) {
    // Only root may switch to another user ID, so the test is skipped for everyone else.
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs to start a process as another user";
    }
    // Built before the fork, so that the child makes nothing but system calls before it starts the
    // program.
    const std::string path = copy.string();
    const pid_t other = ::fork();
    if (other == 0) {
        // The group has to change first: once the user ID is given up, the process may no longer
        // change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            ::execl(path.c_str(), path.c_str(), "sleep", "60", static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ASSERT_GT(other, 0);
    // Wait until the other user's process runs the copy.
    for (int i = 0; i < 1000 && Process::getIDs(name).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one match, so the copy started next is the only one that belongs to the test's own
    // user.
    ASSERT_EQ(Process::getIDs(name), std::vector<pid_t>{other});
    Process own(copyArguments("60"), Context());

    // The test runs as root, which may signal any user's process. The system would not refuse, so
    // the selection itself has to leave out the other user's.
    Process::terminate(name, true);
    EXPECT_FALSE(own.isRunning());
    EXPECT_TRUE(Process::isRunning(other));
    killAndReap(other);
}

TEST_F(ProcessTest, StartDaemonLeavesAnUntrackedChild) {
    const pid_t daemon = Process::startDaemon(helper({"sleep", "60"}), "");
    ASSERT_GT(daemon, 0);
    EXPECT_TRUE(Process::isRunning(daemon));
    EXPECT_EQ(Process::getExecutable(daemon), fs::canonical(PROCESS_HELPER));
    // Not our child: nothing of it is left for us to reap.
    EXPECT_EQ(::waitpid(daemon, nullptr, WNOHANG), -1);
    // Ending by ID, and waiting for that end, also works for a process that is not a child of the
    // caller.
    Process::terminate(daemon, true);
    EXPECT_FALSE(Process::isRunning(daemon));

    // Although the daemon is detached, a failed start still reaches the caller as an exception,
    // and so does a bad directory below.
    const std::string text = expectThrow([] { Process::startDaemon({"./NoSuchProgram"}, "."); });
    EXPECT_TRUE(text.ends_with(": Error: Could not start \"./NoSuchProgram\": No such file or directory")) << text;
    const std::string directory = expectThrow([] { Process::startDaemon(helper({"exit", "0"}), "/no/such/dir"); });
    EXPECT_TRUE(directory.ends_with("No such file or directory")) << directory;
}

// The desktop's opener is looked up on PATH; the tests put their own there.
class OpenTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        const char* path = std::getenv("PATH");
        // Copied into a string, because the setenv call that follows can invalidate the pointer
        // from getenv.
        previousPath = path != nullptr ? path : "";
        ::setenv("PATH", directory.path().c_str(), 1);
    }
    // The environment is shared by the whole test program, so later tests need the old PATH back.
    void TearDown() override { ::setenv("PATH", previousPath.c_str(), 1); }

    // PATH names only the temporary folder, so the body may use shell built-ins and full paths
    // such as /bin/mv, but no other commands by their bare names.
    void installOpener(const std::string& body) {
        const fs::path opener = directory.path() / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
        // Without the execute permission the script could not be started as the opener.
        fs::permissions(opener, fs::perms::owner_all);
    }

    // The opener runs apart from the caller; wait (bounded) until it has finished.
    static bool eventually(const std::function<bool()>& condition) {
        for (int i = 0; i < 2000; ++i) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Checked once more after the last sleep, about ten seconds in.
        return condition();
    }

    TemporaryDirectory directory;
    std::string previousPath;
};

TEST_F(OpenTest, AMissingOpenerOnlyWarns) {
    Process::open("https://example.org/");
    // Read without polling: a missing opener has to be noticed before open() returns.
    EXPECT_TRUE(orvek::core::logger.getLastMessage().ends_with("Warning: Could not open \"https://example.org/\"."))
        << orvek::core::logger.getLastMessage();
}

TEST_F(OpenTest, TheTargetIsOneArgumentAndNeverAnOption) {
    const fs::path record = directory.path() / "arguments";
    // The arguments go to a second file that is then renamed, so the record is complete as soon as
    // it exists and the test cannot read half of it.
    installOpener("printf '%s\\n' \"$@\" > " + (directory.path() / "partial").string() + " && /bin/mv " +
                  (directory.path() / "partial").string() + " " + record.string());
    Process::open("--help; rm -rf x");
    ASSERT_TRUE(eventually([&] { return fs::exists(record); }));
    std::ifstream stream(record);
    // One recorded line means one argument, not split at the spaces or the semicolon. The "./" in
    // front keeps the leading dashes from being read as an option.
    EXPECT_EQ(readLines(stream), std::vector<std::string>{"./--help; rm -rf x"});
}

TEST_F(OpenTest, AFailingOpenerWarns) {
    installOpener("exit 4");
    // Replaces the last message, so that a warning found afterwards can only come from this call.
    orvek::core::logger.logInfo("before");
    Process::open("nothing.pdf");
    // The opener's exit code 4 becomes known only after it has run, possibly after open() has
    // returned, hence the polling.
    EXPECT_TRUE(eventually(
        [] { return orvek::core::logger.getLastMessage().ends_with("Warning: Could not open \"nothing.pdf\"."); }))
        << orvek::core::logger.getLastMessage();
}

} // namespace
