#include "engine/Core/Logger.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using orvek::core::Logger;
namespace fs = std::filesystem;

namespace {

class LoggerTest : public ::testing::Test {
protected:
    static std::string read(const std::string& path) { return testsupport::readFile(path); }

    testsupport::TemporaryDirectory temporary{"LoggerTest"};
    const std::string directory = temporary.string();
};

} // namespace

TEST_F(LoggerTest, LineFormsAndTimeStamp) {
    Logger log;
    log.setPrintInfo(false);
    log.setPrintWarnings(false);
    log.setPrintDebug(false);
    log.setPrintErrors(false);
    const std::string file = directory + "/Tarsune.log";
    log.setLogFile(file, std::ios_base::out);
    log.logInfo("Quit.");
    log.logWarning("a/b\\c.ext", 7, "void f()", "m");
    log.logDebug("/x/y.cpp", 12, "int g(int)", "d");
    log.log("crash line");
    log.setPrintTimeStamps(false);
    log.logInfo("plain");

    const std::string stamp = R"(\[\d{4}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\d{2} \d{2}:\d{2}:\d{2}\] )";
    const std::regex expected(stamp + "Quit\\.\n" + stamp + R"(c\.ext\(7\): void f\(\): Warning: m)" + "\n" + stamp +
                              R"(y\.cpp\(12\): int g\(int\): Debug: d)" + "\n" + stamp + "crash line\nplain\n");
    const std::string text = read(file);
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    // Crash-time lines never reach the records.
    EXPECT_EQ(log.getLastMessage(), "plain");
}

TEST_F(LoggerTest, TimeStampIsUniversalTimeWhateverTheLocalZone) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone != nullptr ? zone : "";
    setenv("TZ", "AHEAD-14", 1); // 14 hours ahead of UTC, without the zone database
    tzset();
    Logger log;
    const std::time_t before = std::time(nullptr);
    const std::string stamp = log.getTimeStamp();
    const std::time_t after = std::time(nullptr);
    if (zone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    std::vector<std::string> expected;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[64];
        std::strftime(text, sizeof(text), "[%Y-%b-%d %H:%M:%S] ", &utc);
        expected.push_back(text);
    }
    EXPECT_NE(std::find(expected.begin(), expected.end(), stamp), expected.end()) << stamp;
    log.setPrintTimeStamps(false);
    EXPECT_EQ(log.getTimeStamp(), "");
}

TEST_F(LoggerTest, RecordsKeepTheNewestThousandLines) {
    Logger log;
    EXPECT_EQ(log.getLastMessage(), "");
    log.setPrintInfo(false);
    log.setPrintTimeStamps(false);
    const auto expected = [](int first, int last) {
        std::deque<std::string> lines;
        for (int i = first; i <= last; ++i) {
            lines.push_back(std::to_string(i));
        }
        return lines;
    };
    for (int i = 1; i <= 1000; ++i) {
        log.logInfo(std::to_string(i));
    }
    EXPECT_EQ(log.getRecords(), expected(1, 1000)) << "a full memory drops nothing";
    // Each line past the thousandth drops the oldest one, whatever kind it is.
    log.logInfo("1001");
    EXPECT_EQ(log.getRecords(), expected(2, 1001));
    EXPECT_EQ(log.getLastMessage(), "1001");
    log.setPrintWarnings(false);
    log.setPrintDebug(false);
    log.logWarning("w.cpp", 1, "void f()", "1002");
    log.logDebug("d.cpp", 2, "void g()", "1003");
    const std::deque<std::string> records = log.getRecords();
    ASSERT_EQ(records.size(), Logger::RECORDS_MAX);
    EXPECT_EQ(records.front(), "4");
    EXPECT_EQ(records[records.size() - 3], "1001");
    EXPECT_EQ(records[records.size() - 2], "w.cpp(1): void f(): Warning: 1002");
    EXPECT_EQ(records.back(), "d.cpp(2): void g(): Debug: 1003");
    // Crash-time lines never reach the records.
    log.log("not a record");
    EXPECT_EQ(log.getRecords(), records);
    EXPECT_EQ(log.getLastMessage(), "d.cpp(2): void g(): Debug: 1003");
}

TEST_F(LoggerTest, EchoFollowsFlagsAndInterception) {
    Logger log;
    log.setPrintTimeStamps(false);
    std::stringstream console;
    std::streambuf* real = std::cout.rdbuf(console.rdbuf());
    {
        Logger captured; // saves the redirected buffer as the real console
        captured.setPrintTimeStamps(false);
        captured.setStdOutInterception(true);
        std::cout << "hidden" << std::endl;
        captured.logInfo("shown");
        captured.setPrintInfo(false);
        captured.logInfo("not echoed");
        EXPECT_EQ(captured.getLastMessage(), "not echoed");
    }
    std::cout.rdbuf(real);
    EXPECT_EQ(console.str(), "shown\n");
}

// With the debug switch off a debug line is dropped whole: not in the log
// file, the records nor on the console, whatever its print flag; the other
// kinds of line are not touched, and switched on again debug lines come back.
TEST_F(LoggerTest, DebugSwitchKeepsDebugLinesOutOfFileRecordsAndConsole) {
    std::stringstream console;
    std::streambuf* real = std::cout.rdbuf(console.rdbuf());
    std::string text;
    std::deque<std::string> records;
    {
        Logger log; // takes the redirected buffer as its console
        log.setPrintTimeStamps(false);
        log.setPrintWarnings(false);
        const std::string file = directory + "/Debug.log";
        log.setLogFile(file, std::ios_base::out);
        EXPECT_TRUE(log.isDebug()) << "debug lines are on unless a program turns them off";
        log.setDebug(false);
        EXPECT_FALSE(log.isDebug());
        log.logDebug("d.cpp", 1, "void f()", "hidden");
        log.logInfo("info");
        log.logWarning("w.cpp", 2, "void g()", "warned");
        log.setDebug(true);
        log.logDebug("d.cpp", 3, "void f()", "shown");
        text = read(file);
        records = log.getRecords();
    }
    std::cout.rdbuf(real);
    EXPECT_EQ(text, "info\nw.cpp(2): void g(): Warning: warned\nd.cpp(3): void f(): Debug: shown\n");
    EXPECT_EQ(records, std::deque<std::string>({"info", "w.cpp(2): void g(): Warning: warned",
                                                "d.cpp(3): void f(): Debug: shown"}));
    EXPECT_EQ(console.str(), "info\nd.cpp(3): void f(): Debug: shown\n");
}

TEST_F(LoggerTest, LogFileSwitchAndErrorLog) {
    Logger log;
    log.setPrintInfo(false);
    log.setPrintWarnings(false);
    log.setPrintTimeStamps(false);
    const std::string file = directory + "/Tarsune.log";
    const std::string errorFile = directory + "/Tarsune.error.log";
    log.setLogFile(file, std::ios_base::out);
    log.logInfo("one");
    // Warnings of the logger itself go through the global instance.
    testsupport::LoggerState globalState;
    orvek::core::logger.setPrintWarnings(false);
    log.setLogFile(directory + "/missing/x.log", std::ios_base::out);
    EXPECT_TRUE(orvek::core::logger.getLastMessage().ends_with(
        "Warning: Could not create log file \"" + directory + "/missing/x.log\". Using old log file."));
    EXPECT_EQ(log.getLogFile(), file);
    log.logInfo("two");

    log.createErrorLog(); // no error-log path: nothing
    EXPECT_FALSE(std::filesystem::exists(errorFile));
    { std::ofstream(errorFile) << "old"; }
    log.setErrorLogFile(errorFile);
    log.createErrorLog();
    EXPECT_EQ(read(errorFile), read(file));
    EXPECT_NE(read(errorFile).find("one\n"), std::string::npos);
    EXPECT_NE(read(errorFile).find("two\n"), std::string::npos);

    orvek::core::logger.setPrintWarnings(true);

    // A failed copy removes the old error log and warns without taking the
    // lock (it runs on the crash path): the warning reaches the log file.
    fs::remove(file);
    log.createErrorLog();
    EXPECT_FALSE(std::filesystem::exists(errorFile));
    log.setLogFile(directory + "/second.log", std::ios_base::out);
    fs::create_directory(errorFile); // a folder cannot be replaced by a copy
    { std::ofstream(errorFile + "/inside") << "x"; }
    log.createErrorLog();
    EXPECT_NE(read(directory + "/second.log").find("createErrorLog(): Warning: "), std::string::npos);
}

TEST_F(LoggerTest, ThreadsLogWholeLinesWhileTimeStampsAreSwitched) {
    Logger log;
    log.setPrintInfo(false);
    log.setPrintDebug(false);
    log.setPrintWarnings(false);
    const std::string file = directory + "/Threads.log";
    log.setLogFile(file, std::ios_base::out);
    constexpr int THREADS = 4;
    constexpr int LINES = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < LINES; ++i) {
                if (i % 2 == 0) {
                    log.logInfo("info " + std::to_string(t));
                } else {
                    log.logDebug("x.cpp", 1, "void f()", "debug " + std::to_string(t));
                }
            }
        });
    }
    // The world's print switches time stamps while other threads log.
    for (int i = 0; i < 500; ++i) {
        log.setPrintTimeStamps(i % 2 == 0);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::regex line(R"((\[\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2}\] )?(info \d|x\.cpp\(1\): void f\(\): Debug: debug \d))");
    std::istringstream text(read(file));
    int count = 0;
    for (std::string entry; std::getline(text, entry); ++count) {
        EXPECT_TRUE(std::regex_match(entry, line)) << entry;
    }
    EXPECT_EQ(count, THREADS * LINES);
}

TEST_F(LoggerTest, ErrorLinesAreLocatedRecordedAndEchoedOnStandardErrorUnderTheirFlag) {
    std::stringstream out;
    std::stringstream err;
    std::streambuf* realOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* realErr = std::cerr.rdbuf(err.rdbuf());
    {
        Logger log;
        log.setPrintTimeStamps(false);
        const std::string file = directory + "/Errors.log";
        log.setLogFile(file, std::ios_base::out);
        log.logError("/src/Server.cpp", 9, "int main()", "Invalid port.");
        EXPECT_EQ(log.getLastMessage(), "Server.cpp(9): int main(): Error: Invalid port.");
        log.setPrintErrors(false);
        log.logError("/src/Server.cpp", 10, "int main()", "quiet");
        log.setPrintWarnings(false); // the warnings' flag does not silence errors
        log.setPrintErrors(true);
        log.logError("/src/Server.cpp", 11, "int main()", "loud");
        EXPECT_EQ(read(file), "Server.cpp(9): int main(): Error: Invalid port.\n"
                              "Server.cpp(10): int main(): Error: quiet\n"
                              "Server.cpp(11): int main(): Error: loud\n");
    }
    std::cout.rdbuf(realOut);
    std::cerr.rdbuf(realErr);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Server.cpp(9): int main(): Error: Invalid port.\nServer.cpp(11): int main(): Error: loud\n");
}

// The log a file held when a logger takes it, that of the last process to
// write it (one that crashed, perhaps), is kept beside it, for each of the
// numbered files too; an empty one leaves the last log kept before.
TEST_F(LoggerTest, OwnLogFileKeepsTheLastSessionsLog) {
    const std::string file = directory + "/Tarsune.log";
    const auto quiet = [](Logger& log) {
        log.setPrintInfo(false);
        log.setPrintWarnings(false);
        log.setPrintTimeStamps(false);
    };
    EXPECT_EQ(Logger::getLastLogFile(file), directory + "/Tarsune.last.log");
    EXPECT_EQ(Logger::getLastLogFile(directory + "/Tarsune.2.log"), directory + "/Tarsune.2.last.log");
    {
        Logger crashed;
        quiet(crashed);
        ASSERT_EQ(crashed.setOwnLogFile(file), file);
        crashed.logInfo("the session that crashed");
        Logger beside;
        quiet(beside);
        ASSERT_EQ(beside.setOwnLogFile(file), directory + "/Tarsune.2.log");
        beside.logInfo("the one beside it");
    }
    struct Case {
        std::string taken;
        std::string last;
    };
    Logger next;
    quiet(next);
    EXPECT_EQ(next.setOwnLogFile(file), file);
    Logger nextBeside;
    quiet(nextBeside);
    EXPECT_EQ(nextBeside.setOwnLogFile(file), directory + "/Tarsune.2.log");
    for (const Case& c : {Case{file, "the session that crashed\n"},
                          Case{directory + "/Tarsune.2.log", "the one beside it\n"}}) {
        SCOPED_TRACE(c.taken);
        EXPECT_EQ(read(c.taken), "");
        EXPECT_EQ(read(Logger::getLastLogFile(c.taken)), c.last);
        EXPECT_FALSE(std::filesystem::exists(Logger::getLastLogFile(c.taken) + ".new"));
    }
    // The next start after a session that wrote nothing keeps the last log.
    next.setLogFile("", std::ios_base::out);
    Logger again;
    quiet(again);
    EXPECT_EQ(again.setOwnLogFile(file), file);
    EXPECT_EQ(read(Logger::getLastLogFile(file)), "the session that crashed\n");
}

// A log file another logger writes is never truncated: the next one takes a
// numbered file of its own, and a file whose writer let go is taken again.
TEST_F(LoggerTest, OwnLogFileIsNeverOneAnotherWrites) {
    const std::string file = directory + "/Tarsune.log";
    const auto quiet = [](Logger& log) {
        log.setPrintInfo(false);
        log.setPrintWarnings(false);
        log.setPrintTimeStamps(false);
    };
    Logger first;
    quiet(first);
    EXPECT_EQ(first.setOwnLogFile(file), file);
    first.logInfo("first");
    {
        Logger second;
        quiet(second);
        EXPECT_EQ(second.setOwnLogFile(file), directory + "/Tarsune.2.log");
        second.logInfo("second");
        Logger third;
        quiet(third);
        EXPECT_EQ(third.setOwnLogFile(file), directory + "/Tarsune.3.log");
        first.logInfo("first again");
        EXPECT_EQ(read(directory + "/Tarsune.2.log"), "second\n");
    }
    EXPECT_EQ(read(file), "first\nfirst again\n");
    Logger next;
    quiet(next);
    EXPECT_EQ(next.setOwnLogFile(file), directory + "/Tarsune.2.log");
    EXPECT_EQ(read(directory + "/Tarsune.2.log"), "");

    // Every file taken: none is shared, and the warning says so.
    std::vector<std::unique_ptr<Logger>> holders;
    for (unsigned int number = 3; number <= Logger::OWN_LOG_FILES_MAX; ++number) {
        holders.push_back(std::make_unique<Logger>());
        quiet(*holders.back());
        EXPECT_EQ(holders.back()->setOwnLogFile(file), directory + "/Tarsune." + std::to_string(number) + ".log");
    }
    Logger last;
    quiet(last);
    EXPECT_EQ(last.setOwnLogFile(file), "");
    EXPECT_EQ(last.getLogFile(), "");
    // Warnings go to the program's logger.
    EXPECT_NE(orvek::core::logger.getLastMessage().find("other processes write all 16 of its files."),
              std::string::npos)
        << orvek::core::logger.getLastMessage();
    EXPECT_EQ(read(file), "first\nfirst again\n");
}

// A log file that reaches its bound ends with a line that says so, its lines
// go to its part file and it starts afresh naming the part; the next start
// keeps both the last log and its part.
TEST_F(LoggerTest, ALogFileRotatesAtItsBoundAndTheNextStartKeepsBothParts) {
    const std::string file = directory + "/Tarsune.log";
    const std::string part = directory + "/Tarsune.part.log";
    EXPECT_EQ(Logger::getPartLogFile(file), part);
    EXPECT_EQ(Logger::getPartLogFile(Logger::getLastLogFile(file)), directory + "/Tarsune.last.part.log");
    constexpr std::uintmax_t BOUND = 1000;
    const auto line = [](int number) {
        std::string text = "line " + std::to_string(number) + " ";
        return text + std::string(40 - text.size(), '.');
    };
    std::string lastLog, lastPart;
    {
        Logger log;
        log.setPrintInfo(false);
        log.setPrintTimeStamps(false);
        log.setLogFileBound(BOUND);
        ASSERT_EQ(log.setOwnLogFile(file), file);
        // 41 bytes a line: the file is rotated twice.
        for (int i = 0; i < 60; ++i) {
            log.logInfo(line(i));
        }
        EXPECT_FALSE(log.hasLogFileFailed());
        lastLog = read(file);
        lastPart = read(part);
        const std::string ended = "The log file reached its bound of 1000 bytes: its lines so far are kept as \"" +
                                  part + "\" and it starts afresh.\n";
        const std::string goesOn =
            "The log goes on from \"" + part + "\", which holds its lines up to its bound of 1000 bytes.\n";
        // The part runs from the first rotation's notice to the second's,
        // the file from the second's to the last line, and no line between
        // them is lost.
        for (const std::string* text : {&lastPart, &lastLog}) {
            EXPECT_TRUE(text->starts_with(goesOn)) << *text;
            EXPECT_LE(text->size(), BOUND + ended.size());
        }
        EXPECT_TRUE(lastPart.ends_with(ended)) << lastPart;
        EXPECT_TRUE(lastLog.ends_with(line(59) + "\n")) << lastLog;
        const auto numbers = [&](const std::string& text) {
            std::vector<int> found;
            std::istringstream lines(text);
            std::string each;
            while (std::getline(lines, each)) {
                if (each.starts_with("line ")) {
                    found.push_back(std::stoi(each.substr(5)));
                }
            }
            return found;
        };
        std::vector<int> kept = numbers(lastPart);
        const std::vector<int> fresh = numbers(lastLog);
        kept.insert(kept.end(), fresh.begin(), fresh.end());
        ASSERT_FALSE(kept.empty());
        EXPECT_GT(kept.front(), 0);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i], kept.front() + static_cast<int>(i));
        }
        EXPECT_EQ(kept.back(), 59);
        EXPECT_FALSE(fs::exists(part + ".new"));
    }
    Logger next;
    next.setPrintInfo(false);
    next.setPrintTimeStamps(false);
    ASSERT_EQ(next.setOwnLogFile(file), file);
    EXPECT_EQ(read(Logger::getLastLogFile(file)), lastLog);
    EXPECT_EQ(read(Logger::getPartLogFile(Logger::getLastLogFile(file))), lastPart);
    EXPECT_FALSE(fs::exists(part));
    // A last log that reached no bound has no part beside it.
    next.logInfo("short");
    next.setLogFile("", std::ios_base::out);
    Logger third;
    third.setPrintInfo(false);
    third.setPrintTimeStamps(false);
    ASSERT_EQ(third.setOwnLogFile(file), file);
    EXPECT_EQ(read(Logger::getLastLogFile(file)), "short\n");
    EXPECT_FALSE(fs::exists(Logger::getPartLogFile(Logger::getLastLogFile(file))));
}

// A log file whose writes fail (a full disk) is told on standard error once,
// whatever the print flags; the records keep every line.
TEST_F(LoggerTest, ALogFileThatCannotBeWrittenIsToldOnStandardErrorOnce) {
    std::stringstream console;
    std::streambuf* real = std::cerr.rdbuf(console.rdbuf());
    {
        Logger log; // saves the redirected buffer as the real console
        log.setPrintInfo(false);
        log.setPrintWarnings(false);
        log.setPrintErrors(false);
        log.setPrintTimeStamps(false);
        log.setLogFile("/dev/full", std::ios_base::out);
        ASSERT_EQ(log.getLogFile(), "/dev/full");
        EXPECT_FALSE(log.hasLogFileFailed());
        for (int i = 0; i < 20; ++i) {
            log.logInfo("line " + std::to_string(i));
        }
        EXPECT_TRUE(log.hasLogFileFailed());
        EXPECT_EQ(log.getRecords().size(), 20u);
        // A log file that can be written is told of no more.
        log.setLogFile(directory + "/Tarsune.log", std::ios_base::out);
        log.logInfo("written");
        EXPECT_FALSE(log.hasLogFileFailed());
        EXPECT_EQ(read(directory + "/Tarsune.log"), "written\n");
    }
    std::cerr.rdbuf(real);
    EXPECT_EQ(console.str(), std::string(Logger::LOG_FILE_FAILED) +
                                 ": \"/dev/full\" (No space left on device). Its lines are lost; the console "
                                 "still shows them.\n");
}
