/*
 * Checks how the client's settings are declared, filled with defaults, written out, and how a
 * window size is picked. The fixture tests first register the patterns through DefaultConfig,
 * which places them in the validator attached to the ConfigManager. Values then come from a file
 * or from direct set calls, and setDefaults runs last to fill what is absent and replace what
 * cannot be used. Results are compared as exact text with two tables built here, one of defaults
 * and one of sample values per key. The chooseResolution tests need none of that state and pass in
 * the display's limits themselves.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Validator.h"
#include "game/Client/Core/DefaultConfig.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"

namespace {

using orvek::core::logger;
using tarsune::client::core::DefaultConfig;
using Resolution = orvek::video::Display::Resolution;

// Every key of the client's settings file with the text its default is stored as.
std::map<std::string, std::string> expectedDefaults() {
    // The comparison is on the stored text, not on the number, so the spelling matters: a volume
    // default must read 0.250000, and 0.25 would fail.
    std::map<std::string, std::string> defaults = {
        {"GameName", "Tarsune"},
        {"ServerPassword", ""},
        {"ServerPort", "0"},
        {"SpokenLanguage", "English"},
        {"WrittenLanguage", "English"},
        {"AccountName", ""},
        {"AccountService", "http://127.0.0.1:6180"},
        {"AccountPassword", ""},
        {"AlienAggression", "2"},
        {"AlwaysShowHealthBars", "1"},
        {"AmbientVolume", "0.250000"},
        {"AnisotropicFiltering", "4"},
        {"AntiAliasing", "0"},
        {"AutoCycleUnits", "1"},
        {"AutoSave", "1"},
        {"CutsceneVolume", "0.500000"},
        {"Difficulty", "2"},
        {"DirectConnectHost", ""},
        {"DirectConnectName", ""},
        {"DirectConnectPort", ""},
        {"DiscoveryHelp", "1"},
        {"DisplayMode", "0"},
        {"EffectsVolume", "1.000000"},
        {"Faction", "Random"},
        {"FontStyle", "0"},
        {"FormersBuildFarms", "1"},
        {"FormersBuildMines", "1"},
        {"FormersBuildRoads", "1"},
        {"FormersClearForests", "1"},
        {"FormersClearFungus", "1"},
        {"FormersClearPollution", "1"},
        {"FormersGrowForests", "1"},
        {"FormersGrowFungus", "1"},
        {"FullScreenResolution", "0x0"},
        {"GrabInput", "0"},
        {"InterfaceVolume", "0.750000"},
        {"KeyboardScrollSpeed", "0.500000"},
        {"MasterServer", "master.tarsune.net:6120"},
        {"MasterVolume", "1.000000"},
        {"MouseScrollSpeed", "0.500000"},
        {"MusicVolume", "0.250000"},
        {"Pace", "1"},
        {"PlayCutscenes", "1"},
        {"RememberAccountPassword", "0"},
        {"ShadowQuality", "1"},
        {"ShowAdditionalOrders", "1"},
        {"ShowGrid", "1"},
        {"ShowTips", "1"},
        {"TextureQuality", "2"},
        {"VerticalSynchronization", "1"},
        {"VoiceVolume", "0.250000"},
        {"WindowedResolution", "1280x720"},
        {"WorldShape", "3"},
        {"WorldSize", "2"},
    };
    // The count is written out here while keyValues() takes it from DefaultConfig::TIPS. The
    // validator's names are compared with both tables, so if the two counts differ one of those
    // tests fails.
    for (int tip = 0; tip < 25; ++tip) {
        defaults["Tip" + std::to_string(tip) + "Shown"] = "0";
    }
    return defaults;
}

// Member order matters in this fixture. The members are destroyed in reverse, so config goes
// before the validator it was given a pointer to, and home can be initialised from temporary
// because it is declared after it.
class ClientDefaultConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The logger is shared by the whole process, so its output is sent to a file in this
        // test's own directory, where the tests can read back the warnings.
        logger.setLogFile(home + "/test.log", std::ios_base::out);
        // The validator holds no patterns yet. They arrive when a test calls setValidation() on a
        // DefaultConfig built over this config.
        config.setValidator(&validator);
    }

    // Takes the settings through the full sequence: patterns, file, defaults. The entries are a
    // vector rather than a map so that the same key can appear twice and keep its order. Values
    // are written without XML escaping, so callers must not pass quotes, ampersands or less-than
    // signs.
    void load(const std::vector<std::pair<std::string, std::string>>& entries) {
        // DefaultConfig works on the config passed to it, which is why a second, separate instance
        // can finish the job below.
        DefaultConfig validation(config);
        validation.setValidation();
        const std::string file = home + "/Tarsune.xml";
        std::ofstream stream(file);
        stream << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n";
        for (const auto& [name, value] : entries) {
            stream << "\t<entry name=\"" << name << "\" value=\"" << value << "\"/>\n";
        }
        stream << "</config>\n";
        // Closing flushes the buffered text. Without it the file could still be empty or cut short
        // when readFromFile() opens it by name.
        stream.close();
        config.setFile(file);
        config.readFromFile();
        // This has to follow the reading: it judges the values the file left in config and
        // supplies those it did not.
        DefaultConfig defaults(config);
        defaults.setDefaults();
    }

    // Returns the whole file as text. A file that cannot be opened gives an empty string, not a
    // test failure.
    std::string read(const std::string& path) const {
        std::ifstream stream(path);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // Checks that every declared key holds its default; keys beyond the table go unnoticed here.
    // The ASSERT leaves only this helper, at the first absent key, and the calling test carries
    // on.
    void expectDefaults() const {
        for (const auto& [name, value] : expectedDefaults()) {
            // A null pointer means that the key is not stored, which differs from a key stored
            // with empty text.
            const std::string* stored = config.contains(name);
            ASSERT_NE(stored, nullptr) << name;
            EXPECT_EQ(*stored, value) << name;
        }
    }

    testsupport::LoggerState loggerState;
    testsupport::TemporaryHome temporary{"ClientDefaultConfigTest"};
    const std::string home = temporary.string();
    orvek::core::Validator validator;
    orvek::core::ConfigManager config{"config"};
};

TEST_F(ClientDefaultConfigTest, EveryKeyIsDeclaredOnce) {
    DefaultConfig table(config);
    table.setValidation();
    std::set<std::string> names;
    for (const auto& entry : expectedDefaults()) {
        names.insert(entry.first);
    }
    // Set equality works in both directions: a key missing from the validator fails, and so does
    // one that the table does not know.
    EXPECT_EQ(validator.getNames(), names);
    // Keys declared without a pattern accept anything.
    EXPECT_TRUE(validator.isValid("Faction", "any text at all"));
    // Tips are numbered 0 to 24, so 25 is the first undeclared one. Its value would suit a real
    // tip, which shows that the name alone causes the refusal.
    EXPECT_FALSE(validator.isValid("Tip25Shown", "0"));
}

// The values each key's pattern accepts and refuses, and those that pass the
// pattern but that the key's reader cannot use (the defaults pass replaces them).
struct KeyValues {
    // Pass the pattern and must come out of setDefaults() unchanged, character for character.
    std::vector<std::string> accepted;
    // Fail the pattern. These are tried on the validator only and never set in a ConfigManager.
    std::vector<std::string> refused;
    // Pass the pattern, yet setDefaults() must put the key's default in their place.
    std::vector<std::string> unusable;
};

std::map<std::string, KeyValues> keyValues() {
    using namespace std::string_literals;
    const KeyValues flag = {{"0", "1"}, {"", "2", "true", "01", " 1", "1 ", "-1"}, {}};
    // The pattern looks at the form, not the size. 2147483647 is the largest 32-bit signed value
    // and is kept, while -2147483649 is one below the smallest and is replaced.
    const KeyValues integer = {{"-12", "+7", "0", "2147483647"}, {"", "1.5", "-", "+", "1e3", " 1", "0x10"},
                               {"99999999999", "-2147483649"}};
    // 4294967295 is the largest 32-bit unsigned value; the next one up still matches the pattern
    // but gives way to the default.
    const KeyValues unsignedInteger = {{"0", "+16", "4294967295"}, {"", "-4", "1.0", "+"}, {"4294967296"}};
    // Empty text counts as accepted and is kept. A lone point or sign also matches the pattern but
    // has no digit to read, so it is replaced.
    const KeyValues real = {{"1", ".5", "0.250000", "+1.5", "-0.5", "12.", ""},
                            {"1e5", " 1", "1,5", "1.2.3", "inf", "nan", "1-"}, {".", "-", "+."}};
    // Leading zeros are allowed, signs and a capital X are not. Each side must also fit its number
    // type: 1x4294967296 has the right form and is still unusable.
    const KeyValues resolution = {{"1600x900", "0x0", "00640x480"},
                                  {"1280X720", "1920 x 1080", "x720", "1280x", "+1x1", "1x1x1", "1.5x2", ""},
                                  {"99999999999x1", "1x4294967296"}};
    // Dots, slashes, backslashes and colons are refused, so a language cannot spell a path. The
    // last literal is split in two because the letter a is a hexadecimal digit and would otherwise
    // be read as part of the escape before it.
    const KeyValues language = {{"English", "German", "Old-Norse_2 x"},
                                {"", "../English", "Languages/x", "a.b", "C:\\x", "Fran\xC3\xA7" "ais"}, {}};
    // Only a zero byte is refused. The s suffix keeps that byte in the string; a plain literal
    // would end at it and turn the sample into an acceptable "a".
    const KeyValues anything = {{"", "Any Faction Name", "<&\"'>", "line\nbreak", "\xFF\x01"}, {"a\0b"s, "\0"s}, {}};
    // Length limits are tested on both sides, such as 24 and 25 characters for AccountName or 253
    // and 254 for DirectConnectHost. The two ports differ: 99999 is kept for DirectConnectPort,
    // but for ServerPort it passes the pattern and is then replaced, as is 65536.
    std::map<std::string, KeyValues> keys = {
        {"AccountName", {{"", "Player_1", std::string(24, 'a')}, {"has blank", std::string(25, 'a'), "a-b", "\xC3\xA9"}, {}}},
        {"AccountPassword", anything},
        {"AccountService", anything},
        {"AlienAggression", integer},
        {"AlwaysShowHealthBars", flag},
        {"AmbientVolume", real},
        {"AnisotropicFiltering", unsignedInteger},
        {"AntiAliasing", flag},
        {"AutoCycleUnits", flag},
        {"AutoSave", flag},
        {"CutsceneVolume", real},
        {"Difficulty", integer},
        {"DirectConnectHost", {{"", "127.0.0.1", "game.example.org", std::string(253, 'h')},
                               {std::string(254, 'h'), "a\0b"s}, {}}},
        {"DirectConnectName", anything},
        {"DirectConnectPort", {{"", "0", "6112", "99999"}, {"123456", "-1", "+1", "8o"}, {}}},
        {"DiscoveryHelp", flag},
        {"DisplayMode", {{"0", "1", "2", "+2"}, {"", "-1", "x", "1.0"}, {"3", "4294967296"}}},
        {"EffectsVolume", real},
        {"Faction", anything},
        {"FontStyle", unsignedInteger},
        {"FormersBuildFarms", flag},
        {"FormersBuildMines", flag},
        {"FormersBuildRoads", flag},
        {"FormersClearForests", flag},
        {"FormersClearFungus", flag},
        {"FormersClearPollution", flag},
        {"FormersGrowForests", flag},
        {"FormersGrowFungus", flag},
        {"FullScreenResolution", resolution},
        {"GameName", {{"Tarsune", "A", "My Game 2", std::string(32, 'z')},
                      {"", " Lead", std::string(33, 'z'), "a_b", "a\0"s}, {}}},
        {"GrabInput", flag},
        {"InterfaceVolume", real},
        {"KeyboardScrollSpeed", real},
        // Any text is stored; only a host and a port from 1 to 65535 are used.
        {"MasterServer",
         {{"127.0.0.1:6120", "[::1]:1", "master.example.org:65535"},
          {"a\0b"s, "\0"s},
          {"", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:65536", ":6120", "a b:1", "host:61x0"}}},
        {"MasterVolume", real},
        {"MouseScrollSpeed", real},
        {"MusicVolume", real},
        {"Pace", integer},
        {"PlayCutscenes", flag},
        {"RememberAccountPassword", flag},
        {"ServerPassword", anything},
        {"ServerPort", {{"0", "65535", "", "00080"}, {"123456", "-1", "+1", "8o"}, {"65536", "99999"}}},
        {"ShadowQuality", integer},
        {"ShowAdditionalOrders", flag},
        {"ShowGrid", flag},
        {"ShowTips", flag},
        {"SpokenLanguage", language},
        {"TextureQuality", integer},
        {"VerticalSynchronization", flag},
        {"VoiceVolume", real},
        {"WindowedResolution", resolution},
        {"WorldShape", integer},
        {"WorldSize", integer},
        {"WrittenLanguage", language},
    };
    for (unsigned int tip = 0; tip < DefaultConfig::TIPS; ++tip) {
        keys["Tip" + std::to_string(tip) + "Shown"] = flag;
    }
    return keys;
}

// Makes a sample readable in a failure message. Bytes outside printable ASCII appear as decimal
// numbers in angle brackets, so a, zero byte, b becomes a<0>b.
std::string shown(const std::string& key, const std::string& value) {
    std::string text = key + " \"";
    // The unsigned type matters: where char is signed, byte 0xC3 would be printed as -61 and not
    // as 195.
    for (unsigned char c : value) {
        text += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    }
    return text + "\"";
}

// Works in two stages: the samples are first put to the validator alone, then fed through
// setDefaults() to see which survive.
TEST_F(ClientDefaultConfigTest, EveryKeyAcceptsAndRefusesByItsPattern) {
    const std::map<std::string, KeyValues> keys = keyValues();
    DefaultConfig(config).setValidation();
    const std::set<std::string> names = validator.getNames();
    // Stops the test if the names differ, since a key without samples would otherwise go untested.
    ASSERT_EQ(std::set<std::string>(names.begin(), names.end()),
              [&] {
                  std::set<std::string> listed;
                  for (const auto& entry : keys) {
                      listed.insert(entry.first);
                  }
                  return listed;
              }())
        << "the table covers every key";

    // Each round gives a key at most one value, so the longest list sets the number of rounds.
    // That is ten here: seven accepted and three unusable for the volumes, three and seven for
    // MasterServer.
    std::size_t rounds = 0;
    for (const auto& [key, values] : keys) {
        for (const std::string& value : values.accepted) {
            EXPECT_TRUE(validator.isValid(key, value)) << shown(key, value) << " refused";
        }
        for (const std::string& value : values.unusable) {
            EXPECT_TRUE(validator.isValid(key, value)) << shown(key, value) << " refused";
        }
        for (const std::string& value : values.refused) {
            EXPECT_FALSE(validator.isValid(key, value)) << shown(key, value) << " accepted";
        }
        rounds = std::max(rounds, values.accepted.size() + values.unusable.size());
    }

    // The defaults pass keeps every accepted value as it is and replaces every unusable one.
    const std::map<std::string, std::string> defaults = expectedDefaults();
    for (std::size_t round = 0; round < rounds; ++round) {
        // A new manager each round keeps values from an earlier round out of this one; the
        // patterns are shared through the validator.
        orvek::core::ConfigManager table("config");
        table.setValidator(&validator);
        std::map<std::string, std::string> expected = defaults;
        // DisplayMode has four accepted and two unusable values: rounds 0 to 3 use the first list,
        // rounds 4 and 5 the second. From round 6 the key is left unset, which tests the default
        // for an absent key.
        for (const auto& [key, values] : keys) {
            // Each key's accepted values first, then its unusable ones.
            if (round < values.accepted.size()) {
                table.set(key, values.accepted[round]);
                expected[key] = values.accepted[round];
            } else if (round - values.accepted.size() < values.unusable.size()) {
                // The expected entry stays at the default. The subtraction cannot wrap around,
                // because this branch is reached only when round is at least the accepted count.
                table.set(key, values.unusable[round - values.accepted.size()]);
            }
        }
        // The language from the registry is only looked for when no language is written.
        DefaultConfig(table).setDefaults();
        for (const auto& [key, value] : expected) {
            const std::string* stored = table.contains(key);
            ASSERT_NE(stored, nullptr) << key;
            EXPECT_EQ(*stored, value) << key << " in round " << round;
        }
    }
}

TEST_F(ClientDefaultConfigTest, MissingFileGivesEveryDefault) {
    // Nothing creates this file, so every value found afterwards must come from setDefaults().
    config.setFile(home + "/Missing.xml");
    DefaultConfig(config).setValidation();
    config.readFromFile();
    DefaultConfig(config).setDefaults();
    expectDefaults();
}

TEST_F(ClientDefaultConfigTest, BadValuesEndWithTheExactDefaults) {
    // Entries fail in two ways: the pattern refuses them, or they pass it and setDefaults()
    // rejects them. Both must end at the same defaults.
    load({
        {"ServerPort", "123456"},                // six digits
        {"AutoSave", "true"},                    // not a switch
        {"ShowGrid", "2"},                       // not a switch
        {"WindowedResolution", "1280X720"},      // capital X
        {"FullScreenResolution", "1920 x 1080"}, // blanks
        {"Tip25Shown", "1"},                     // no such tip
        {"TipShown", "1"},                       // no such key
        {"AccountName", "has blank"},            // not an account name
        {"AlienAggression", "1.5"},              // not an integer
        {"AnisotropicFiltering", "-4"},          // not unsigned
        {"GameName", ""},                        // a game needs a name
        // Values that pass their pattern but that their readers cannot use.
        {"DisplayMode", "3"},
        {"AmbientVolume", "."},
        {"MusicVolume", "-"},
        {"ShadowQuality", "99999999999"},
        {"FontStyle", "4294967296"},
        {"WindowedResolution", "99999999999x1"}, // a second entry: the first was refused
        {"WrittenLanguage", "../English"},
        {"SpokenLanguage", "Languages/x"},
    });
    expectDefaults();

    const std::string log = read(home + "/test.log");
    // The wording tells the two apart: "is invalid" for a pattern refusal and "cannot be used" for
    // a value rejected later. WindowedResolution appears with both, so refusing its first entry
    // did not keep the second from being considered.
    for (const char* warning : {"ServerPort \"123456\" is invalid.", "AutoSave \"true\" is invalid.",
                                "WindowedResolution \"1280X720\" is invalid.", "Tip25Shown \"1\" is invalid.",
                                "DisplayMode \"3\" cannot be used.", "AmbientVolume \".\" cannot be used.",
                                "WindowedResolution \"99999999999x1\" cannot be used."}) {
        EXPECT_NE(log.find(warning), std::string::npos) << warning;
    }
    // expectDefaults() looks only at declared keys, so the absence of undeclared ones is checked
    // separately.
    EXPECT_EQ(config.contains("Tip25Shown"), nullptr);
    EXPECT_EQ(config.contains("TipShown"), nullptr);
}

TEST_F(ClientDefaultConfigTest, UsableValuesAreKeptAsWritten) {
    // Each value differs from its key's default, so a wrongly replaced one would show. Some sit at
    // a limit: 2 is the last usable DisplayMode, 24 the last tip and 65535 the highest port.
    load({
        {"AmbientVolume", "1"},
        {"MusicVolume", ".5"},
        {"DisplayMode", "2"},
        {"TextureQuality", "5"},
        {"Faction", "Any Faction Name"},
        {"AccountName", "Player_1"},
        {"AccountPassword", "hunter2"},
        {"Tip24Shown", "1"},
        {"WindowedResolution", "1600x900"},
        {"ServerPort", "65535"},
    });
    // The text must not be normalised: 1 stays 1 and does not become 1.000000.
    EXPECT_EQ(config.get("AmbientVolume"), "1");
    EXPECT_EQ(config.get("MusicVolume"), ".5");
    EXPECT_EQ(config.get("DisplayMode"), "2");
    EXPECT_EQ(config.get("TextureQuality"), "5");
    EXPECT_EQ(config.get("Faction"), "Any Faction Name");
    EXPECT_EQ(config.get("AccountName"), "Player_1");
    EXPECT_EQ(config.get("Tip24Shown"), "1");
    EXPECT_EQ(config.get("WindowedResolution"), "1600x900");
    EXPECT_EQ(config.get("ServerPort"), "65535");
    // A secret never reaches the log.
    EXPECT_EQ(read(home + "/test.log").find("hunter2"), std::string::npos);
}

TEST_F(ClientDefaultConfigTest, WrittenFileIsSortedAndHoldsOnlyDeclaredKeys) {
    load({{"Tip25Shown", "1"}, {"ShowGrid", "0"}});
    // An undeclared key can come from the file or from code. Tip25Shown tries the first way, this
    // call the second, and neither may be written.
    config.set("SetByCode", std::string("x"));
    const std::string written = home + "/Written.xml";
    // Changing the path sends the output to a new file and leaves the one load() wrote alone.
    config.setFile(written);
    config.writeToFile();

    // Names are also kept in a vector, because the map would hide both the order in the file and a
    // repeated entry.
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    std::istringstream lines(read(written));
    std::string line;
    // Reads one entry per line, with the name before the value. Lines without an entry, such as
    // the XML header, are skipped.
    while (std::getline(lines, line)) {
        const std::string nameStart = "<entry name=\"";
        const std::string::size_type at = line.find(nameStart);
        if (at == std::string::npos) {
            continue;
        }
        const std::string::size_type nameEnd = line.find('"', at + nameStart.size());
        const std::string name = line.substr(at + nameStart.size(), nameEnd - at - nameStart.size());
        // 7 is the length of the searched text, value, equals sign and quote, so valueStart is the
        // first character of the value itself.
        const std::string::size_type valueStart = line.find("value=\"", nameEnd) + 7;
        // No XML escapes are undone, which works because none of the expected values contains a
        // character that needs one.
        values[name] = line.substr(valueStart, line.find('"', valueStart) - valueStart);
        names.push_back(name);
    }
    // The map iterates in character order, which is the order the file must have: Tip10Shown comes
    // before Tip1Shown because the digit 0 sorts before the letter S.
    std::map<std::string, std::string> expected = expectedDefaults();
    expected["ShowGrid"] = "0";
    std::vector<std::string> sorted;
    for (const auto& entry : expected) {
        sorted.push_back(entry.first);
    }
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(values, expected);
}

// The window size a resolution setting may open: what the display offers or
// what fits between the game's least and the screen, else the nearest offer.
TEST(DefaultConfigResolution, AnUnusableResolutionGivesWayToTheNearestOffer) {
    const Resolution minimum(1024.0f, 720.0f);
    const Resolution desktop(1920.0f, 1080.0f);
    const std::set<Resolution> offered = {minimum, Resolution(1280.0f, 1024.0f), Resolution(1920.0f, 1080.0f)};
    struct Case {
        const char* text;
        const char* chosen;
    };
    // A size need not be offered to be kept: 1600x900 is not in the set but lies between the least
    // and the desktop. The special 0x0 needs both sides zero, so 0x99999 is treated as an ordinary
    // size and replaced.
    const Case cases[] = {
        {"1280x720", "1280x720"},     // the default
        {"1280x1024", "1280x1024"},   // offered
        {"0x0", "0x0"},               // the desktop's
        {"1600x900", "1600x900"},     // a window between the least and the screen
        {"800x600", "1024x720"},      // below the game's least
        {"1024x100", "1024x720"},
        {"99999x99999", "1920x1080"}, // beyond the screen: the window system would fail
        {"16384x16384", "1920x1080"}, // beyond the screen: the frame would take gigabytes
        {"1921x1080", "1920x1080"},
        {"0x99999", "1920x1080"},
        {"1x1", "1024x720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the setting's default, the third to fifth are the limits and the
        // offers. The result is text in the same form as the setting.
        EXPECT_EQ(DefaultConfig::chooseResolution(c.text, "1280x720", minimum, desktop, offered), c.chosen);
    }
}

TEST(DefaultConfigResolution, ADesktopBelowTheLeastGivesTheLeast) {
    // A small virtual screen offers no mode of the game's least size.
    const Resolution minimum(1024.0f, 720.0f);
    const std::set<Resolution> offered = {minimum};
    const Resolution desktop(640.0f, 480.0f);
    // 0x0 stands for the desktop's size, but 640x480 is below the least, so the least wins even
    // though 0x0 is also the default passed in.
    EXPECT_EQ(DefaultConfig::chooseResolution("0x0", "0x0", minimum, desktop, offered), "1024x720");
    // With no offers at all the least size is still the answer.
    EXPECT_EQ(DefaultConfig::chooseResolution("800x600", "0x0", minimum, desktop, {}), "1024x720");
    // The game's default window stays, larger than the screen as it is.
    EXPECT_EQ(DefaultConfig::chooseResolution("1280x720", "1280x720", minimum, desktop, offered), "1280x720");
}

} // namespace
