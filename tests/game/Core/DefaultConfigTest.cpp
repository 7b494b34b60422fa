/*
 * Checks how the settings table validates entries, fills in defaults and takes the language from
 * the registry. The fixture's load runs the order that matters: the validation pass registers the
 * patterns, the settings file is read against them, and the defaults pass then fills what is
 * missing or unusable. Registry keys are files below the temporary home, so tests create, damage
 * or block a key through the file system. Warnings are checked in a log file that grows over the
 * whole test, while the configuration is cleared by hand between loads.
 */
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Registry.h"
#include "engine/Core/Validator.h"
#include "game/Core/DefaultConfig.h"
#include "tests/support/TestFiles.h"
#include "tests/support/LoggerState.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::logger;
using tarsune::core::DefaultConfig;

// A fresh home with its own registry and log, and a settings table run
// through the validation pass, an optional settings file and the defaults pass.
class DefaultConfigTest : public ::testing::Test {
protected:
    // The validator has to be attached before load, since the validation pass throws without one.
    void SetUp() override {
        logger.setLogFile(home + "/test.log", std::ios_base::out);
        config.setValidator(&validator);
    }

    // Takes the logger off the file while the temporary home still exists; the members are
    // destroyed only after this.
    void TearDown() override { logger.setLogFile("", std::ios_base::out); }

    testsupport::LoggerState loggerState;

    // Creates the key as an empty file, then stores the value through the registry interface. The
    // parent folders are made first because opening a file for writing does not create them.
    void setRegistryLanguage(const std::string& value) {
        const std::filesystem::path key =
            std::filesystem::path(orvek::core::Registry::getRootPath(orvek::core::Registry::Root::CURRENT_USER)) /
            "Software" / "Brellin Games" / "Tarsune";
        std::filesystem::create_directories(key.parent_path());
        std::ofstream(key.string()).close();
        orvek::core::Registry::set(orvek::core::Registry::Root::CURRENT_USER, "Software\\Brellin Games\\Tarsune",
                                   "Language", value);
    }

    // Runs both passes around a settings file holding the given entries.
    void load(const std::string& entries) {
        // Patterns must be registered before the file is read, as the values are checked against
        // them on the way in.
        DefaultConfig validation(config);
        validation.setValidation();
        const std::string file = home + "/Settings.xml";
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before readFromFile opens it.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n" << entries << "</config>\n";
        config.setFile(file);
        config.readFromFile();
        // Runs last so that values from the file are already there and win over the defaults.
        DefaultConfig defaults(config);
        defaults.setDefaults();
    }

    std::string log() const {
        std::ifstream stream(home + "/test.log");
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // The value goes into the XML as it is, without escaping, so callers must avoid quotes,
    // ampersands and angle brackets.
    static std::string entry(const std::string& name, const std::string& value) {
        return "\t<entry name=\"" + name + "\" value=\"" + value + "\"/>\n";
    }

    // Declared before home, which is initialized from it.
    testsupport::TemporaryHome temporary{"DefaultConfigTest"};
    const std::string home = temporary.string();
    // Declared before config, which is given its address in SetUp, so it is destroyed after
    // config.
    orvek::core::Validator validator;
    // The name is the same as the root element that load writes.
    orvek::core::ConfigManager config{"config"};
};

TEST_F(DefaultConfigTest, SharedKeysGetTheirDefaults) {
    load("");
    EXPECT_EQ(config.get("GameName"), "Tarsune");
    EXPECT_EQ(config.get("ServerPassword"), "");
    EXPECT_EQ(config.get("ServerPort"), "0");
    EXPECT_EQ(config.get("SpokenLanguage"), "English");
    EXPECT_EQ(config.get("WrittenLanguage"), "English");
    // Without a registry key (a first start) the defaults apply without a word.
    EXPECT_EQ(log(), "");
    const std::set<std::string> names = {"GameName", "ServerPassword", "ServerPort", "SpokenLanguage",
                                         "WrittenLanguage"};
    // The set is compared as a whole, so a key added to the validation pass has to be added here
    // too.
    EXPECT_EQ(validator.getNames(), names);
}

TEST_F(DefaultConfigTest, ValuesFromTheFileWinOverDefaults) {
    load(entry("GameName", "My Game 2") + entry("ServerPassword", "s3cr3t pass") + entry("ServerPort", "") +
         entry("WrittenLanguage", "French"));
    EXPECT_EQ(config.get("GameName"), "My Game 2");
    EXPECT_EQ(config.get("ServerPassword"), "s3cr3t pass");
    // An empty port matches its pattern and stays empty.
    EXPECT_EQ(config.get("ServerPort"), "");
    EXPECT_EQ(config.get("WrittenLanguage"), "French");
    EXPECT_EQ(config.get("SpokenLanguage"), "English");
    // The password must not reach the log, not even as part of a message about another entry.
    EXPECT_EQ(log().find("s3cr3t"), std::string::npos);
}

TEST_F(DefaultConfigTest, BadSharedValuesAreReplacedByDefaults) {
    // Each value breaks its pattern in its own way: a blank in front, a sixth digit, and path
    // separators that would lead out of a language folder.
    load(entry("GameName", " Leading blank") + entry("ServerPort", "123456") + entry("SpokenLanguage", "../Sounds") +
         entry("WrittenLanguage", "a/b"));
    EXPECT_EQ(config.get("GameName"), "Tarsune");
    EXPECT_EQ(config.get("ServerPort"), "0");
    EXPECT_EQ(config.get("SpokenLanguage"), "English");
    EXPECT_EQ(config.get("WrittenLanguage"), "English");
    EXPECT_NE(log().find("ServerPort \"123456\" is invalid."), std::string::npos);
    EXPECT_NE(log().find("WrittenLanguage \"a/b\" is invalid."), std::string::npos);
}

// Ports are checked in two stages. "99999" has five digits and passes the pattern, but it is above
// 65535, so the defaults pass replaces it with "0" and logs "cannot be used" instead of "is
// invalid".
TEST_F(DefaultConfigTest, PortThatPassesItsPatternButIsNoPortIsReplaced) {
    load(entry("ServerPort", "99999"));
    EXPECT_EQ(config.get("ServerPort"), "0");
    EXPECT_NE(log().find("ServerPort \"99999\" cannot be used."), std::string::npos);
}

// One row of the registry table: the stored language, the entries of the settings file, and the
// two languages expected after load.
struct RegistryCase {
    std::string registry;
    std::string fileEntries;
    std::string spoken;
    std::string written;
};

class DefaultConfigRegistryTest : public DefaultConfigTest,
                                  public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(DefaultConfigRegistryTest, LanguagesComeFromTheRegistryWhenNoneIsWritten) {
    const RegistryCase& c = GetParam();
    // The key has to be filled before load, whose defaults pass reads it.
    setRegistryLanguage(c.registry);
    load(c.fileEntries);
    EXPECT_EQ(config.get("SpokenLanguage"), c.spoken);
    EXPECT_EQ(config.get("WrittenLanguage"), c.written);
}

// The written language decides whether the registry counts. With "DE" stored and only a spoken
// language in the file, both become German. With "DE" stored and French as written language, the
// registry is left aside and the spoken language falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultConfigRegistryTest,
    ::testing::Values(
        // Short forms are translated and replace a spoken language from the file.
        RegistryCase{"DE", "\t<entry name=\"SpokenLanguage\" value=\"English\"/>\n", "German", "German"},
        RegistryCase{"EN", "", "English", "English"},
        // Anything else is taken unchanged, case included.
        RegistryCase{"de", "", "de", "de"}, RegistryCase{"Italian", "", "Italian", "Italian"},
        // A written language in the file keeps the registry out.
        RegistryCase{"DE", "\t<entry name=\"WrittenLanguage\" value=\"French\"/>\n", "English", "French"},
        // Values that would leave the language folders are refused.
        RegistryCase{"../../Secret", "", "English", "English"}, RegistryCase{"a\\b", "", "English", "English"},
        RegistryCase{"", "", "English", "English"}));

TEST_F(DefaultConfigTest, RefusedRegistryLanguageIsReported) {
    setRegistryLanguage("../x");
    load("");
    // The expected text includes the full signature of setDefaults, so a change to that signature
    // has to be repeated here.
    EXPECT_NE(log().find("virtual void tarsune::core::DefaultConfig::setDefaults(): Warning: Language \"../x\" is invalid."),
              std::string::npos)
        << log();
}

// A language that is simply not stored yet is no failure: a first start,
// before or after the key is created, logs nothing and takes the defaults,
// and the key that a first start creates takes the language stored there
// later.
TEST_F(DefaultConfigTest, MissingRegistryLanguageIsNoFailureAndTheCreatedKeyTakesOneLater) {
    // The same key that Registry::set addresses with backslashes, written as the path of the file
    // that holds it.
    const std::string file = orvek::core::Registry::getRootPath(orvek::core::Registry::Root::CURRENT_USER) +
                             "/Software/Brellin Games/Tarsune";
    load("");
    EXPECT_EQ(config.get("WrittenLanguage"), "English");

    DefaultConfig::createRegistryKey();
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // The first load left English as written language. If it stayed, it would count as already
    // chosen and keep the registry out of the later loads.
    config.clear(true);
    load("");
    EXPECT_EQ(config.get("WrittenLanguage"), "English");
    // Now the key holds a value, but none called "Language"; that too must count as not stored
    // yet.
    orvek::core::Registry::set(orvek::core::Registry::Root::CURRENT_USER, "Software\\Brellin Games\\Tarsune",
                               "Other", "x");
    config.clear(true);
    load("");
    EXPECT_EQ(config.get("WrittenLanguage"), "English");
    // The log has not been reset since SetUp, so this covers the three loads and the key creation
    // together.
    EXPECT_EQ(log(), "");

    orvek::core::Registry::set(orvek::core::Registry::Root::CURRENT_USER, "Software\\Brellin Games\\Tarsune",
                               "Language", "DE");
    DefaultConfig::createRegistryKey(); // an existing key keeps its values
    config.clear(true);
    load("");
    EXPECT_EQ(config.get("WrittenLanguage"), "German");
    EXPECT_EQ(config.get("SpokenLanguage"), "German");
    EXPECT_EQ(log(), "");
}

// A key that is there but cannot be read is a warning naming its file, and
// the defaults apply.
TEST_F(DefaultConfigTest, UnreadableRegistryKeyIsAWarningNamingItsFile) {
    const std::string file = orvek::core::Registry::getRootPath(orvek::core::Registry::Root::CURRENT_USER) +
                             "/Software/Brellin Games/Tarsune";
    // How to spoil the key, and the warning that must follow.
    struct Case {
        std::function<void()> damage;
        std::string warning;
    };
    // The two cases fail at different steps: a file with a line that cannot be parsed opens but
    // fails when queried, while a folder in the file's place already fails to open.
    const std::vector<Case> cases = {
        {[&file] { std::ofstream(file) << "broken line\n"; },
         "Could not query registry key value: " + orvek::core::ErrorInterpreter::getSystemError(EBADMSG)},
        {[&file] { std::filesystem::create_directories(file); },
         "Could not open registry key: " + orvek::core::ErrorInterpreter::getSystemError(EISDIR)},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, which may be a file or a folder; a folder cannot be
        // created where a file stands.
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        c.damage();
        config.clear(true);
        load("");
        EXPECT_EQ(config.get("WrittenLanguage"), "English");
        EXPECT_NE(log().find("virtual void tarsune::core::DefaultConfig::setDefaults(): Warning: "), std::string::npos)
            << log();
        // The log keeps the warnings of earlier cases, so the text special to this case is what
        // proves its own warning was written.
        EXPECT_NE(log().find(c.warning + " (value \"Language\" of \"" + file + "\")"), std::string::npos) << log();
    }
}

TEST_F(DefaultConfigTest, RegistryKeyThatCannotBeCreatedIsAWarningNamingItsFile) {
    const std::string file = orvek::core::Registry::getRootPath(orvek::core::Registry::Root::CURRENT_USER) +
                             "/Software/Brellin Games/Tarsune";
    std::filesystem::create_directories(file); // a folder in the key's place
    // The failure is reported in the log only; an exception leaving this call would fail the test.
    DefaultConfig::createRegistryKey();
    EXPECT_NE(log().find("static void tarsune::core::DefaultConfig::createRegistryKey(): Warning: "), std::string::npos)
        << log();
    EXPECT_NE(log().find("Could not create registry key: Is a directory (\"" + file + "\")"), std::string::npos)
        << log();
}

// Uses its own configuration without a validator, which the fixture would have attached. The pass
// throws instead of skipping the patterns.
TEST(DefaultConfigValidatorTest, ValidationPassNeedsAValidator) {
    orvek::core::ConfigManager config("config");
    DefaultConfig table(config);
    EXPECT_EQ(testsupport::thrownMessage([&] { table.setValidation(); }), "Validator not set.");
}

TEST(DefaultConfigUsableTest, UsabilityChecks) {
    struct Case {
        DefaultConfig::Usable check;
        std::string value;
        bool usable;
    };
    // The rows sit on both sides of each limit: 2147483647 is the largest 32-bit int and
    // 4294967295 the largest unsigned one, and one more is refused. Signs or a point without
    // digits are no number, and 400 nines exceed the range of a double, which ends near 1.8e308.
    // An empty port is usable, matching the empty entry that the file may hold.
    const Case cases[] = {
        {&DefaultConfig::isUsableInt, "-12", true},
        {&DefaultConfig::isUsableInt, "+7", true},
        {&DefaultConfig::isUsableInt, "2147483647", true},
        {&DefaultConfig::isUsableInt, "2147483648", false},
        {&DefaultConfig::isUsableInt, "-2147483649", false},
        {&DefaultConfig::isUsableUnsignedInt, "+0", true},
        {&DefaultConfig::isUsableUnsignedInt, "4294967295", true},
        {&DefaultConfig::isUsableUnsignedInt, "4294967296", false},
        {&DefaultConfig::isUsableUnsignedInt, "+-1", false},
        {&DefaultConfig::isUsableReal, "0.25", true},
        {&DefaultConfig::isUsableReal, ".5", true},
        {&DefaultConfig::isUsableReal, "1", true},
        {&DefaultConfig::isUsableReal, ".", false},
        {&DefaultConfig::isUsableReal, "-", false},
        {&DefaultConfig::isUsableReal, "+.", false},
        {&DefaultConfig::isUsableReal, std::string(400, '9'), false},
        {&DefaultConfig::isUsablePort, "", true},
        {&DefaultConfig::isUsablePort, "65535", true},
        {&DefaultConfig::isUsablePort, "65536", false},
        {&DefaultConfig::isUsableResolution, "0x0", true},
        {&DefaultConfig::isUsableResolution, "1280x720", true},
        {&DefaultConfig::isUsableResolution, "99999999999x720", false},
    };
    for (const Case& c : cases) {
        // The value is printed on failure because the loop would otherwise not show which row
        // failed.
        EXPECT_EQ(c.check(c.value), c.usable) << c.value;
    }
}

// Real values are written with six decimals even when they are whole, so 1.0 becomes "1.000000"
// and not "1".
TEST(DefaultConfigRealTextTest, SixDecimals) {
    EXPECT_EQ(DefaultConfig::toRealText(0.25), "0.250000");
    EXPECT_EQ(DefaultConfig::toRealText(1.0), "1.000000");
}

} // namespace
