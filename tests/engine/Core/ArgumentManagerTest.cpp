/*
 * Feeds made-up command lines to an ArgumentManager with one fixed set of options and checks the
 * stored values, the warnings and the option listing. Warnings are read back as the shared
 * logger's last message, so each check must directly follow the call that warns.
 */
#include "engine/Core/ArgumentManager.h"

#include "engine/Core/Logger.h"
#include "tests/support/LoggerState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using orvek::core::ArgumentManager;
using orvek::core::logger;

namespace {

// The pointers refer to the strings in storage, so they are taken only once storage is complete: a
// later insertion would move the strings. A copy's pointers would still refer to the original's
// strings, hence passing by reference.
struct CommandLine {
    explicit CommandLine(std::vector<std::string> args) : storage(std::move(args)) {
        storage.insert(storage.begin(), "program");
        for (auto& s : storage) {
            pointers.push_back(s.data());
        }
    }
    int count() const { return static_cast<int>(pointers.size()); }
    char** vector() { return pointers.data(); }
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

// Options go in before set(), which matches the arguments against them. They are added out of
// order, with "a" after "version", so that the listing test can show sorting.
ArgumentManager parsed(CommandLine& line) {
    ArgumentManager arguments(line.count(), line.vector());
    arguments.addOption("config-file", "CONFIG_FILE", "Settings file.");
    arguments.addOption("help", "", "Show help.");
    arguments.addOption("log-file", "LOG_FILE", "Log file.");
    arguments.addOption("no-update", "", "No update.");
    arguments.addOption("version", "", "Show version.");
    arguments.addOption("a", "", "A.");
    arguments.addOption("x", "", "X.", true);
    arguments.set();
    return arguments;
}

std::string lastWarningTail() {
    const std::string last = logger.getLastMessage();
    const std::size_t at = last.find(": Warning: ");
    // The marker is 11 characters long, so the tail starts right after it. A last message that is
    // not a warning gives an empty text.
    return at == std::string::npos ? "" : last.substr(at + 11);
}

} // namespace

TEST(ArgumentManager, ParsesValuesAndWarnsAboutBadArguments) {
    testsupport::LoggerState loggerState;
    logger.setPrintWarnings(false);
    // Only the first "=" splits, so "a" gets "b=c"; of the two versions the later one wins.
    CommandLine line({"--a=b=c", "--x=", "--help", "--version=1", "--version=2"});
    ArgumentManager arguments = parsed(line);
    EXPECT_EQ(arguments.get("a"), "b=c");
    EXPECT_TRUE(arguments.has("x"));
    EXPECT_EQ(arguments.get("x"), "");
    EXPECT_TRUE(arguments.has("help"));
    EXPECT_EQ(arguments.get("version"), "2");
    EXPECT_FALSE(arguments.has("no-update"));
    // Reading an option that was not set returns an empty text and logs the warning checked next.
    EXPECT_EQ(arguments.get("no-update"), "");
    EXPECT_EQ(lastWarningTail(), "Argument \"no-update\" not set.");
    EXPECT_EQ(arguments.getRawArguments(), (std::vector<std::string>{"--a=b=c", "--x=", "--help", "--version=1", "--version=2"}));

    // A single dash is refused even for the known option "a", while "--=v" passes as well formed
    // and fails only at the lookup of its empty name.
    const struct { const char* argument; const char* warning; } bad[] = {
        {"--", "Invalid argument \"--\"."},
        {"-a", "Invalid argument \"-a\"."},
        {"-", "Invalid argument \"-\"."},
        {"a", "Invalid argument \"a\"."},
        {"--=v", "Unknown option \"\"."},
        {"--Help", "Unknown option \"Help\"."},
    };
    for (const auto& c : bad) {
        CommandLine one({c.argument});
        ArgumentManager result = parsed(one);
        EXPECT_EQ(lastWarningTail(), c.warning) << c.argument;
        EXPECT_FALSE(result.has("Help"));
    }
    logger.setPrintWarnings(true);
}

TEST(ArgumentManager, ListingIsSortedAlignedAndHidesHiddenOptions) {
    CommandLine line({});
    ArgumentManager arguments = parsed(line);
    std::ostringstream out;
    arguments.streamOptions(out);
    EXPECT_EQ(out.str(),
              "Options:\n"
              "  --a                        A.\n"
              "  --config-file=CONFIG_FILE  Settings file.\n"
              "  --help                     Show help.\n"
              "  --log-file=LOG_FILE        Log file.\n"
              "  --no-update                No update.\n"
              "  --version                  Show version.\n");

    ArgumentManager::Option option("config-file", "CONFIG_FILE", "D", false);
    // Two spaces, two dashes, 11 letters, "=" and 11 more make 27; the listing's descriptions
    // start two columns further on.
    EXPECT_EQ(option.getPrintLength(), 27u);
    // A width below the print length cuts the option text, here to its first 6 characters, and the
    // description follows without a gap.
    EXPECT_EQ(option.getPrintLine(6), "  --coD");

    ArgumentManager none(line.count(), line.vector());
    none.addOption("secret", "", "S", true);
    std::ostringstream empty;
    none.streamOptions(empty);
    EXPECT_EQ(empty.str(), "Options:\n");
}
