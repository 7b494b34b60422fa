/*
 * Runs Registry against real files in a temporary folder, which XDG_CONFIG_HOME makes the root of
 * the user's keys. A key is a path below that root, its last part a file that holds the values.
 * The fixture makes one empty key file, so set() and get() have something to open, and TearDown
 * removes the whole folder. Failures are compared by the end of their message: a fixed sentence
 * for the step that failed, then the system's text for an errno value.
 */
#include "engine/Core/Registry.h"

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

using orvek::core::ErrorInterpreter;
using orvek::core::Exception;
using orvek::core::Registry;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Below the root this is the folder Software, in it Brellin Games, and in that the file Tarsune,
// the same file keyFile() names.
const char* const KEY = "Software\\Brellin Games\\Tarsune";
constexpr Registry::Root USER = Registry::Root::CURRENT_USER;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/registry-test-XXXXXX";
        directory = mkdtemp(pattern);
        config = directory + "/config";
        // The folders and the empty key file must exist first, because set() refuses a missing key
        // instead of creating it.
        fs::create_directories(config + "/Software/Brellin Games");
        std::ofstream(keyFile()).close();
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override {
        // One test takes the owner's write permission from this folder. Without it back,
        // remove_all could not delete the key file inside.
        fs::permissions(config + "/Software/Brellin Games", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(directory);
    }

    std::string keyFile() const { return config + "/Software/Brellin Games/Tarsune"; }

    static std::string read(const std::string& path) { return testsupport::readFile(path); }

    // The message of the exception the call throws, or "" when it throws none.
    template <typename Call>
    static std::string failure(Call call) {
        // Only Exception is turned into text. An exception of another type passes through and
        // fails the test that made the call.
        try {
            call();
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }

    std::string directory;
    std::string config;
};

// Asking the same interpreter for the text keeps the expectations free of the platform's wording.
// The errno constants are int, hence the cast.
std::string systemText(int code) { return ErrorInterpreter::getSystemError(static_cast<unsigned int>(code)); }

} // namespace

TEST_F(RegistryTest, StoredValuesReadBackExactly) {
    // The third value holds a separator, a lone backslash, a real newline and a backslash followed
    // by n, so escaping must keep the last two apart. 511 characters is the longest text that
    // still reads back; 512 fails in a later test.
    const std::string values[] = {"English", "", "a=b\\c\nd\\n", std::string(511, 'x'), "Français"};
    for (const std::string& value : values) {
        Registry::set(USER, KEY, "Language", value);
        EXPECT_EQ(Registry::get(USER, KEY, "Language"), value);
    }
    // The value's name needs escaping too: unescaped, it would end at its own equals sign and
    // break the line in two.
    Registry::set(USER, KEY, "Other=Name\n", "second");
    // Slashes and backslashes name the same key, so this replaces the value that KEY reads. The
    // other value in the file must survive the rewrite.
    Registry::set(USER, "Software/Brellin Games/Tarsune", "Language", "German");
    EXPECT_EQ(Registry::get(USER, KEY, "Language"), "German");
    EXPECT_EQ(Registry::get(USER, KEY, "Other=Name\n"), "second");
}

TEST_F(RegistryTest, DataEndsAtItsFirstNul) {
    // The length is given because a string built from the literal alone would already stop at the
    // NUL: 3 letters, the NUL and 4 letters make 8.
    Registry::set(USER, KEY, "Language", std::string("Eng\0lish", 8));
    EXPECT_EQ(Registry::get(USER, KEY, "Language"), "Eng");
}

TEST_F(RegistryTest, TheThreeFailuresAreDistinct) {
    // Here the file is missing; in the next call the file is there but holds no such value. Both
    // end in ENOENT, so only the sentence before it tells them apart.
    const std::string open = failure([] { Registry::get(USER, "Software\\Missing", "Language"); });
    const std::string query = failure([] { Registry::get(USER, KEY, "Language"); });
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before set() parses it.
    std::ofstream(keyFile()) << "broken line\n";
    const std::string store = failure([] { Registry::set(USER, KEY, "Language", "English"); });

    EXPECT_THAT(open, EndsWith("Error: Could not open registry key: " + systemText(ENOENT)));
    EXPECT_THAT(query, EndsWith("Error: Could not query registry key value: " + systemText(ENOENT)));
    EXPECT_THAT(store, EndsWith("Error: Could not set registry key value: " + systemText(EBADMSG)));
    // The unreadable key is left as it was.
    EXPECT_EQ(read(keyFile()), "broken line\n");
    EXPECT_THAT(failure([] { Registry::get(USER, KEY, "Language"); }), HasSubstr("Could not query registry key value: "));
}

// find() tells a value that is not there yet from one that cannot be read.
TEST_F(RegistryTest, FindGivesNothingForWhatIsNotThereAndFailsAsGetOtherwise) {
    // First only the key is missing, then its folder as well, and last the key exists but is
    // empty. None of the three is an error for find().
    EXPECT_EQ(Registry::find(USER, "Software\\Missing", "Language"), std::nullopt);
    EXPECT_EQ(Registry::find(USER, "Software\\Missing\\Deeper", "Language"), std::nullopt);
    EXPECT_EQ(Registry::find(USER, KEY, "Language"), std::nullopt);
    Registry::set(USER, KEY, "Other", "x");
    EXPECT_EQ(Registry::find(USER, KEY, "Language"), std::nullopt);
    Registry::set(USER, KEY, "Language", std::string("Eng\0lish", 8));
    EXPECT_EQ(Registry::find(USER, KEY, "Language"), std::optional<std::string>("Eng"));
    // An empty value counts as found: the result holds an empty string and is not nullopt.
    Registry::set(USER, KEY, "Language", "");
    EXPECT_EQ(Registry::find(USER, KEY, "Language"), std::optional<std::string>(""));

    struct Case {
        std::string data; // the key file's content
        std::string key;
        std::string message;
    };
    // The first two rows fail on the content: a line without a separator, and 512 characters, one
    // more than can be read. The last two fail before any content matters, on a folder and on a
    // key that climbs out of the root.
    const Case cases[] = {
        {"broken line\n", KEY, "Error: Could not query registry key value: " + systemText(EBADMSG)},
        {"Language=" + std::string(512, 'y') + "\n", KEY,
         "Error: Could not query registry key value: " + systemText(EOVERFLOW)},
        {"", "Software\\Brellin Games", "Error: Could not open registry key: " + systemText(EISDIR)},
        {"", "..\\outside", "Error: Could not open registry key: " + systemText(EINVAL)},
    };
    for (const Case& c : cases) {
        std::ofstream(keyFile()) << c.data;
        const std::string key = c.key;
        EXPECT_THAT(failure([&key] { Registry::find(USER, key, "Language"); }), EndsWith(c.message)) << c.data;
        // This compares the whole messages, including the beginning that EndsWith leaves
        // unchecked.
        EXPECT_EQ(failure([&key] { Registry::find(USER, key, "Language"); }),
                  failure([&key] { Registry::get(USER, key, "Language"); }))
            << c.data;
    }
}

TEST_F(RegistryTest, SetOnAMissingKeyCreatesNothing) {
    const std::string message = failure([] { Registry::set(USER, "Software\\Brellin Games\\Other", "Language", "x"); });
    EXPECT_THAT(message, EndsWith("Could not open registry key: " + systemText(ENOENT)));
    // The one entry is the key file from SetUp; a key created by the failed call would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(config + "/Software/Brellin Games"), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, KeysNeverLeaveTheRoot) {
    // The file stands beside the root, just where the first two keys would lead, so a refusal
    // cannot come from a missing target.
    std::ofstream(directory + "/outside").close();
    // Besides climbing and absolute keys, empty parts and single dots are refused, even where the
    // path would stay below the root.
    const char* const keys[] = {"..\\outside", "Software\\..\\..\\outside", "/tmp", "", "Software\\\\Brellin Games",
                                "Software\\Brellin Games\\Tarsune\\", "Software\\.\\Brellin Games\\Tarsune"};
    for (const char* key : keys) {
        EXPECT_THAT(failure([key] { Registry::set(USER, key, "Language", "x"); }),
                    EndsWith("Could not open registry key: " + systemText(EINVAL)))
            << key;
    }
    EXPECT_EQ(read(directory + "/outside"), "");
    // A key that is a folder is no key either.
    EXPECT_THAT(failure([] { Registry::get(USER, "Software\\Brellin Games", "Language"); }),
                HasSubstr("Could not open registry key: "));
}

TEST_F(RegistryTest, DataLongerThanTheBufferCannotBeRead) {
    // Storing 512 characters succeeds; the limit applies to reading.
    Registry::set(USER, KEY, "Language", std::string(512, 'y'));
    EXPECT_THAT(failure([] { Registry::get(USER, KEY, "Language"); }),
                EndsWith("Could not query registry key value: " + systemText(EOVERFLOW)));
}

TEST_F(RegistryTest, StoreThatCannotBeWrittenFailsAsAStore) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    Registry::set(USER, KEY, "Language", "English");
    // Only the folder loses its write permission. The store must then fail and leave the old value
    // readable.
    fs::permissions(config + "/Software/Brellin Games", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_THAT(failure([] { Registry::set(USER, KEY, "Language", "German"); }),
                EndsWith("Could not set registry key value: " + systemText(EACCES)));
    EXPECT_EQ(Registry::get(USER, KEY, "Language"), "English");
}

TEST_F(RegistryTest, RootIsTheUsersConfigFolder) {
    EXPECT_EQ(Registry::getRootPath(USER), config);
    // A relative path is ignored as if the variable were not set, so both this and the unset case
    // fall back to .config below HOME.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("HOME", directory.c_str(), 1);
    EXPECT_EQ(Registry::getRootPath(USER), directory + "/.config");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Registry::getRootPath(USER), directory + "/.config");
}

TEST_F(RegistryTest, CreateMakesAMissingKeyWithItsFoldersAndKeepsAnExistingOne) {
    // A first start: not even the root folder exists yet.
    const std::string fresh = directory + "/fresh/config";
    setenv("XDG_CONFIG_HOME", fresh.c_str(), 1);
    const std::string file = fresh + "/Software/Brellin Games/Tarsune";
    // The path is worked out from the key alone; nothing on disk has to exist yet.
    EXPECT_EQ(Registry::getKeyPath(USER, KEY), file);
    Registry::create(USER, KEY);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(read(file), "");
    // The key is for its owner alone: read and write on the file, full access on the folders that
    // create() made.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(fresh + "/Software").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_THAT(failure([] { Registry::get(USER, KEY, "Language"); }),
                EndsWith("Could not query registry key value: " + systemText(ENOENT)));
    Registry::set(USER, KEY, "Language", "DE");
    EXPECT_EQ(Registry::get(USER, KEY, "Language"), "DE");

    // Creating it again changes nothing.
    Registry::create(USER, KEY);
    EXPECT_EQ(Registry::get(USER, KEY, "Language"), "DE");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

TEST_F(RegistryTest, CreateFailsOnKeysThatCannotBeFiles) {
    struct Case {
        std::string key;
        int code;
    };
    // A plain file where the last case needs a folder, which gives ENOTDIR.
    std::ofstream(config + "/Software/File").close();
    for (const Case& c : {Case{"..\\outside", EINVAL}, Case{"Software\\.\\Tarsune", EINVAL}, Case{"", EINVAL},
                          Case{"Software\\Brellin Games", EISDIR}, Case{"Software\\File\\Tarsune", ENOTDIR}}) {
        EXPECT_THAT(failure([&] { Registry::create(USER, c.key); }),
                    EndsWith("Error: Could not create registry key: " + systemText(c.code)))
            << c.key;
        // The path is empty just for malformed keys. A key that only collides with what is on disk
        // still has one.
        EXPECT_EQ(Registry::getKeyPath(USER, c.key).empty(), c.code == EINVAL) << c.key;
    }
    EXPECT_FALSE(fs::exists(directory + "/outside"));
    EXPECT_TRUE(fs::is_regular_file(config + "/Software/File"));
}
