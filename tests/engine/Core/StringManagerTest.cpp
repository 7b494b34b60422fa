/*
 * Checks tables of named strings that are read from and written to XML, in their settings and
 * language variants. Each test has a temporary folder with the log in it, so warnings raised while
 * reading can be compared as text. Data goes from the XML through an optional validator into the
 * table, where the first accepted value of a name stays. On the way back the validator also
 * supplies the names to write. The failure tests look at the table, the old file and the folder's
 * entries, because a refused read must keep earlier entries and a failed write the old file.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/RegEx.h"
#include "engine/Core/StringManager.h"
#include "engine/Core/Validator.h"
#include "engine/Core/XMLReader.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Exceptions.h"

using orvek::core::ConfigManager;
using orvek::core::Exception;
using orvek::core::LanguageManager;
using orvek::core::RegEx;
using orvek::core::StringManager;
using orvek::core::Validator;
using orvek::core::XMLReader;
using orvek::core::logger;

namespace {

// Written files start with exactly this line, so the expected texts are built from it. Reading
// does without it, as several documents below show.
const char* const DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A fresh folder per test, with the log going to a file in it.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, hence the writable array. It returns null on
        // failure, and a failed assertion in SetUp keeps the test body from running.
        char pattern[] = "/tmp/StringManagerTest.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // The logger is shared by the whole program, so the state object is made before the first
        // change to it and is destroyed again in TearDown.
        loggerState.emplace();
        logger.setPrintTimeStamps(false);
        logger.setPrintWarnings(false);
        logger.setLogFile(root + "/test.log", std::ios_base::out);
    }
    void TearDown() override {
        // The logger is dealt with before the folder holding its log file is deleted.
        loggerState.reset();
        std::filesystem::remove_all(root);
    }

    // Creates missing parent folders and replaces a file that exists. Binary mode puts the bytes
    // into the file exactly as given, and the result is the full path.
    std::string write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream << text;
        return path.string();
    }

    static std::string read(const std::string& path) { return testsupport::readFile(path); }

    // The messages of the warnings logged so far.
    std::vector<std::string> warnings() const {
        std::vector<std::string> messages;
        std::ifstream stream(root + "/test.log");
        std::string line;
        while (std::getline(stream, line)) {
            // Keeps what follows the marker, so a line ending in ": Warning: Beta is bad" gives
            // "Beta is bad". Lines without it are skipped, and each message is taken to fit on one
            // line.
            const std::string marker = ": Warning: ";
            const auto found = line.find(marker);
            if (found != std::string::npos) {
                messages.push_back(line.substr(found + marker.size()));
            }
        }
        return messages;
    }

    // Names of the folder's entries other than the ones given.
    std::vector<std::string> otherEntries(const std::vector<std::string>& expected) const {
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            // The log lies in the folder of each test and is left out here. An empty result then
            // shows that a write left no temporary file behind.
            if (name != "test.log" && std::find(expected.begin(), expected.end(), name) == expected.end()) {
                others.push_back(name);
            }
        }
        return others;
    }

    std::string root;
    std::optional<testsupport::LoggerState> loggerState;
};

std::string lookup(const StringManager& table, const std::string& name) {
    // Turns the null for a missing name into visible text, so that one comparison tells a missing
    // entry from an empty one.
    const std::string* value = table.contains(name);
    return value == nullptr ? "(missing)" : *value;
}

} // namespace

TEST_F(StringTableTest, SettingsAreValidatedOnReadingAndWrittenBackSorted) {
    // The comment, the version attribute, the loose text, the element of another kind and the
    // entry with an empty name are all passed over without a warning. The other entries each try
    // one rule of validation or of keeping the first value.
    const std::string file = write("Tarsune.xml", std::string(DECLARATION) +
        "<!-- settings -->\n"
        "<config version=\"2\">\n"
        "\tloose text\n"
        "\t<entry name=\"Zeta\" value=\"  keep  blanks \"/>\n"
        "\t<entry name=\"Beta\" value=\"2\"/>\n"
        "\t<entry name=\"Beta\" value=\"1\"/>\n"
        "\t<entry name=\"Alpha\" value=\"+7\"/>\n"
        "\t<entry name=\"Alpha\" value=\"8\"/>\n"
        "\t<entry name=\"Unknown\" value=\"x\"/>\n"
        "\t<entry name=\"\" value=\"empty name\"/>\n"
        "\t<entry name=\"AccountPassword\" value=\"hunter2!\"/>\n"
        "\t<entry name=\"Ratio\" value=\"0.50\"/>\n"
        "\t<entry name=\"Rconpassword\" value=\"letmein\"/>\n"
        "\t<other name=\"Gamma\" value=\"not an entry\"/>\n"
        "</config>\n");

    Validator validator;
    // Digits alone are accepted, so the value in the file is refused and its warning has to hide
    // it.
    validator.set("AccountPassword", boost::regex("[0-9]*"));
    validator.set("Alpha", RegEx::INT);
    validator.set("Beta", RegEx::BOOL);
    validator.set("Gamma", RegEx::DOUBLE);
    validator.set("Ratio", RegEx::DOUBLE);
    // A default-constructed pattern sets no limit on the value, which lets the blanks of Zeta
    // through.
    validator.set("Zeta", boost::regex());

    ConfigManager config("config");
    // Both the validator and the path have to be in place before the read, which uses them.
    config.setValidator(&validator);
    config.setFile(file);
    config.readFromFile();

    EXPECT_EQ(lookup(config, "Alpha"), "+7");           // the first value wins
    EXPECT_EQ(lookup(config, "Beta"), "1");             // a rejected value leaves room for a later one
    EXPECT_EQ(lookup(config, "Zeta"), "  keep  blanks "); // never trimmed
    EXPECT_EQ(lookup(config, "Ratio"), "0.50");          // never re-formatted
    EXPECT_EQ(lookup(config, "Unknown"), "(missing)");
    EXPECT_EQ(lookup(config, "AccountPassword"), "(missing)");
    EXPECT_EQ(lookup(config, "Gamma"), "(missing)");
    EXPECT_EQ(lookup(config, ""), "(missing)");
    // The table holds the text "+7" as it was read; the number is made when getInt is called.
    EXPECT_EQ(config.getInt("Alpha"), 7);
    EXPECT_TRUE(config.getBool("Beta"));

    // Warnings come in the order of the file. The second Alpha gives none, as its name is already
    // taken. Both password names have their values masked, whatever their letter case and whether
    // or not the validator knows the name.
    EXPECT_EQ(warnings(), (std::vector<std::string>{
        "Beta \"2\" is invalid.",
        "Unknown \"x\" is invalid.",
        "AccountPassword \"****\" is invalid.",
        "Rconpassword \"****\" is invalid.",
    }));
    // Searches the whole log rather than the warnings alone, so the refused passwords may not show
    // up in any other line either.
    EXPECT_EQ(read(root + "/test.log").find("hunter2"), std::string::npos);
    EXPECT_EQ(read(root + "/test.log").find("letmein"), std::string::npos);

    // Defaults fill what is missing; code-set names the validator lacks stay out of the file.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"AccountPassword", ""}, {"Alpha", "1"}, {"Gamma", "0.25"}}) {
        // A default must not replace a value from the file, so Alpha keeps "+7" and does not
        // become "1".
        if (config.contains(name) == nullptr) {
            config.set(name, value);
        }
    }
    config.set("Scratch", "not written");
    config.set("Beta", false);
    config.writeToFile();

    // Names come out sorted, whatever their order in the old file. Comment, loose text, version
    // and unknown entries are gone, and the boolean set above is written as 0.
    const std::string written = std::string(DECLARATION) +
        "<config>\n"
        "\t<entry name=\"AccountPassword\" value=\"\"/>\n"
        "\t<entry name=\"Alpha\" value=\"+7\"/>\n"
        "\t<entry name=\"Beta\" value=\"0\"/>\n"
        "\t<entry name=\"Gamma\" value=\"0.25\"/>\n"
        "\t<entry name=\"Ratio\" value=\"0.50\"/>\n"
        "\t<entry name=\"Zeta\" value=\"  keep  blanks \"/>\n"
        "</config>\n";
    EXPECT_EQ(read(file), written);
    EXPECT_TRUE(otherEntries({"Tarsune.xml"}).empty());

    // The written form reads back and writes out byte for byte.
    ConfigManager again("config");
    again.setValidator(&validator);
    again.setFile(file);
    again.readFromFile();
    again.writeToFile();
    EXPECT_EQ(read(file), written);
    // Still the four from the first read. The written form raises no new ones, as the empty
    // password matches a pattern that allows zero digits.
    EXPECT_EQ(warnings().size(), 4u);
}

TEST_F(StringTableTest, WrittenValuesAreEscapedAndReadBackExactly) {
    Validator validator;
    validator.set("Blanks", boost::regex());
    validator.set("Marks", boost::regex());
    StringManager table("config");
    table.set("Marks", "<a & \"b\" 'c'>");
    table.set("Blanks", "   ");
    const std::string file = root + "/marks.xml";
    table.setToFile(file, validator);
    // The first of three blanks is written as a character reference and the other two as they are.
    // Reading must give back all three.
    EXPECT_EQ(read(file), std::string(DECLARATION) +
        "<config>\n"
        "\t<entry name=\"Blanks\" value=\"&#32;  \"/>\n"
        "\t<entry name=\"Marks\" value=\"&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;\"/>\n"
        "</config>\n");

    StringManager back("config");
    // The last argument is false, so names are stored as they stand in the file, without a prefix.
    back.setFromFile(file, &validator, false);
    EXPECT_EQ(lookup(back, "Marks"), "<a & \"b\" 'c'>");
    EXPECT_EQ(lookup(back, "Blanks"), "   ");
}

// Every value a validator accepts can be written and read back, so a value
// accepted today never stops the next start.
TEST_F(StringTableTest, AcceptedValuesSurviveTheRoundTripAndNulIsRefused) {
    using namespace std::string_literals;
    Validator validator;
    validator.set("Any", boost::regex());
    // This pattern and the empty one above would take the other characters of these values, so the
    // refusals below are due to the NUL. A refused Any leaves its name free for the later
    // "second".
    validator.set("Text", boost::regex(".*"));
    validator.set("Bytes", boost::regex());
    // A character reference is the one way a NUL gets into a value read from a file.
    const std::string file = write("Tarsune.xml",
        "<config><entry name=\"Any\" value=\"a&#0;b\"/><entry name=\"Text\" value=\"&#x0;\"/>"
        "<entry name=\"Any\" value=\"second\"/></config>");
    ConfigManager config("config");
    config.setValidator(&validator);
    config.setFile(file);
    config.readFromFile();
    EXPECT_EQ(lookup(config, "Any"), "second");
    EXPECT_EQ(lookup(config, "Text"), "(missing)");
    // The s suffix makes strings of full length; a plain literal would end at the embedded NUL.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Any \"a\0b\" is invalid."s, "Text \"\0\" is invalid."s}));

    // Every other byte, in one value and each alone between letters, reads back as written.
    std::string bytes;
    // Byte 0 is left out because it is refused. Byte 10, for example, is stored as a line feed
    // between a and b, and bytes above 127 are tried without forming valid UTF-8.
    for (int c = 1; c < 256; ++c) {
        bytes += static_cast<char>(c);
        const std::string name = "Byte" + std::to_string(c);
        // A write covers the names the validator knows, so each new name needs a pattern to reach
        // the file.
        validator.set(name, boost::regex());
        config.set(name, "a"s + static_cast<char>(c) + "b");
    }
    config.set("Any", "first");
    config.set("Bytes", bytes);
    // An XML reader turns raw tabs and line breaks in attributes into blanks, so this value comes
    // back whole only if they are written as references.
    config.set("Text", " \t\r\n ");
    config.writeToFile();
    ConfigManager back("config");
    back.setValidator(&validator);
    back.setFile(file);
    back.readFromFile();
    for (const std::string& name : validator.getNames()) {
        EXPECT_EQ(lookup(back, name), config.get(name)) << name;
    }
    const std::string good = read(file);

    // A NUL set by code is refused by the writer, naming the setting; the file stays as it was.
    config.set("Any", "a\0b"s);
    // FAIL ends the test by returning, not by throwing, so the handler below does not swallow it.
    try {
        config.writeToFile();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("the value of Any holds a NUL character."), std::string::npos) << e.what();
    }
    EXPECT_EQ(read(file), good);
    EXPECT_TRUE(otherEntries({"Tarsune.xml"}).empty());
    // The count stays at the two from the first read: a refused write is reported by an exception
    // and adds no warning.
    EXPECT_EQ(warnings().size(), 2u);
}

// With a name prefix the table stores and looks up prefixed names, while the
// validator judges, and the warning shows, the bare name of the file.
TEST_F(StringTableTest, ValidatorSeesTheBareNameOfAPrefixedFile) {
    // The file name without its extension becomes the prefix, so the entry Name is stored as
    // Units/Name.
    const std::string file = write("Units.xml",
        "<language>"
        "<entry name=\"Name\" value=\"2\"/>"     // rejected by the bare name's pattern
        "<entry name=\"Name\" value=\"1\"/>"     // accepted: the first rejected one left room
        "<entry name=\"Other\" value=\"x\"/>"    // only the prefixed name has a pattern
        "<entry name=\"Kept\" value=\"new\"/>"   // already held under the prefixed name
        "<entry name=\"Units/Name\" value=\"1\"/>"
        "</language>");
    Validator validator;
    validator.set("Name", RegEx::BOOL);
    // This pattern must not help the entry Other, because the validator is asked for the bare
    // name.
    validator.set("Units/Other", boost::regex());
    // The entry Units/Name would be stored under this longer name. The validator knows the stored
    // form but not the bare one, so the entry is refused.
    validator.set("Units/Units/Name", boost::regex());
    LanguageManager table("language");
    // Set before the read, so the value from the file must give way to it, and without a warning.
    table.set("Units/Kept", "old");
    table.setFromFile(file, &validator, true);

    EXPECT_EQ(lookup(table, "Units/Name"), "1");
    EXPECT_EQ(lookup(table, "Name"), "(missing)");
    EXPECT_EQ(lookup(table, "Units/Other"), "(missing)");
    EXPECT_EQ(lookup(table, "Units/Kept"), "old");
    EXPECT_EQ(lookup(table, "Units/Units/Name"), "(missing)");
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Name \"2\" is invalid.", "Other \"x\" is invalid.",
                                                    "Units/Name \"1\" is invalid."}));
}

TEST_F(StringTableTest, AnEmptyValidatorWritesTheRootAlone) {
    StringManager table("language");
    table.set("Name", "value");
    const std::string file = root + "/empty.xml";
    // The names to write come from the validator. It has none, so the table's own entry is left
    // out and the root closes itself.
    table.setToFile(file, Validator());
    EXPECT_EQ(read(file), std::string(DECLARATION) + "<language/>\n");
}

TEST_F(StringTableTest, MissingFilesAndPathsReadOrWriteNothing) {
    ConfigManager config("config");
    config.readFromFile();  // empty path
    config.setFile(root + "/absent.xml");
    config.readFromFile();
    // A folder that does not exist, and below it a plain file given as a folder, are both passed
    // over without an exception.
    config.setFromDirectory(root + "/absent/");
    config.setFromDirectory(write("plain.xml", "not a folder"));
    Validator validator;
    validator.set("A", boost::regex());
    config.set("A", "1");
    // With an empty path nothing is written, not even a file under some default name, as the check
    // of the folder shows.
    config.setToFile("", validator);
    EXPECT_EQ(lookup(config, "A"), "1");
    EXPECT_TRUE(warnings().empty());
    EXPECT_TRUE(otherEntries({"plain.xml"}).empty());
}

TEST_F(StringTableTest, BadFilesThrowAndKeepWhatWasReadBefore) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> stored;
        std::string message;  // after the file's path when it starts with ':'
    };
    // The third field lists what must be in the table after the throw. Entries are stored while
    // the document is walked, so an entry B without a value stops the read after A and before C.
    // Text that is not well-formed is refused before any entry is stored.
    const std::vector<Case> cases = {
        {"wrong root", "<config><entry name=\"A\" value=\"1\"/></config>", {}, "No such node (language)"},
        {"not well-formed", "<language><entry name=\"A\" value=\"1\"/>", {}, ": line 1: unexpected end of data"},
        {"no value", "<language><entry name=\"A\" value=\"1\"/><entry name=\"B\"/><entry name=\"C\" value=\"3\"/></language>",
         {"A"}, "No such node (<xmlattr>.value)"},
        {"no name", "<language><entry name=\"A\" value=\"1\"/><entry value=\"2\"/></language>", {"A"},
         "No such node (<xmlattr>.name)"},
        {"empty", "", {}, "No such node (language)"},
    };
    for (const Case& c : cases) {
        LanguageManager table("language");
        const std::string file = write("bad.xml", c.text);
        // Parse errors start with the file's path, while errors about a missing node carry none.
        const std::string expected = c.message.starts_with(":") ? file + c.message : c.message;
        // With a null validator no entry is judged, so each failure comes from the structure of
        // the document.
        EXPECT_EQ(testsupport::thrownMessage([&] { table.setFromFile(file, nullptr, false); }), expected) << c.label;
        for (const char* name : {"A", "B", "C"}) {
            const bool expected = std::find(c.stored.begin(), c.stored.end(), name) != c.stored.end();
            EXPECT_EQ(table.contains(name) != nullptr, expected) << c.label << " " << name;
        }
    }

    // A folder exists but cannot be parsed.
    std::filesystem::create_directories(root + "/folder.xml");
    ConfigManager config("config");
    config.setFile(root + "/folder.xml");
    EXPECT_EQ(testsupport::thrownMessage([&] { config.readFromFile(); }),
              root + "/folder.xml: cannot read file: Is a directory");
}

// Settings and language files come from users and peers: one nested too deep
// for the parser's recursion, or too large, is refused before it is parsed,
// with an error naming the file, and the table keeps what it held.
TEST_F(StringTableTest, HostileFilesAreRefusedAndTheTableKeepsItsEntries) {
    // The entry B stands before the nested elements, so it would turn up in the table if entries
    // were stored before the depth is checked. The root adds one level to the given depth.
    const auto nested = [](const std::string& root, std::size_t depth) {
        std::string text = "<" + root + "><entry name=\"B\" value=\"2\"/>";
        for (std::size_t i = 0; i < depth; ++i) {
            text += "<x>";
        }
        for (std::size_t i = 0; i < depth; ++i) {
            text += "</x>";
        }
        return text + "</" + root + ">";
    };
    // Writes a small valid document and stretches it to one byte over the limit. The size alone
    // must lead to the refusal, so the test needs neither much disk space nor much time.
    const auto huge = [&](const std::string& name, const std::string& root) {
        const std::string path = write(name, "<" + root + "><entry name=\"B\" value=\"2\"/></" + root + ">");
        std::filesystem::resize_file(path, XMLReader::MAX_SIZE + 1);  // sparse: nothing is really written
        return path;
    };
    struct Case {
        const char* label;
        std::string path;
        std::string message;
    };
    const std::string deepSettings = write("Deep/Tarsune.xml", nested("config", 100000));
    const std::string hugeSettings = huge("Huge/Tarsune.xml", "config");
    // With the root as one level, MAX_DEPTH inner elements are exactly one too many. The messages
    // are searched for as parts of the text, so the second one can do with the end of the path.
    const Case settings[] = {
        {"deep", deepSettings, deepSettings + ": elements are nested deeper than 256 levels."},
        {"just too deep", write("Edge/Tarsune.xml", nested("config", XMLReader::MAX_DEPTH)),
         "Edge/Tarsune.xml: elements are nested deeper than 256 levels."},
        {"huge", hugeSettings, hugeSettings + ": the document is larger than 67108864 bytes."},
    };
    Validator validator;
    validator.set("A", boost::regex());
    validator.set("B", boost::regex());
    for (const Case& c : settings) {
        ConfigManager config("config");
        config.setValidator(&validator);
        // A value held before the read shows that a refused file neither clears the table nor adds
        // its own B.
        config.set("A", "1");
        config.setFile(c.path);
        try {
            config.readFromFile();
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        EXPECT_EQ(lookup(config, "A"), "1") << c.label;
        EXPECT_EQ(lookup(config, "B"), "(missing)") << c.label;
    }
    // One level less than the deepest refused: the root and one element more are within the limit.
    ConfigManager config("config");
    config.setFile(write("Fits/Tarsune.xml", nested("config", XMLReader::MAX_DEPTH - 1)));
    config.readFromFile();
    EXPECT_EQ(lookup(config, "B"), "2");

    // A language folder: the tables read before stay whole.
    write("English/GUI.xml", "<language><entry name=\"Quit\" value=\"Quit\"/></language>");
    // The file lies one folder below the path that is passed in, so reading has to go into
    // subfolders, and the error must still name the full path.
    const std::string deepLanguage = write("Broken/Deep/Units.xml", nested("language", 5000));
    const std::string hugeLanguage = huge("Huge/Language/Units.xml", "language");
    const Case folders[] = {
        {"deep", root + "/Broken/", deepLanguage + ": elements are nested deeper than 256 levels."},
        {"huge", root + "/Huge/Language/", hugeLanguage + ": the document is larger than"},
    };
    for (const Case& c : folders) {
        LanguageManager language("language");
        // A good folder is read first, so its entries must outlast the failure of the second one.
        language.setFromDirectory(root + "/English/");
        try {
            language.setFromDirectory(c.path);
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        EXPECT_EQ(lookup(language, "GUI/Quit"), "Quit") << c.label;
        EXPECT_EQ(lookup(language, "Units/B"), "(missing)") << c.label;
    }
}

TEST_F(StringTableTest, WritingFailuresLeaveTheOldFileWhole) {
    Validator validator;
    validator.set("A", boost::regex());
    validator.set("B", boost::regex());

    ConfigManager config("config");
    const std::string file = write("Tarsune.xml", "old contents");
    config.setFile(file);
    try {
        // The validator says which names to write, so without one the write must stop with an
        // error.
        config.writeToFile();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Validator not set."), std::string::npos) << e.what();
    }

    config.setValidator(&validator);
    config.set("A", "1");
    try {
        // The validator asks for B, which the table lacks. The write fails as a whole instead of
        // leaving the entry out.
        config.writeToFile();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("\"B\" does not exist."), std::string::npos) << e.what();
    }
    // Holds for both failures above: neither may have emptied or shortened the file.
    EXPECT_EQ(read(file), "old contents");

    config.setFile(root + "/missing/Tarsune.xml");
    // B gets its value now, so the missing folder is the one obstacle left.
    config.set("B", "2");
    try {
        config.writeToFile();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(root + "/missing/Tarsune.xml"), std::string::npos) << e.what();
    }
    // The writer does not create missing folders on its way.
    EXPECT_FALSE(std::filesystem::exists(root + "/missing"));

    // A folder standing where the file must go: the new file cannot be renamed
    // over it, and the temporary file goes away again.
    std::filesystem::create_directories(root + "/folder.xml/inside");
    config.setFile(root + "/folder.xml");
    EXPECT_EQ(testsupport::thrownMessage([&] { config.writeToFile(); }), "Could not replace \"" + root + "/folder.xml\": Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/folder.xml/inside"));
    EXPECT_TRUE(otherEntries({"Tarsune.xml", "folder.xml"}).empty());

    // A folder that does not let us create files.
    if (::geteuid() != 0) {
        std::filesystem::create_directories(root + "/locked");
        const std::string locked = write("locked/Tarsune.xml", "old contents");
        ::chmod((root + "/locked").c_str(), 0500);
        config.setFile(locked);
        EXPECT_EQ(testsupport::thrownMessage([&] { config.writeToFile(); }), "Could not write \"" + locked + "\": Permission denied");
        ::chmod((root + "/locked").c_str(), 0700);
        // The folder is writable again by now, which TearDown needs to delete what is in it.
        EXPECT_EQ(read(locked), "old contents");
        // One entry means that the old file stands alone, with no temporary file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/locked"),
                                std::filesystem::directory_iterator()), 1);
    }

    config.setFile(file);
    // The same table can still write after all these failures. The file it replaces holds text
    // that is not XML, which must not stop the write.
    config.writeToFile();
    EXPECT_EQ(read(file), std::string(DECLARATION) +
        "<config>\n\t<entry name=\"A\" value=\"1\"/>\n\t<entry name=\"B\" value=\"2\"/>\n</config>\n");
    // The list may name "locked" even when that step was left out, since otherEntries reports
    // unexpected names and not missing ones.
    EXPECT_TRUE(otherEntries({"Tarsune.xml", "folder.xml", "locked"}).empty());
}

// Two programs share one settings file: each write puts over the file only
// what its own table changed since it last read or wrote the file.
TEST_F(StringTableTest, AWriteKeepsWhatAnotherTableChangedInTheFile) {
    Validator validator;
    for (const char* name : {"Display", "Language", "Port", "Tip"}) {
        validator.set(name, RegEx::INT);
    }
    const std::string file = write("Tarsune.xml", std::string(DECLARATION) +
        "<config><entry name=\"Display\" value=\"1\"/><entry name=\"Language\" value=\"1\"/>"
        "<entry name=\"Port\" value=\"1\"/></config>");
    const auto table = [&] {
        auto config = std::make_unique<ConfigManager>("config");
        config->setValidator(&validator);
        config->setFile(file);
        config->readFromFile();
        // A default the file lacks counts as the file's.
        config->set("Tip", "0");
        // Makes the present values the base for finding later changes. Without it, the default Tip
        // would count as a change of this table and could overwrite the other table's value.
        config->takeAsStored();
        return config;
    };
    const auto first = table();
    const auto second = table();
    // Reads the file with a fresh table and joins the values of Display, Language, Port and Tip,
    // so "2110" stands for 2, 1, 1 and 0.
    const auto written = [&] {
        ConfigManager back("config");
        back.setValidator(&validator);
        back.setFile(file);
        back.readFromFile();
        return lookup(back, "Display") + lookup(back, "Language") + lookup(back, "Port") + lookup(back, "Tip");
    };

    first->set("Display", "2");
    first->writeToFile();
    EXPECT_EQ(written(), "2110");
    second->set("Language", "3");
    // This table still holds Display 1 from its own read. It did not change that value, so the 2
    // in the file stays and the result is 2310.
    second->writeToFile();
    EXPECT_EQ(written(), "2310");
    // Writes without a change of their own, and a change back and forth,
    // undo nothing.
    first->writeToFile();
    // Port goes to 9 and back to the 1 that was read, so at the time of writing there is no change
    // to put into the file.
    second->set("Port", "9");
    second->set("Port", "1");
    second->writeToFile();
    EXPECT_EQ(written(), "2310");
    second->set("Tip", "1");
    second->writeToFile();
    first->set("Port", "4");
    // Here the first table still has Tip 0, but Port is its one change, so the Tip 1 written by
    // the other table stays and the file reads 2341.
    first->writeToFile();
    EXPECT_EQ(written(), "2341");
    // Each table keeps its own values in memory.
    EXPECT_EQ(lookup(*first, "Language"), "1");
    EXPECT_EQ(lookup(*second, "Display"), "1");

    // A value of the file the validator refuses gives way to this table's.
    write("Tarsune.xml", std::string(DECLARATION) +
        "<config><entry name=\"Display\" value=\"wide\"/><entry name=\"Language\" value=\"3\"/>"
        "<entry name=\"Port\" value=\"4\"/><entry name=\"Tip\" value=\"1\"/></config>");
    // The text "wide" is no integer, so the Display 2 of this table takes its place. Tip keeps the
    // file's 1, although this table holds 0.
    first->writeToFile();
    EXPECT_EQ(written(), "2341");
    EXPECT_TRUE(otherEntries({"Tarsune.xml"}).empty());
    // The refused value met while writing is replaced without a warning.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(StringTableTest, TypedValues) {
    StringManager table("config");
    table.set("True", true);
    table.set("False", false);
    // Floats are stored with up to six significant digits and no trailing zeros, so 2.0 becomes
    // "2" and a third becomes "0.333333".
    table.set("Half", 0.5f);
    table.set("Two", 2.0f);
    table.set("Third", 1.0f / 3.0f);
    table.set("Negative", -42);
    // This number does not fit a signed 32-bit int, so it has to keep its unsigned type on the way
    // in and out.
    table.set("Large", 4294967295u);
    // A literal's pointer converts to bool more readily than to a string, so without a fitting
    // overload this would store "1".
    table.set("Literal", "text");
    table.set("Empty", std::string());

    EXPECT_EQ(table.get("True"), "1");
    EXPECT_EQ(table.get("False"), "0");
    EXPECT_FALSE(table.getBool("False"));
    EXPECT_TRUE(table.getBool("True"));
    EXPECT_EQ(table.get("Half"), "0.5");
    EXPECT_EQ(table.get("Two"), "2");
    EXPECT_EQ(table.get("Third"), "0.333333");
    EXPECT_FLOAT_EQ(table.getFloat("Half"), 0.5f);
    EXPECT_EQ(table.get("Negative"), "-42");
    EXPECT_EQ(table.getInt("Negative"), -42);
    EXPECT_EQ(table.get("Large"), "4294967295");
    EXPECT_EQ(table.getUnsignedInt("Large"), 4294967295u);
    EXPECT_EQ(table.get("Literal"), "text");
    EXPECT_EQ(table.get("Empty"), "");

    // A stored value is replaced, and a reference to the new one stays valid.
    const std::string& literal = table.get("Literal");
    table.set("Literal", "other");
    EXPECT_EQ(table.get("Literal"), "other");
    EXPECT_NE(&literal, nullptr);

    try {
        // A missing name is an error of its own and is not read as 0.
        table.getInt("Nope");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("\"Nope\" does not exist."), std::string::npos) << e.what();
    }
    // When a stored value cannot be converted, the message is the value itself, here the "other"
    // set above.
    EXPECT_EQ(testsupport::thrownMessage([&] { table.getInt("Literal"); }), "other");
    // A number other than 0 does not simply count as true: -42 is refused as a boolean.
    EXPECT_EQ(testsupport::thrownMessage([&] { table.getBool("Negative"); }), "-42");
    EXPECT_EQ(testsupport::thrownMessage([&] { table.getFloat("Literal"); }), "other");
}

TEST_F(StringTableTest, NumbersUseThePointWhateverTheProgramLocale) {
    // Builds a German locale (decimal comma) in the test folder.
    const std::string locales = root + "/locales";
    std::filesystem::create_directories(locales);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
    // localedef may return a non-zero status for mere warnings, so the test goes on if the numeric
    // part of the locale was built all the same.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(locales + "/de_DE.UTF-8/LC_NUMERIC")) {
        GTEST_SKIP() << "localedef cannot build de_DE";
    }
    ::setenv("LOCPATH", locales.c_str(), 1);
    // LOCPATH was set just before, so the C library finds the new locale without its being
    // installed.
    if (::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "de_DE.UTF-8 not usable";
    }
    char check[16];
    // The C library's own formatting tells whether the decimal comma is in effect. The text is
    // kept and checked at the end.
    std::snprintf(check, sizeof(check), "%.1f", 0.5);
    const std::string program = check;

    StringManager table("config");
    table.set("Half", 0.5f);
    table.set("Quarter", "0.25");
    // Results are collected first and compared after the locale and the environment are reset,
    // since both belong to the whole process and a failed assertion would leave the test early.
    const std::string half = table.get("Half");
    float quarter = 0.0f;
    // Catches an exception here, which would otherwise skip the lines that put the locale back.
    EXPECT_NO_THROW(quarter = table.getFloat("Quarter"));

    ::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    ASSERT_EQ(program, "0,5");  // the locale really was in effect
    EXPECT_EQ(half, "0.5");
    EXPECT_FLOAT_EQ(quarter, 0.25f);
}

TEST_F(StringTableTest, MemoryDocumentsSkipCommentsAndKeepTheFirstValue) {
    const std::string document =
        "<language><!-- note --><entry name=\"A\" value=\"1\"/><entry name=\"A\" value=\"2\"/>"
        "<entry name=\"\" value=\"3\"/><entry name=\"B\" value=\" b \"/></language>";
    LanguageManager table("language");
    // The name is taken before the document is read, so the " b " in it must be passed over.
    table.set("B", "set before");
    table.setFromMemory(document.data(), document.size());
    EXPECT_EQ(lookup(table, "A"), "1");
    EXPECT_EQ(lookup(table, "B"), "set before");
    EXPECT_EQ(lookup(table, ""), "(missing)");
    EXPECT_TRUE(warnings().empty());

    // The root element is never closed. With no file to name, the error speaks of "XML text"
    // instead of a path.
    const std::string broken = "<language><entry name=\"C\" value=\"1\"/>";
    EXPECT_EQ(testsupport::thrownMessage([&] { table.setFromMemory(broken.data(), broken.size()); }), "XML text: line 1: unexpected end of data");
    // A null pointer with length 0 counts as an empty document, which fails for want of its root
    // element and not as a parse error.
    EXPECT_EQ(testsupport::thrownMessage([&] { table.setFromMemory(nullptr, 0); }), "No such node (language)");
}

TEST_F(StringTableTest, LanguageTreeReadsChosenLanguageFirstThenEnglish) {
    const auto entries = [](const std::vector<std::pair<std::string, std::string>>& pairs) {
        std::string text = std::string(DECLARATION) + "<language>\n";
        for (const auto& [name, value] : pairs) {
            text += "\t<entry name=\"" + name + "\" value=\"" + value + "\"/>\n";
        }
        return text + "</language>\n";
    };
    const std::string data = root + "/Data/";
    const std::string user = root + "/User/Data/";
    // Each file tries one rule. Names found in several folders test the order of reading, the file
    // in Menus tests subfolders, and the endings .XML and .bak must keep a file from being read.
    write("Data/Core/Languages/German/Units.xml", entries({{"Name", "Marinesoldat"}, {"Only", "nur deutsch"}}));
    write("Data/Core/Languages/German/Menus/GUI.xml", entries({{"Title", "Titel"}}));
    write("Data/Core/Languages/German/Notes.XML", entries({{"Note", "upper-case extension"}}));
    write("Data/Core/Languages/German/Units.xml.bak", entries({{"Backup", "other extension"}}));
    write("Data/Core/Languages/German/Tips.v2.xml", entries({{"Hint", "Tipp"}}));
    write("Data/Core/Languages/English/Units.xml", entries({{"Name", "Marine"}, {"Missing", "English text"}}));
    write("Data/Core/Languages/English/GUI.xml", entries({{"Title", "Title"}, {"Quit", "Quit"}}));
    write("User/Data/Core/Languages/German/Units.xml", entries({{"Name", "Eigener Marine"}}));

    LanguageManager language("language");
    // is_empty throws for a path that does not exist, so the check for a folder has to come first.
    const auto nonEmptyFolder = [](const std::string& folder) {
        return std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder);
    };
    const std::string userFolder = user + "Core/Languages/German/";
    // The first value stored for a name stays, so the order of these reads sets the precedence:
    // the user's folder, then the German one, then English for whatever is still missing.
    if (nonEmptyFolder(userFolder)) {
        language.setFromDirectory(userFolder);
    }
    language.setFromDirectory(data + "Core/Languages/German/");
    language.setFromDirectory(data + "Core/Languages/English/");

    EXPECT_EQ(lookup(language, "Units/Name"), "Eigener Marine");
    EXPECT_EQ(lookup(language, "Units/Only"), "nur deutsch");
    // Neither German file has this name, so the English text fills the gap.
    EXPECT_EQ(lookup(language, "Units/Missing"), "English text");
    // A subfolder does not become part of the prefix. Menus/GUI.xml and the English GUI.xml both
    // give GUI/Title, and the German one was read first.
    EXPECT_EQ(lookup(language, "GUI/Title"), "Titel");
    EXPECT_EQ(lookup(language, "GUI/Quit"), "Quit");
    // The prefix loses the last extension alone, so Tips.v2.xml gives "Tips.v2".
    EXPECT_EQ(lookup(language, "Tips.v2/Hint"), "Tipp");
    EXPECT_EQ(lookup(language, "Menus/GUI/Title"), "(missing)");
    EXPECT_EQ(lookup(language, "Notes/Note"), "(missing)");
    EXPECT_EQ(lookup(language, "Units.xml/Backup"), "(missing)");
    EXPECT_EQ(lookup(language, "Name"), "(missing)");
    // Names met again in a later folder are passed over without a warning, as they are the normal
    // case here.
    EXPECT_TRUE(warnings().empty());

    // A settings file in the tree is not a language file.
    write("Data/Core/Languages/Broken/Config.xml", "<config><entry name=\"A\" value=\"1\"/></config>");
    // The file is well-formed but has another root, so reading the folder fails rather than
    // skipping it.
    EXPECT_EQ(testsupport::thrownMessage([&] { language.setFromDirectory(data + "Core/Languages/Broken/"); }), "No such node (language)");
}
