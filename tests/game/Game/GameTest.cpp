#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/Core/Legal.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string PROGRAM = std::string(TEST_PROGRAMS_DIR) + "/ShellTestGame";
const std::string UPDATER = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneUpdater";

using testsupport::readFile;

// The messages of a log, without their time stamps.
std::vector<std::string> messages(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream stream(readFile(path));
    std::string line;
    while (std::getline(stream, line)) {
        const std::string::size_type end = line.find("] ");
        lines.push_back(line.rfind("[", 0) == 0 && end != std::string::npos ? line.substr(end + 2) : line);
    }
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs the test program in a home of its own: HOME and the XDG folders point
// into a fresh temporary folder, and the program runs from its "Binaries"
// folder, so "../Cache/" lands in the temporary folder too.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/GameTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        binaries = home / "Binaries";
        fs::create_directories(binaries);
        userData = home / "data" / "Orvek Studios" / "Tarsune";
    }

    void TearDown() override {
        std::error_code error;
        fs::remove_all(home, error);
    }

    // The shell command that runs the program in the home, its output into
    // OUTPUT-stdout.txt and OUTPUT-stderr.txt there, or stdout.txt and
    // stderr.txt without a name.
    std::string command(const std::string& program, const std::string& arguments, const std::string& environment,
                        const std::string& output = "") const {
        const std::string prefix = output.empty() ? "" : output + "-";
        return "cd '" + binaries.string() + "' && env HOME='" + home.string() + "' XDG_DATA_HOME='" +
               (home / "data").string() + "' XDG_CONFIG_HOME='" + (home / "config").string() + "' " + environment +
               " '" + program + "' " + arguments + " > '" + (home / (prefix + "stdout.txt")).string() + "' 2> '" +
               (home / (prefix + "stderr.txt")).string() + "'";
    }

    int run(const std::string& program, const std::string& arguments, const std::string& environment = "") {
        const int status = std::system(command(program, arguments, environment).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the program with HOME and the XDG folders unset, then the given
    // variables set ("" for none).
    int runWithout(const std::string& variables, const std::string& arguments) {
        const std::string command = "cd '" + binaries.string() +
                                    "' && env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME " + variables + " '" +
                                    PROGRAM + "' " + arguments + " > '" + (home / "stdout.txt").string() +
                                    "' 2> '" + (home / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // An existing folder in which this process cannot create anything: a
    // read-only one of our own, or for the superuser, whom permissions do not
    // bind, the system's /sys.
    fs::path unwritableFolder() {
        const fs::path folder = home / "ReadOnly";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return ::access(folder.c_str(), W_OK) == 0 ? fs::path("/sys") : folder;
    }

    fs::path logs() const { return userData / "Logs"; }

    void writeSettings(const fs::path& path, const std::string& gameName) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n\t<entry name=\"GameName\" "
                               "value=\""
                            << gameName << "\"/>\n</config>\n";
    }

    fs::path home;
    fs::path binaries;
    fs::path userData;
};

TEST_F(GameTest, StartUpLogsInOrderAndCreatesTheFolders) {
    writeSettings(userData / "Config" / "Tarsune.xml", "From File");
    ASSERT_EQ(run(PROGRAM, ""), 0);

    const std::vector<std::string> log = messages(logs() / "Tarsune.log");
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[0], PROGRAM);
    EXPECT_THAT(log[1], ::testing::MatchesRegex("ShellTestGame [0-9.]+ \\(r[0-9]+, .*, Linux-x86_64.*\\)"));
    EXPECT_EQ(log[2], tarsune::core::Legal::COPYRIGHT);
    EXPECT_EQ(log[3], tarsune::core::Legal::ALL_RIGHTS_RESERVED);
    EXPECT_THAT(log[4], ::testing::MatchesRegex("Detected [1-9][0-9]* hardware threads\\."));
    EXPECT_EQ(log[5], "Initializing config ...");
    EXPECT_EQ(log[6], "Loading config ...");
    EXPECT_TRUE(contains(log, "GameName: From File"));
    EXPECT_TRUE(contains(log, "User agent: ShellTestGame (Linux-x86_64)"));
    // The program does not lie in its working directory, so no updater runs.
    EXPECT_TRUE(contains(log, "Executable not found in working directory \"" + binaries.string() +
                                  "\". Will not run updater."));
    EXPECT_FALSE(contains(log, "Initializing updater ..."));
    EXPECT_EQ(log.back(), "Quit.");

    for (const fs::path& folder : {userData / "Logs", userData / "Config", userData / "SavedGames" / "SinglePlayer",
                                   userData / "SavedGames" / "Multiplayer", home / "Cache"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_FALSE(fs::exists(logs() / "Tarsune.error.log"));
}

TEST_F(GameTest, FirstFolderThatCannotBeCreatedEndsTheFolderStep) {
    // A file where the cache folder belongs.
    std::ofstream((home / "Cache").string()) << "in the way";
    ASSERT_EQ(run(PROGRAM, ""), 0);
    EXPECT_THAT(readFile(home / "stderr.txt"), HasSubstr("Game::createDirectories(): Warning: "));
    EXPECT_TRUE(fs::is_directory(logs()));
    EXPECT_FALSE(fs::exists(userData / "Config"));
    EXPECT_FALSE(fs::exists(userData / "SavedGames"));
    EXPECT_EQ(messages(logs() / "Tarsune.log").back(), "Quit.");
}

// Without a per-user data folder the program says so and ends with its error
// status before it does anything: no banner, no folders, nothing written
// relative to the working folder.
TEST_F(GameTest, UnusableHomeIsAClearErrorWithStatusThree) {
    std::ofstream((home / "File").string()) << "not a folder";
    const fs::path locked = unwritableFolder();
    struct Case {
        std::string variables;
        std::string reason;
    };
    for (const Case& c : {
             Case{"", "Neither XDG_DATA_HOME nor HOME names an absolute folder."},
             Case{"HOME=relative/home", "Neither XDG_DATA_HOME nor HOME names an absolute folder."},
             Case{"HOME='" + (home / "File").string() + "'", "\"" + (home / "File").string() + "\" is not a folder."},
             Case{"XDG_DATA_HOME='" + (home / "File" / "data").string() + "'",
                  "\"" + (home / "File").string() + "\" is not a folder."},
             Case{"HOME='" + locked.string() + "'", "Could not create the folder \"" + locked.string() + "/.local\": "},
         }) {
        ASSERT_EQ(runWithout(c.variables, "--no-update"), 3) << c.variables;
        const std::string console = readFile(home / "stderr.txt");
        EXPECT_THAT(console, HasSubstr("Error: No usable per-user data folder: " + c.reason)) << c.variables;
        EXPECT_THAT(console, Not(HasSubstr("has encountered a problem"))) << c.variables;
        EXPECT_EQ(readFile(home / "stdout.txt"), "") << c.variables;
        EXPECT_TRUE(fs::is_empty(binaries)) << c.variables;
        EXPECT_FALSE(fs::exists(home / "Cache")) << c.variables;
    }
}

// A data folder that exists but takes nothing: the folder step warns and the
// run goes on to a normal end, without a log file.
TEST_F(GameTest, UnwritableDataFolderIsWarnedAboutAndTheRunGoesOn) {
    const fs::path locked = unwritableFolder();
    ASSERT_EQ(runWithout("HOME='" + home.string() + "' XDG_DATA_HOME='" + locked.string() + "'", ""), 0);
    const std::string console = readFile(home / "stderr.txt");
    EXPECT_THAT(console, HasSubstr("Game::createDirectories(): Warning: "));
    EXPECT_THAT(console, HasSubstr("Warning: Could not create log file \"" + locked.string() +
                                   "/Orvek Studios/Tarsune/Logs/Tarsune.log\"."));
    EXPECT_THAT(readFile(home / "stdout.txt"), HasSubstr("Quit."));
}

TEST_F(GameTest, EndsTheUsersProcessesOfTheNamedProgram) {
    // A process whose executable is named "razezezizo.exe".
    const fs::path sleeper = home / "razezezizo.exe";
    fs::copy_file("/bin/sleep", sleeper);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(sleeper.c_str(), "razezezizo.exe", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the child runs the copied program, not the test's own image.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == sleeper) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    ASSERT_EQ(run(PROGRAM, ""), 0);

    int status = 0;
    pid_t ended = 0;
    for (int attempt = 0; attempt < 100 && ended == 0; ++attempt) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "razezezizo.exe was not ended";
    }
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(messages(logs() / "Tarsune.log").back(), "Quit.");
}

TEST_F(GameTest, MissingSettingsFileGivesDefaults) {
    ASSERT_EQ(run(PROGRAM, ""), 0);
    const std::vector<std::string> log = messages(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, "Loading config ..."));
    EXPECT_TRUE(contains(log, "GameName: Tarsune"));
}

TEST_F(GameTest, DamagedSettingsFileIsSetAsideAndTheDefaultsApply) {
    const fs::path settings = userData / "Config" / "Tarsune.xml";
    const std::string whole = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n\t<entry name=\"GameName\" "
                              "value=\"From File\"/>\n\t<entry name=\"ServerPort\" value=\"4000\"/>\n</config>\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut off", whole.substr(0, whole.size() - 14)},
        {"an entry without its value", "<config><entry name=\"GameName\" value=\"From File\"/><entry name=\"x\"/></config>"},
        {"another root", "<settings><entry name=\"GameName\" value=\"From File\"/></settings>"},
        {"no XML at all", std::string("\x1f\x8b\x08\0garbage", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(userData / "Config");
        fs::create_directories(settings.parent_path());
        std::ofstream(settings, std::ios::binary) << c.bytes;
        // A copy kept by an earlier start stays as it is.
        std::ofstream(settings.string() + ".damaged") << "earlier";

        ASSERT_EQ(run(PROGRAM, "", "SHELL_TEST_ACTION=write"), 0);
        const std::vector<std::string> log = messages(logs() / "Tarsune.log");
        const std::string kept = settings.string() + ".damaged.2";
        EXPECT_TRUE(contains(log, "The settings file \"" + settings.string() + "\" cannot be read (")) << readFile(logs() / "Tarsune.log");
        EXPECT_TRUE(contains(log, "it is kept as \"" + kept + "\" and the defaults apply."));
        EXPECT_TRUE(contains(log, "GameName: Tarsune"));
        EXPECT_EQ(readFile(kept), c.bytes);
        EXPECT_EQ(readFile(settings.string() + ".damaged"), "earlier");
        // The next write is a whole file of the defaults, which the next start
        // reads without a word.
        EXPECT_THAT(readFile(settings), HasSubstr("<entry name=\"GameName\" value=\"Tarsune\"/>"));
        EXPECT_THAT(readFile(settings), HasSubstr("<entry name=\"ServerPort\" value=\"0\"/>"));
        ASSERT_EQ(run(PROGRAM, ""), 0);
        EXPECT_FALSE(contains(messages(logs() / "Tarsune.log"), "cannot be read"));
        EXPECT_FALSE(fs::exists(settings.string() + ".damaged.3"));
    }
}

TEST_F(GameTest, ANamedPipeAsTheSettingsFileIsSetAsideWithoutWaitingForAWriter) {
    // No writer ever comes: reading the pipe would hold the start for ever.
    const fs::path settings = userData / "Config" / "Tarsune.xml";
    fs::remove_all(userData / "Config");
    fs::create_directories(settings.parent_path());
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);

    ASSERT_EQ(run(PROGRAM, "", "SHELL_TEST_ACTION=write"), 0);
    const std::vector<std::string> log = messages(logs() / "Tarsune.log");
    const std::string kept = settings.string() + ".damaged";
    EXPECT_TRUE(contains(log, "The settings file \"" + settings.string() + "\" cannot be read (")) << readFile(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, "GameName: Tarsune"));
    // The pipe is kept as it was, beside a settings file of the defaults.
    EXPECT_TRUE(fs::is_fifo(kept));
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_THAT(readFile(settings), HasSubstr("<entry name=\"GameName\" value=\"Tarsune\"/>"));
}

TEST_F(GameTest, VersionAndHelpLeaveBeforeTheSettings) {
    struct Case {
        std::string arguments;
        bool listing;
    };
    for (const Case& c : {Case{"--version", false}, Case{"--version --help", false}, Case{"--help --version", false},
                          Case{"--help", true}}) {
        ASSERT_EQ(run(PROGRAM, c.arguments), 0) << c.arguments;
        const std::vector<std::string> log = messages(logs() / "Tarsune.log");
        std::vector<std::string> expected = {PROGRAM, log.size() > 1 ? log[1] : "", tarsune::core::Legal::COPYRIGHT,
                                             tarsune::core::Legal::ALL_RIGHTS_RESERVED};
        if (c.listing) {
            expected.insert(expected.end(),
                            {"Options:",
                             "  --config-file=CONFIG_FILE  Use custom settings configuration file (relative path "
                             "from Config/ in user's application data directory).",
                             "  --debug                    Write debug lines to the log.",
                             "  --help                     Display help and exit.",
                             "  --log-file=LOG_FILE        Write to custom log file (relative path from Logs/).",
                             "  --no-update                Do not check for updates.",
                             "  --version                  Display version information and exit."});
        }
        EXPECT_EQ(log, expected) << c.arguments;
        EXPECT_THAT(log[1], HasSubstr("ShellTestGame ")) << c.arguments;
    }
}

// A first start without a stored language logs no error, and debug lines
// reach the log only with "--debug" (also on the console, which the test
// program echoes them to).
TEST_F(GameTest, DebugLinesOnlyWithTheDebugOptionAndAFirstStartLogsNoError) {
    struct Case {
        std::string arguments;
        bool debug;
    };
    for (const Case& c : {Case{"", false}, Case{"--no-update", false}, Case{"--debug", true},
                          Case{"--no-update --debug", true}}) {
        fs::remove_all(home / "config");
        ASSERT_EQ(run(PROGRAM, c.arguments), 0) << c.arguments;
        const std::vector<std::string> log = messages(logs() / "Tarsune.log");
        EXPECT_EQ(log.back(), "Quit.") << c.arguments;
        EXPECT_EQ(contains(log, ": Debug: Debug line of the shell game."), c.debug) << c.arguments;
        EXPECT_EQ(readFile(home / "stdout.txt").find("Debug line of the shell game.") != std::string::npos, c.debug)
            << c.arguments;
        EXPECT_FALSE(contains(log, "Error:")) << c.arguments;
        EXPECT_FALSE(contains(log, "registry key")) << c.arguments;
    }
}

TEST_F(GameTest, ConfigFileAndLogFileOptions) {
    writeSettings(binaries / "Custom.xml", "Custom Game");
    ASSERT_EQ(run(PROGRAM, "--config-file=Custom.xml"), 0);
    std::vector<std::string> log = messages(logs() / "Custom.log");
    EXPECT_TRUE(contains(log, "Settings file: Custom.xml"));
    EXPECT_TRUE(contains(log, "GameName: Custom Game"));
    EXPECT_FALSE(fs::exists(logs() / "Tarsune.log"));

    ASSERT_EQ(run(PROGRAM, "--config-file=Custom.xml --log-file=Other.txt", "SHELL_TEST_ACTION=throw"), 3);
    log = messages(logs() / "Other.txt");
    EXPECT_TRUE(contains(log, "GameName: Custom Game"));
    EXPECT_TRUE(fs::exists(logs() / "Other.error.log"));
}

// A second start while the first one runs writes a log of its own: the first
// one's log stays whole to its end, and once both have ended the next start
// takes the first file again, so the files do not pile up.
TEST_F(GameTest, ASecondInstanceLeavesTheFirstOnesLogWhole) {
    // The first one holds until its standard input ends.
    FILE* first = ::popen(command(PROGRAM, "", "SHELL_TEST_HOLD=1", "first").c_str(), "w");
    ASSERT_NE(first, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!contains(messages(logs() / "Tarsune.log"), "Holding.") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(run(PROGRAM, "--no-update"), 0);
    const int status = ::pclose(first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(home / "first-stderr.txt");

    const std::string firstLog = readFile(logs() / "Tarsune.log");
    EXPECT_EQ(firstLog.find('\0'), std::string::npos);
    std::vector<std::string> log = messages(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, tarsune::core::Legal::ALL_RIGHTS_RESERVED)) << firstLog;
    EXPECT_TRUE(contains(log, "Holding.")) << firstLog;
    EXPECT_TRUE(contains(log, "Released.")) << firstLog;
    EXPECT_FALSE(contains(log, "--no-update")) << firstLog;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Quit.");

    log = messages(logs() / "Tarsune.2.log");
    EXPECT_TRUE(contains(log, "Arguments: --no-update"));
    EXPECT_FALSE(contains(log, "Holding."));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Quit.");

    ASSERT_EQ(run(PROGRAM, "--no-update", "SHELL_TEST_ACTION=throw"), 3);
    log = messages(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, "Arguments: --no-update"));
    EXPECT_FALSE(contains(log, "Holding."));
    EXPECT_TRUE(contains(messages(logs() / "Tarsune.error.log"), "Error: Test failure."));
    EXPECT_FALSE(fs::exists(logs() / "Tarsune.3.log"));
    EXPECT_FALSE(fs::exists(logs() / "Tarsune.2.error.log"));
}

// The temporary files of writes that a crash cut short go at the next start,
// in the settings, saved-games and user-data folders alike; one that a live
// process is writing stays.
TEST_F(GameTest, StartRemovesTheTemporaryFilesOfEndedWrites) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string ended = ".tmp" + std::to_string(child) + "-0-1";
    const std::string running = ".tmp" + std::to_string(getpid()) + "-0-1";
    const std::vector<fs::path> stale = {
        userData / "Config" / ("Tarsune.xml" + ended),
        userData / "SavedGames" / "SinglePlayer" / ("Auto Save 1.TarsuneSave" + ended),
        userData / "Data" / "World" / "UnitDesigns" / ("Scout.xml" + ended),
    };
    const fs::path live = userData / "SavedGames" / "SinglePlayer" / ("Mine.TarsuneSave" + running);
    for (const fs::path& path : stale) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "partial";
    }
    std::ofstream(live) << "partial";

    ASSERT_EQ(run(PROGRAM, ""), 0);
    for (const fs::path& path : stale) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_TRUE(contains(messages(logs() / "Tarsune.log"), "Removed \"" + path.string() + "\""));
    }
    EXPECT_TRUE(fs::exists(live));
}

// Two clients of one user share the settings file: each one's write keeps
// what the other changed in the meantime.
TEST_F(GameTest, TwoInstancesKeepEachOthersSettings) {
    const fs::path settings = userData / "Config" / "Tarsune.xml";
    writeSettings(settings, "From File");
    // The first one has read the file and holds.
    FILE* first = ::popen(
        command(PROGRAM, "", "SHELL_TEST_HOLD=1 SHELL_TEST_SET=ServerPort=4321 SHELL_TEST_ACTION=write", "first")
            .c_str(),
        "w");
    ASSERT_NE(first, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!contains(messages(logs() / "Tarsune.log"), "Holding.") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(run(PROGRAM, "", "SHELL_TEST_SET=GameName=Second SHELL_TEST_ACTION=write"), 0);
    EXPECT_THAT(readFile(settings), HasSubstr("<entry name=\"GameName\" value=\"Second\"/>"));
    const int status = ::pclose(first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(home / "first-stderr.txt");

    const std::string written = readFile(settings);
    EXPECT_THAT(written, HasSubstr("<entry name=\"GameName\" value=\"Second\"/>"));
    EXPECT_THAT(written, HasSubstr("<entry name=\"ServerPort\" value=\"4321\"/>"));
    EXPECT_THAT(written, HasSubstr("<entry name=\"WrittenLanguage\" value=\"English\"/>"));
}

TEST_F(GameTest, BadArgumentsAreWarnedAboutAndStartUpGoesOn) {
    ASSERT_EQ(run(PROGRAM, "--development help -help"), 0);
    // The arguments are parsed before the log file is opened: the warnings
    // appear on the console.
    const std::string console = readFile(home / "stderr.txt");
    EXPECT_THAT(console, HasSubstr("Warning: Unknown option \"development\"."));
    EXPECT_THAT(console, HasSubstr("Warning: Invalid argument \"help\"."));
    EXPECT_THAT(console, HasSubstr("Warning: Invalid argument \"-help\"."));
    const std::vector<std::string> log = messages(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, "Loading config ..."));
    EXPECT_EQ(log.back(), "Quit.");
}

TEST_F(GameTest, UncaughtExceptionLeavesTheErrorLogAndExitsWithThree) {
    ASSERT_EQ(run(PROGRAM, "", "SHELL_TEST_ACTION=throw"), 3);
    const std::vector<std::string> log = messages(logs() / "Tarsune.log");
    EXPECT_TRUE(contains(log, "Standard exception thrown:"));
    EXPECT_TRUE(contains(log, "Error: Test failure."));
    EXPECT_FALSE(contains(log, "Quit."));
    const std::vector<std::string> errorLog = messages(logs() / "Tarsune.error.log");
    EXPECT_TRUE(contains(errorLog, "User agent: ShellTestGame (Linux-x86_64)"));
    EXPECT_TRUE(contains(errorLog, "Standard exception thrown:"));
    EXPECT_TRUE(contains(errorLog, "Error: Test failure."));
}

TEST_F(GameTest, UpdaterStartsTheClientAgainWithNoUpdate) {
    // The program and the updater side by side in the working directory, as
    // the installed client and updater are.
    fs::create_symlink(PROGRAM, binaries / "ShellTestGame");
    fs::create_symlink(UPDATER, binaries / "TarsuneUpdater");
    ASSERT_EQ(run("./ShellTestGame", "--development"), 0);
    EXPECT_THAT(readFile(home / "stdout.txt"), HasSubstr("Initializing updater ..."));

    // The client comes back through the updater; wait for its second run.
    const fs::path clientLog = logs() / "Tarsune.log";
    const fs::path updaterLog = logs() / "TarsuneUpdater.log";
    std::vector<std::string> log;
    for (int attempt = 0; attempt < 600; ++attempt) {
        log = messages(clientLog);
        if (contains(log, "Arguments: --development --no-update") && !log.empty() && log.back() == "Quit.") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(contains(log, "Arguments: --development --no-update"));
    EXPECT_FALSE(contains(log, "Initializing updater ..."));
    EXPECT_FALSE(contains(log, "Will not run updater."));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Quit.");

    const std::vector<std::string> updater = messages(updaterLog);
    EXPECT_TRUE(contains(updater, "Arguments: \"--read-cache\" \"--start=ShellTestGame\" \"--development\""));
    EXPECT_TRUE(contains(updater, "No update available."));
    EXPECT_TRUE(contains(updater, "/ShellTestGame\" \"--development\" \"--no-update\" ..."));
    ASSERT_FALSE(updater.empty());
    EXPECT_EQ(updater.back(), "Quit.");
}

TEST_F(GameTest, UpdaterKeepsItsOwnOptionsFromTheClient) {
    fs::create_symlink(PROGRAM, binaries / "ShellTestGame");
    fs::create_symlink(UPDATER, binaries / "TarsuneUpdater");
    // Only the leading options are the updater's; a later "--terminal" is the client's.
    ASSERT_EQ(run("./TarsuneUpdater", "--read-cache --start=ShellTestGame --terminal --version --terminal"), 0);
    const std::vector<std::string> updater = messages(logs() / "TarsuneUpdater.log");
    EXPECT_TRUE(contains(updater, "Read cache: yes, terminal: yes."));
    EXPECT_TRUE(contains(updater, "/ShellTestGame\" \"--version\" \"--terminal\" \"--no-update\" ..."));
    // Let the client's run end before its folder goes.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (contains(messages(logs() / "Tarsune.log"), tarsune::core::Legal::ALL_RIGHTS_RESERVED)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(contains(messages(logs() / "Tarsune.log"), tarsune::core::Legal::ALL_RIGHTS_RESERVED));
}

TEST_F(GameTest, UpdaterStartsNothingOutsideItsFolder) {
    fs::create_symlink(UPDATER, binaries / "TarsuneUpdater");
    for (const char* start : {"--start=../Binaries/ShellTestGame", "--start=..", "--start=", "--start=Missing"}) {
        EXPECT_EQ(run("./TarsuneUpdater", std::string("--read-cache ") + start), 1) << start;
    }
    EXPECT_EQ(run("./TarsuneUpdater", "--read-cache"), 1);
    EXPECT_FALSE(fs::exists(logs() / "Tarsune.log"));
}

} // namespace
