/*
 * Crash handling is tested here by letting a child process die and reading what it left behind.
 * Each death test forks, calls prepare() in the child, crashes there and must exit with code 3,
 * while gtest matches the child's stderr. The child inherits the paths made by SetUp(), so the
 * parent can open the same two log files afterwards, most often through checkReport(). The last
 * two tests crash nothing and run in the test process itself.
 */
#include "engine/Core/ExceptionHandler.h"

#include "engine/Core/CrashLog.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Executable.h"
#include "engine/Core/Logger.h"
#include "tests/support/LoggerState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <streambuf>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using orvek::core::ExceptionHandler;
using orvek::core::Executable;
using orvek::core::logger;

// Crash sites with exported names, so that their frames are named.
[[gnu::noinline]] void crashTestThrow() { ORVEK_THROW("Loading failed."); }
// An int is not derived from std::exception, so the handler has no what() text to show and must
// use its other heading.
[[gnu::noinline]] void crashTestThrowInteger() { throw 42; }
// An unmapped address; volatile, so that the compiler cannot see it.
volatile std::uintptr_t crashTestBadAddress = 16;
[[gnu::noinline]] void crashTestFault() {
    // A store to an unmapped address: a real fault, not a raised signal.
    *reinterpret_cast<volatile int*>(crashTestBadAddress) = 1;
}

// The depth starts at 0 and only grows, so it does not meet -1 before the stack is used up. Being
// volatile, the limit has to be read at each level, and the compiler cannot conclude that the
// recursion has no end.
volatile int crashTestDepthLimit = -1;
// Uses up the stack with more than 512 bytes per level. Reading pad after the inner call returns
// keeps that call from being a tail call, which could become a loop that never overflows. The
// function calls nothing but itself, so the fault falls in one of its own frames.
[[gnu::noinline]] int crashTestRecurse(int depth) {
    volatile char pad[512];
    pad[depth % 512] = static_cast<char>(depth);
    if (depth == crashTestDepthLimit) {
        return 0;
    }
    return crashTestRecurse(depth + 1) + pad[depth % 512];
}

namespace {

// Has no trailing newline; the tests add what they expect after it. It also serves as a regular
// expression, where its full stops match any character.
const char* const MESSAGE =
    "Tarsune has encountered a problem and needs to close. Please contact support with game logs and save games.";
// The closing space belongs to the stamp, so patterns are appended to it directly.
const std::string STAMP = R"(\[\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2}\] )";
// Fixed width: an address or offset must have exactly 16 digits, in upper case.
const std::string ADDRESS = "0x[0-9A-F]{16}";

// Gives each test its own folder for the two logs. Nothing is crashed in the parent, so its
// TearDown() still runs and removes what the child wrote.
class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array rather than a string literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/crash-test-XXXXXX";
        directory = mkdtemp(pattern);
        logFile = directory + "/Tarsune.log";
        errorLogFile = directory + "/Tarsune.error.log";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // What the program's start does before anything can crash; runs in the
    // dying child.
    void prepare() const {
        alarm(60); // a hanging report fails the test instead of blocking it
        // The crash message starts with this name, so it has to match the first word of MESSAGE.
        Executable::setName("Tarsune");
        ExceptionHandler::setHandlers();
        logger.setPrintInfo(false);
        // std::ios::out empties an existing file. RaisedSignalsAreNamed crashes several children
        // on one folder, and checkReport() compares whole files, so lines from an earlier child
        // would break it.
        logger.setLogFile(logFile, std::ios::out);
        logger.setErrorLogFile(errorLogFile);
        // Gives both logs a known first line, which shows that the report is added after earlier
        // lines instead of replacing them.
        logger.logInfo("Before the crash.");
    }

    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index. A blank line in the file becomes an empty entry.
    static std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    static std::string join(const std::vector<std::string>& text) {
        std::string result;
        for (const std::string& line : text) {
            result += line + "\n";
        }
        return result;
    }

    // Index of the first line at or after `from` that matches, or -1.
    static int find(const std::vector<std::string>& text, const std::string& pattern, std::size_t from = 0) {
        const std::regex expression(pattern);
        for (std::size_t i = from; i < text.size(); ++i) {
            if (std::regex_match(text[i], expression)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The error log holds the report: the given head lines right after the
    // line logged before the crash, then stack lines, the module list, and
    // no crash message; the log holds the same plus the message.
    void checkReport(const std::vector<std::string>& head, const std::string& namedFrame, bool namedFirst) const {
        const std::vector<std::string> report = lines(errorLogFile);
        // The least possible report is the line before the crash, the head, one stack line and the
        // module heading: five lines for a head of two. Stopping here keeps the indexing below in
        // range.
        ASSERT_GE(report.size(), head.size() + 3) << "no error log";
        EXPECT_TRUE(std::regex_match(report[0], std::regex(STAMP + "Before the crash\\.")));
        for (std::size_t i = 0; i < head.size(); ++i) {
            EXPECT_TRUE(std::regex_match(report[i + 1], std::regex(STAMP + head[i]))) << report[i + 1];
        }
        // With two head lines, entry 0 is the line before the crash, entries 1 and 2 are the head,
        // and the stack starts at 3.
        const std::size_t stack = head.size() + 1;
        // Matches a frame such as "(0) [0x0000000000401A2C] name (module)", after the stamp.
        const std::string frame = STAMP + R"(\((\d+)\) \[)" + ADDRESS + R"(\] .+ \(.+\))";
        const int frame0 = find(report, STAMP + R"(\(0\) \[)" + ADDRESS + "].*");
        EXPECT_EQ(frame0, static_cast<int>(stack)) << report[stack];
        const int named = find(report, frame + "", stack);
        EXPECT_EQ(named, static_cast<int>(stack));
        // The named frame must also carry an offset and lie in the test program itself. The
        // function's name is passed as a pattern, so callers escape its parentheses.
        const int site = find(report, STAMP + R"(\(\d+\) \[)" + ADDRESS + "\\] " + namedFrame + " \\+ " + ADDRESS +
                                          " \\(" + Executable::getSystemPath() + "\\)");
        EXPECT_GE(site, static_cast<int>(stack)) << "no frame of " << namedFrame << " in\n" << join(report);
        // A real fault is reported from the faulting function. With a throw or std::raise, library
        // frames may come first, so the named one only has to appear somewhere in the stack.
        if (namedFirst) {
            EXPECT_EQ(site, static_cast<int>(stack)) << "the faulting frame comes first";
        }
        const int modules = find(report, STAMP + "Modules loaded:", stack);
        // Places the named frame in the stack part, and ends the check if there is no module
        // heading, as the loop below needs its index.
        ASSERT_GT(modules, site);
        for (int i = static_cast<int>(stack); i < modules; ++i) {
            EXPECT_TRUE(std::regex_match(report[i], std::regex(frame))) << report[i];
        }
        // The program itself must be the first module, directly below the heading.
        EXPECT_EQ(find(report, STAMP + Executable::getSystemPath(), modules), modules + 1);
        EXPECT_GT(find(report, STAMP + ".*/libc\\.so\\.6", modules), modules);
        EXPECT_EQ(find(report, ".*has encountered a problem.*"), -1);

        std::vector<std::string> log = lines(logFile);
        // One line more than the error log: a blank line after the message would be counted by
        // lines() and fail here.
        ASSERT_EQ(log.size(), report.size() + 1);
        EXPECT_TRUE(std::regex_match(log.back(), std::regex(STAMP + MESSAGE)));
        log.pop_back();
        // Compares the stamps too, so both files must have received the very same lines.
        EXPECT_EQ(log, report);
    }

    std::string directory;
    std::string logFile;
    std::string errorLogFile;
};

} // namespace

// The throw happens on a thread of its own because gtest catches exceptions that leave a death
// test's statement; from a std::thread it reaches std::terminate. In the stderr pattern ".*" also
// spans line breaks, and the closing "$" allows nothing after the message and its two newlines.
TEST_F(ExceptionHandlerTest, UncaughtEngineExceptionWritesReportAndExitsWith3) {
    EXPECT_EXIT(
        {
            prepare();
            std::thread(crashTestThrow).join();
        },
        ::testing::ExitedWithCode(3),
        "Standard exception thrown:\n.*Error: Loading failed\\.\n.*Modules loaded:.*" + std::string(MESSAGE) + "\n\n$");
    checkReport({"Standard exception thrown:",
                 R"(ExceptionHandlerTest\.cpp:\d+: void crashTestThrow\(\): Error: Loading failed\.)"},
                "crashTestThrow\\(\\)", false);
}

// This heading stands alone, without a line for the exception's text, so the stack begins at entry
// 2.
TEST_F(ExceptionHandlerTest, UncaughtOtherValueIsAnUnknownException) {
    EXPECT_EXIT(
        {
            prepare();
            std::thread(crashTestThrowInteger).join();
        },
        ::testing::ExitedWithCode(3), "Unknown exception thrown");
    checkReport({"Unknown exception thrown"}, "crashTestThrowInteger\\(\\)", false);
}

// Both head lines end in a space, and checkReport() matches whole lines, so those spaces are part
// of the expected format.
TEST_F(ExceptionHandlerTest, SegmentationFaultWritesReportFromTheFaultingFrame) {
    EXPECT_EXIT(
        {
            prepare();
            crashTestFault();
        },
        ::testing::ExitedWithCode(3), "Signal raised: \n.*11 SIGSEGV \\(Segmentation fault\\) \n");
    checkReport({"Signal raised: ", R"(11 SIGSEGV \(Segmentation fault\) )"}, "crashTestFault\\(\\)", true);
}

// A full stack has no room for a signal handler's frame. Exit code 3 and a complete report are
// therefore only possible if the handler runs on a separate stack.
TEST_F(ExceptionHandlerTest, StackOverflowIsReportedFromTheSignalStack) {
    EXPECT_EXIT(
        {
            prepare();
            crashTestRecurse(0);
        },
        ::testing::ExitedWithCode(3), "11 SIGSEGV \\(Segmentation fault\\) \n");
    checkReport({"Signal raised: ", R"(11 SIGSEGV \(Segmentation fault\) )"}, "crashTestRecurse\\(int\\)", true);
}

TEST_F(ExceptionHandlerTest, RaisedSignalsAreNamed) {
    struct Case {
        int signal;
        std::string line;
    };
    // Each text is used twice: as a part to be found in stderr and as a whole line of the report.
    // SIGABRT is expected without a description in parentheses, but still with the closing space.
    const Case cases[] = {{SIGFPE, R"(8 SIGFPE \(Floating point exception\) )"},
                          {SIGILL, R"(4 SIGILL \(Illegal instruction\) )"},
                          {SIGBUS, R"(7 SIGBUS \(Bus error\) )"},
                          {SIGABRT, "6 SIGABRT "}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                prepare();
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(3), c.line);
        // The death test's statement is expanded inside TestBody(), so this is the function that
        // calls std::raise. It comes below the frames of raise itself, hence no demand that it be
        // first.
        checkReport({"Signal raised: ", c.line}, "ExceptionHandlerTest_RaisedSignalsAreNamed_Test::TestBody\\(\\)",
                    false);
    }
}

TEST_F(ExceptionHandlerTest, OwnTerminateFunctionEndsTheCrash) {
    // The application's terminate function runs first; one that returns
    // still ends in the default.
    EXPECT_EXIT(
        {
            prepare();
            ExceptionHandler::setTerminate([] { logger.log("Leaving the process table."); });
            std::thread(crashTestThrow).join();
        },
        ::testing::ExitedWithCode(3), "Leaving the process table\\.\n.*" + std::string(MESSAGE));
    // The function's own line must come just before the crash message: in a log of n lines, at n -
    // 2 and n - 1.
    const std::vector<std::string> log = lines(logFile);
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(std::regex_match(log[log.size() - 2], std::regex(STAMP + "Leaving the process table\\.")));
}

namespace {

// A console whose output faults, so that the crash strikes while the logger
// holds its lock.
class FaultingConsole : public std::streambuf {
protected:
    // The class sets up no buffer, so the first character written already arrives here and raises
    // the signal in the middle of the logger's output.
    int_type overflow(int_type c) override {
        std::raise(SIGSEGV);
        return c;
    }
};

} // namespace

// Info output is switched on only after std::cout has been redirected, so the line logged last is
// the one that faults. The console is static because std::cout keeps just a pointer to it, which
// must stay valid while the process ends.
TEST_F(ExceptionHandlerTest, CrashInsideTheLoggerStillReports) {
    EXPECT_EXIT(
        {
            prepare();
            static FaultingConsole console;
            std::cout.rdbuf(&console);
            logger.setPrintInfo(true);
            logger.logInfo("Echoed into a faulting console.");
        },
        ::testing::ExitedWithCode(3), "11 SIGSEGV \\(Segmentation fault\\) \n.*" + std::string(MESSAGE));
    const std::vector<std::string> report = lines(errorLogFile);
    ASSERT_GE(report.size(), 4u);
    // Entry 0 is the line from prepare(). The echoed line is already in the file when the console
    // faults, so the logger must write to its files before it prints.
    EXPECT_TRUE(std::regex_match(report[1], std::regex(STAMP + "Echoed into a faulting console\\.")));
    EXPECT_TRUE(std::regex_match(report[2], std::regex(STAMP + "Signal raised: ")));
}

TEST_F(ExceptionHandlerTest, ACrashPathStuckOnAHeldLockStillEnds) {
    // The crash strikes while the logger holds its lock, and the
    // application's terminate function then waits for that lock.
    EXPECT_EXIT(
        {
            prepare();
            ExceptionHandler::setTerminate([] { logger.logInfo("Never written."); });
            static FaultingConsole console;
            std::cout.rdbuf(&console);
            logger.setPrintInfo(true);
            logger.logInfo("Echoed into a faulting console.");
        },
        ::testing::ExitedWithCode(3), "11 SIGSEGV \\(Segmentation fault\\) \n");
    // The report has to be in the file although the terminate function gets stuck: entries 0 and 1
    // are the logger's lines, and the signal's heading follows at 2. The stderr pattern does not
    // ask for the crash message here.
    const std::vector<std::string> log = lines(logFile);
    ASSERT_GE(log.size(), 4u);
    EXPECT_TRUE(std::regex_match(log[2], std::regex(STAMP + "Signal raised: ")));
}

// Runs without a child and switches stamps off, so that the lines can be compared as plain text.
// Logger lines and report lines alternate, so a line held back in a separate buffer would show up
// out of order.
TEST_F(ExceptionHandlerTest, ReportLinesKeepTheirPlaceAmongTheLoggersLines) {
    testsupport::LoggerState loggerState;
    logger.setPrintInfo(false);
    logger.setPrintErrors(false);
    logger.setPrintTimeStamps(false);
    logger.setLogFile(logFile, std::ios::out);
    logger.logInfo("first");
    orvek::core::CrashLog::write("report line");
    logger.logInfo("second");
    orvek::core::CrashLog::writeToFile("file only");
    logger.logInfo("third");
    logger.setLogFile("", std::ios::out);
    logger.setPrintTimeStamps(true);
    logger.setPrintErrors(true);
    EXPECT_EQ(lines(logFile), std::vector<std::string>({"first", "report line", "second", "file only", "third"}));
    // Report lines never enter the records.
    EXPECT_EQ(logger.getLastMessage(), "third");
}

TEST(ExceptionHandler, CrashMessageBeginsWithTheProgramsName) {
    Executable::setName("Tarsune");
    EXPECT_EQ(ExceptionHandler::getCrashMessage(), std::string(MESSAGE) + "\n\n");
    // The report puts the signal's number before this text and a space after it, which gives "11
    // SIGSEGV (Segmentation fault) ".
    EXPECT_EQ(ExceptionHandler::SIGNALS.at(SIGSEGV), "SIGSEGV (Segmentation fault)");
    EXPECT_EQ(ExceptionHandler::SIGNALS.size(), 7u);
}
