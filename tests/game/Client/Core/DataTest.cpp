/*
 * Runs the client's data loaders, the core, scene and GUI layers, on small data folders written
 * for each test, and checks the texts, resources and log lines they leave. The fixture writes the
 * language tables and world settings, then builds the core, world, input and video that the
 * loaders work on. A test chooses a language, lets a loader read the folders and looks at the
 * results through text() and logLines(). Many tests compare the log line by line, so a new or
 * reordered loading step has to be entered in withWorldLines() or the lists built on it. The last
 * three tests use the project's own data set, two in place and one as a copy.
 */
#include "game/Client/Core/Data.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Progressable.h"
#include "engine/Core/XMLReader.h"
#include "engine/Input/Input.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/PNG.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/Data.h"
#include "game/Client/Scene/Data.h"
#include "game/World/World.h"
#include "tests/game/Core/DataFolderTesting.h"
#include "tests/support/GeneratorSettings.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "tests/support/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

using Entries = std::map<std::string, std::string>;

// Creates missing folders and replaces a table already at the path. Names and values are written
// without escaping, so they must not hold quotes, ampersands or angle brackets.
void writeTable(const fs::path& path, const Entries& entries) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language>\n";
    for (const auto& [name, value] : entries) {
        file << "  <entry name=\"" << name << "\" value=\"" << value << "\"/>\n";
    }
    file << "</language>\n";
}

// Every test gets a fresh engine core (empty settings and language tables)
// and log.
class ClientDataTest : public tarsune::testing::DataFolderTest {
protected:
    // The order matters: the files and the log come first, then the core, then the world built on
    // the core's language manager, and the video on the input. The written language is left unset,
    // so a test has to choose one before it loads.
    void SetUp() override {
        clearData();
        writeTable(languages() / "English" / "Messages.xml",
                   {{"Error", "Error"}, {"Info", "Information"}, {"Unknown", "Unknown"}});
        writeTable(languages() / "English" / "Units" / "Names.xml", {{"Scout", "Scout"}});
        // German lacks "Unknown" and has no table of unit names, so those texts can only come from
        // English.
        writeTable(languages() / "German" / "Messages.xml", {{"Error", "Fehler"}, {"Info", "Hinweis"}});
        // A table beside the language folders that no language may reach.
        writeTable(gameData() / "Core" / "Secret" / "Messages.xml", {{"Error", "Secret"}});
        // The world's loading step needs the map dimensions and the generator
        // settings.
        fs::create_directories(gameData() / "World");
        std::ofstream(gameData() / "World" / "WorldParameters.xml")
            << "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"10 8\"/>"
               "<medium dimension=\"12 10\"/><large dimension=\"14 12\"/><huge dimension=\"16 14\"/></size>"
               "</worldParameters>\n";
        std::ofstream(gameData() / "World" / "WorldGenerator.xml") << testsupport::GENERATOR_SETTINGS;
        // Opening for output without appending empties the log, so logLines() shows nothing of an
        // earlier case.
        orvek::core::logger.setLogFile((root / "test.log").string(), std::ios_base::out);
        // The old world goes before the core is replaced, because it was built on that core's
        // language manager; the old video likewise goes before its input.
        world.reset();
        core = std::make_unique<orvek::core::Core>(1, arguments);
        world = std::make_unique<tarsune::world::World>(*core->getLanguageManager(), false);
        video.reset();
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
    }

    // Takes things down in the reverse order of their building, users before what they use. After
    // a restart() GoogleTest still calls this at the end of the test, and resetting an empty
    // pointer does nothing.
    void TearDown() override {
        video.reset();
        input.reset();
        world.reset();
        core.reset();
    }

    // A case of a table starts as a test does: everything of the case before
    // it is gone before the folders and the log are made anew.
    void restart() {
        // The loaders are local to the loop bodies and are made after this call, so none of them
        // outlives the core and world that are replaced here.
        TearDown();
        SetUp();
    }

    // The lines of the world's loading step after the language lines.
    static std::vector<std::string> withWorldLines(std::vector<std::string> lines) {
        // Adds eleven lines here and four below, so an empty list gives the fifteen lines of the
        // world step alone. The order is the one the log is compared with.
        for (const char* name : {"advancements", "armors", "buildings", "devices", "factions", "features",
                                 "infinite producables", "operations", "technologies", "units", "weapons"}) {
            lines.push_back(std::string("Loading ") + name + " ...");
        }
        lines.push_back("Setting requirements ...");
        lines.push_back("Loading unit specs ...");
        lines.push_back("Loading world parameters ...");
        lines.push_back("Loading world generator ...");
        return lines;
    }

    static fs::path languages() { return gameData() / "Core" / "Languages"; }
    static fs::path userLanguages() { return userData() / "Core" / "Languages"; }

    void choose(const std::string& language) { core->getConfigManager()->set("WrittenLanguage", language); }

    // The lookup gives a pointer, null for an unknown key, so "(missing)" tells a text that was
    // never loaded from one that is empty.
    std::string text(const std::string& key) const {
        const std::string* value = core->getLanguageManager()->contains(key);
        return value != nullptr ? *value : "(missing)";
    }

    static std::vector<std::string> logLines() { return readLogLines(root / "test.log"); }

    // The modules whose managers the scene layer fills, on OpenAL Soft's null
    // output.
    struct Modules {
        // OpenAL Soft reads ALSOFT_DRIVERS when it starts, so the variable has to be set before
        // the audio module is built.
        Modules() {
            const char* value = std::getenv("ALSOFT_DRIVERS");
            // An empty optional records that the variable was not set at all, so that the
            // destructor removes it again instead of leaving an empty value.
            saved = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            audio = std::make_unique<orvek::audio::Audio>();
            cinematics = std::make_unique<orvek::cinematics::Cinematics>();
        }
        // The modules go first, cinematics before audio, and the environment is put back only once
        // neither is left.
        ~Modules() {
            cinematics.reset();
            audio.reset();
            if (saved) {
                ::setenv("ALSOFT_DRIVERS", saved->c_str(), 1);
            } else {
                ::unsetenv("ALSOFT_DRIVERS");
            }
        }
        std::optional<std::string> saved;
        std::unique_ptr<orvek::audio::Audio> audio;
        std::unique_ptr<orvek::cinematics::Cinematics> cinematics;
    };

    // Laid out like the arguments of main: a writable program name, then a closing null pointer
    // that the count of 1 does not include.
    static char program[];
    static char* arguments[];
    std::unique_ptr<orvek::core::Core> core;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<tarsune::world::World> world;
};

char ClientDataTest::program[] = "Tarsune";
char* ClientDataTest::arguments[] = {program, nullptr};

// Each text shows one level of the order. "Error" is in all three tables and comes from the user's
// copy, "Info" comes from German because that copy lacks it, and "Unknown" exists in English
// alone.
TEST_F(ClientDataTest, UserCopyThenChosenLanguageThenEnglish) {
    writeTable(userLanguages() / "German" / "Messages.xml", {{"Error", "Fehler!"}});
    choose("German");
    tarsune::client::core::Data loader(*core, *world);
    // A manager is set beforehand, so finding none after the load shows that the load itself took
    // it away.
    orvek::core::Progressable earlier;
    loader.setLoadingManager(&earlier);

    loader.load(tarsune::core::Data::DIRECTORY);

    EXPECT_EQ(text("Messages/Error"), "Fehler!");
    EXPECT_EQ(text("Messages/Info"), "Hinweis");
    EXPECT_EQ(text("Messages/Unknown"), "Unknown");
    // The key is made of the file's stem and the entry's name; the "Units" folder that holds the
    // file is not part of it.
    EXPECT_EQ(text("Names/Scout"), "Scout");
    // The user's copy is read before the game's table and still wins, so a text once loaded is not
    // replaced by a later table. The fallback to English logs no line of its own.
    EXPECT_EQ(logLines(), withWorldLines({"Loading user language ...", "Loading language ..."}));
    // The language steps show no percentage.
    EXPECT_EQ(loader.getLoadingManager(), nullptr);
    // The core layer does not mark loading complete.
    EXPECT_FALSE(loader.isLoadingComplete());
}

TEST_F(ClientDataTest, EmptyOrMissingUserCopyIsSkipped) {
    // Two states are tried: no folder for the user's German at all, and a folder without a table
    // in it. Neither may log the user language line.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        restart();
        if (empty) {
            fs::create_directories(userLanguages() / "German");
        }
        // The user's copy of another language is never read.
        writeTable(userLanguages() / "English" / "Messages.xml", {{"Unknown", "Mine"}});
        choose("German");
        tarsune::client::core::Data loader(*core, *world);
        loader.load(tarsune::core::Data::DIRECTORY);

        EXPECT_EQ(text("Messages/Error"), "Fehler");
        // "Mine" would show here if the fallback looked into the user's English folder as well as
        // the game's.
        EXPECT_EQ(text("Messages/Unknown"), "Unknown");
        EXPECT_EQ(logLines(), withWorldLines({"Loading language ..."}));
    }
}

TEST_F(ClientDataTest, EnglishIsReadTwiceWithoutChange) {
    // The chosen language and the fallback are the same folder here, so its tables are met a
    // second time; the texts must stay and the log must show one language line.
    choose("English");
    tarsune::client::core::Data loader(*core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);
    EXPECT_EQ(text("Messages/Error"), "Error");
    EXPECT_EQ(text("Messages/Info"), "Information");
    EXPECT_EQ(text("Names/Scout"), "Scout");
    EXPECT_EQ(logLines(), withWorldLines({"Loading language ..."}));
}

TEST_F(ClientDataTest, MissingChosenLanguageFallsBackToEnglish) {
    // No folder has this name. The step still logs its usual line, and the full comparison of the
    // log shows that no warning is added.
    choose("Klingon");
    tarsune::client::core::Data loader(*core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);
    EXPECT_EQ(text("Messages/Error"), "Error");
    EXPECT_EQ(logLines(), withWorldLines({"Loading language ..."}));
}

// A language is a plain name: one that would lead out of the language
// folders, in the game data or the user's copy, is refused and English used.
TEST_F(ClientDataTest, LanguageThatLeavesTheLanguageFoldersIsRefused) {
    // The first two names lead to the "Secret" folder that SetUp() puts beside the language
    // folders. The others are the parent folder, an empty name, a path with a backslash and an
    // absolute path.
    for (const std::string language : {"../Secret", "German/../../Secret", "..", "", "German\\..", "/tmp"}) {
        SCOPED_TRACE(language);
        restart();
        // The same trap on the user's side, but with "Info": a wrong "Error" below would point to
        // the game data, a wrong "Info" to the user's copy.
        writeTable(userLanguages().parent_path() / "Secret" / "Messages.xml", {{"Info", "Secret"}});
        choose(language);
        tarsune::client::core::Data loader(*core, *world);
        loader.load(tarsune::core::Data::DIRECTORY);

        EXPECT_EQ(text("Messages/Error"), "Error");
        EXPECT_EQ(text("Messages/Info"), "Information");
        const std::vector<std::string> lines = logLines();
        // Seventeen lines: the warning, the language line and the fifteen of the world step. An
        // assertion, because the first two are indexed next.
        ASSERT_THAT(lines, SizeIs(withWorldLines({}).size() + 2));
        EXPECT_THAT(lines[0], HasSubstr("Warning: WrittenLanguage \"" + language +
                                        "\" is not a language name. Using \"English\"."));
        EXPECT_EQ(lines[1], "Loading language ...");
    }
}

// A language file nested too deep for the parser or too large is refused with
// an error naming it before it is parsed; the texts read before it stay.
TEST_F(ClientDataTest, HostileLanguageFileIsRefusedAndEarlierTextsStay) {
    // A valid entry stands before 200000 elements that are opened and never closed, so a reader
    // that kept what it had parsed so far would give itself away with "tief".
    const auto deep = [](const fs::path& path) {
        std::string text = "<language><entry name=\"Error\" value=\"tief\"/>";
        for (int i = 0; i < 200000; ++i) {
            text += "<a>";
        }
        testsupport::writeFile(path, text);
    };
    const auto huge = [](const fs::path& path) {
        testsupport::writeFile(path, "<language><entry name=\"Error\" value=\"riesig\"/></language>");
        // One byte above the limit is enough to be refused. The file is extended without writing
        // its 64 MiB, which keeps the test quick.
        fs::resize_file(path, orvek::core::XMLReader::MAX_SIZE + 1);  // sparse
    };
    const struct {
        const char* label;
        // A plain function pointer; the plus sign in the table turns each lambda into one, which
        // works because neither captures anything.
        void (*make)(const fs::path&);
        const char* message;
    } cases[] = {
        {"deep", +deep, ": elements are nested deeper than 256 levels."},
        {"huge", +huge, ": the document is larger than 67108864 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        // This copy is read before the refused file, so its text is the one that must survive the
        // error.
        writeTable(userLanguages() / "German" / "Messages.xml", {{"Info", "Eigener Hinweis"}});
        // The table from SetUp() makes room for the bad file, which takes the same path and is
        // therefore the one the error has to name.
        fs::remove(languages() / "German" / "Messages.xml");
        const fs::path file = languages() / "German" / "Messages.xml";
        c.make(file);
        choose("German");
        tarsune::client::core::Data loader(*core, *world);
        try {
            loader.load(tarsune::core::Data::DIRECTORY);
            ADD_FAILURE() << "no exception";
        } catch (const orvek::core::Exception& e) {
            EXPECT_THAT(e.what(), HasSubstr("../Data/Core/Languages/German/Messages.xml" + std::string(c.message)));
        }
        EXPECT_EQ(text("Messages/Info"), "Eigener Hinweis");
        // Neither the refused file nor English has supplied this text: the exception ended the
        // load before the fallback was reached.
        EXPECT_EQ(text("Messages/Error"), "(missing)");
    }
}

// A damaged user's copy of a language file is left out whole, with a
// warning naming it, whether it does not parse or holds an entry without
// its value: the game's own file of its name gives every entry, the other
// user files stay in force, and loading goes on.
TEST_F(ClientDataTest, ADamagedUserLanguageFileGivesWayToTheGamesOwn) {
    // In both cases a complete "Error" entry comes before the damage. It must not be used either,
    // since a copy counts as a whole or not at all.
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<language>\n  <entry name=\"Error\" value=\"Mine\"/>\n  <entry na"},
        {"an entry without its value",
         "<language><entry name=\"Error\" value=\"Mine\"/><entry name=\"Info\"/></language>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        choose("English");
        // "Note" differs from the text SetUp() wrote, so the check below shows that the value
        // comes from this table.
        writeTable(languages() / "English" / "Messages.xml", {{"Error", "Error"}, {"Info", "Note"}});
        const fs::path copy = userLanguages() / "English" / "Messages.xml";
        testsupport::writeFile(copy, c.bytes);
        // A healthy file beside the damaged one, with no counterpart in the game's data; it must
        // still be loaded.
        writeTable(userLanguages() / "English" / "Other.xml", {{"Info", "Mine too"}});
        tarsune::client::core::Data loader(*core, *world);
        EXPECT_NO_THROW(loader.load(tarsune::core::Data::DIRECTORY));
        EXPECT_EQ(text("Messages/Error"), "Error");
        EXPECT_EQ(text("Messages/Info"), "Note");
        EXPECT_EQ(text("Other/Info"), "Mine too");
        const std::vector<std::string> lines = logLines();
        // Looks for the start of the warning anywhere in the log, up to the opening bracket; the
        // reason that follows differs from case to case and is not checked.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("Warning: The user's copy \"" + copy.string() + "\" cannot be loaded (") !=
                   std::string::npos;
        }));
        EXPECT_EQ(testsupport::readFile(copy), c.bytes) << "the copy stays as the user left it";
    }
}

TEST_F(ClientDataTest, MissingWrittenLanguageSettingThrows) {
    // No language is chosen here and SetUp() sets none, so the load stops at the missing setting
    // instead of quietly using English.
    tarsune::client::core::Data loader(*core, *world);
    EXPECT_EQ(testsupport::thrownMessage([&] { loader.load(tarsune::core::Data::DIRECTORY); }), "\"WrittenLanguage\" does not exist.");
}

// The outermost layer runs the layers below on the loading thread, marks
// loading complete and logs its timer last.
TEST_F(ClientDataTest, GUILayerLoadsOnTheThreadAndCompletes) {
    choose("German");
    // Declared before the loader that is built on its audio and cinematics, and so destroyed after
    // it.
    Modules modules;
    tarsune::client::gui::Data loader(*modules.audio, *modules.cinematics, *video, *core, *world);
    EXPECT_FALSE(loader.isLoadingComplete());
    loader.loadThreaded(tarsune::core::Data::DIRECTORY);
    // The load runs on another thread, so completion is waited for. An assertion, because the
    // checks below make sense only for a finished load.
    ASSERT_TRUE(testsupport::waitUntil([&] { return loader.isLoadingComplete(); })) << "loading never completed";
    // The texts and the log are read only from here on, after the thread has reported completion
    // and loading has been stopped.
    loader.stopLoading();

    EXPECT_EQ(loader.getLoadingManager(), nullptr);
    EXPECT_EQ(text("Messages/Info"), "Hinweis");
    EXPECT_EQ(text("Messages/Unknown"), "Unknown");
    std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    // The duration changes from run to run, so this line is matched by a pattern and then taken
    // off; the rest can be compared exactly.
    EXPECT_THAT(lines.back(), MatchesRegex("Loading: [0-9]+ ms"));
    lines.pop_back();
    std::vector<std::string> expected = withWorldLines({"Loading language ..."});
    // The music line is expected twice in a row. No "user" lines appear, because this test makes
    // no user folders.
    for (const char* line : {"Loading shaders ...", "Loading meshes ...", "Loading materials ...", "Loading textures ...",
                             "Loading animations ...", "Loading sounds ...", "Loading cinematics audio ...", "Loading music ...",
                             "Loading music ...", "Loading cinematics video ..."}) {
        expected.push_back(line);
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(ClientDataTest, SceneLayerRunsTheLanguageSteps) {
    choose("German");
    Modules modules;
    tarsune::client::scene::Data loader(*modules.audio, *modules.cinematics, *video, *core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);
    EXPECT_EQ(text("Messages/Error"), "Fehler");
    // Like the core layer, the scene layer leaves the flag unset when used by itself; the GUI
    // layer is the one that ends with loading marked complete.
    EXPECT_FALSE(loader.isLoadingComplete());
}

// The scene layer's resource steps: shaders and textures, the user's copy of
// each folder first, published as the loading screen's progress.
TEST_F(ClientDataTest, SceneLayerLoadsShadersAndTexturesUserCopyFirst) {
    // Used for two game shaders, one of them in a subfolder; "Plain" also gets a user's copy with
    // different text, so its source tells which of the two was taken.
    const std::string shader = "<shader><vertex>void main() {}</vertex><fragment>void main() {}</fragment></shader>";
    testsupport::writeFile(gameData() / "Video" / "Shaders" / "Plain.xml", shader);
    testsupport::writeFile(gameData() / "Video" / "Shaders" / "GUI" / "Button.xml", shader);
    testsupport::writeFile(userData() / "Video" / "Shaders" / "Plain.xml",
                           "<shader><vertex>mine</vertex><fragment>mine</fragment></shader>");
    // Four by four pixels of three bytes each, 48 bytes in all, which fits the depth of 24 bits
    // passed to the writer.
    const std::vector<unsigned char> pixels(4 * 4 * 3, 50);
    fs::create_directories(gameData() / "Video" / "Textures" / "Units");
    ASSERT_TRUE(orvek::video::PNG::write((gameData() / "Video" / "Textures" / "Units" / "Tank.png").string(), pixels,
                                         orvek::core::Vector(4.0f, 4.0f), 24));

    choose("English");
    Modules modules;
    tarsune::client::scene::Data loader(*modules.audio, *modules.cinematics, *video, *core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);

    // "mine" is no shader code; it is only read back as text, which shows that the user's copy
    // won.
    EXPECT_EQ(video->getShaderManager()->get("Plain").getVertexSource(), "mine");
    // The subfolder is part of a shader's name, unlike the keys of language tables, where the
    // folder is left out.
    EXPECT_NE(video->getShaderManager()->contains("GUI/Button"), nullptr);
    EXPECT_EQ(video->getTextureManager()->get("Units/Tank").getDimension().getX(), 4.0f);
    const std::vector<std::string> lines = logLines();
    std::vector<std::string> expected = withWorldLines({"Loading language ..."});
    for (const char* line : {"Loading user shaders ...", "Loading shaders ...", "Loading meshes ...",
                             "Loading materials ...", "Loading textures ...", "Loading animations ..."}) {
        expected.push_back(line);
    }
    // The log may go on after the animations line, so only its beginning is compared. The size is
    // asserted first, since the range below would otherwise run past the end.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

// The game's own data set: every language table is a well-formed "language"
// document of named entries, and a language other than English has no key
// that English lacks, so English can stand in for every text.
TEST_F(ClientDataTest, DataSetLanguagesShareTheEnglishKeys) {
    const fs::path languages = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Core" / "Languages";
    // For each language folder, the keys of all its tables in the form the loader uses, such as
    // "Messages/Error".
    std::map<std::string, std::set<std::string>> keys;
    for (const fs::directory_entry& language : fs::directory_iterator(languages)) {
        ASSERT_TRUE(language.is_directory()) << language.path();
        std::set<std::string>& names = keys[language.path().filename().string()];
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(language.path())) {
            if (!file.is_regular_file() || file.path().extension() != ".xml") {
                continue;
            }
            SCOPED_TRACE(file.path().string());
            boost::property_tree::ptree tree;
            ASSERT_NO_THROW(orvek::core::XMLReader::readFile(file.path().string(), tree));
            ASSERT_EQ(tree.size(), 1u);
            ASSERT_EQ(tree.begin()->first, "language");
            for (const auto& [tag, entry] : tree.begin()->second) {
                // The property tree keeps XML comments as nodes of this name beside the entries,
                // so they are skipped before the tag is checked.
                if (tag == "<xmlcomment>") {
                    continue;
                }
                ASSERT_EQ(tag, "entry");
                const std::string name = entry.get<std::string>("<xmlattr>.name", "");
                ASSERT_FALSE(name.empty());
                ASSERT_FALSE(entry.get<std::string>("<xmlattr>.value", "").empty()) << name;
                // The insertion fails for a key that is already there. As the folder is not part
                // of the key, two tables of one file name in different folders would collide if
                // they shared an entry name.
                EXPECT_TRUE(names.insert(file.path().stem().string() + "/" + name).second) << name;
            }
        }
    }
    // Both languages must be present, and German must have keys; otherwise the comparison below
    // would pass with nothing to compare.
    ASSERT_EQ(keys.count("English"), 1u);
    ASSERT_EQ(keys.count("German"), 1u);
    EXPECT_FALSE(keys["German"].empty());
    // English is compared with itself too, which always holds, so any failure names another
    // language.
    for (const auto& [language, names] : keys) {
        for (const std::string& name : names) {
            EXPECT_EQ(keys["English"].count(name), 1u) << language << " has " << name << " but English does not";
        }
    }
}

// The game's own tips and settings name the units by the names the units
// carry in the same language, and the orders by their own names: a tip about
// founding cities names the settlers and the order to found one, the one
// about improving the land and the automation settings name the terraformer.
TEST_F(ClientDataTest, DataSetTipsAndSettingsNameUnitsAsTheUnitsAreNamed) {
    const fs::path languages = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Core" / "Languages";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of UTF-8 umlauts can be where char is signed. Both sides of a comparison go
    // through this function, so they are changed alike.
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (const char* name : {"English", "German"}) {
        SCOPED_TRACE(name);
        // A manager of its own for each language, filled from one folder, so no English text can
        // stand in for a German one.
        orvek::core::LanguageManager language("language");
        language.setFromDirectory((languages / name).string() + "/");
        const std::string settlers = language.get("Units/Settler");
        const std::string terraformer = language.get("Units/Former");
        // The name of this tip must equal the unit's name exactly, while its description only has
        // to contain it, along with the name of the order.
        EXPECT_EQ(language.get("Tips/0Name"), settlers);
        EXPECT_NE(language.get("Tips/0Description").find(settlers), std::string::npos)
            << language.get("Tips/0Description");
        EXPECT_NE(language.get("Tips/0Description").find(language.get("Orders/BuildCity")), std::string::npos)
            << language.get("Tips/0Description");
        // Compared in lower case, because the unit's name may be written differently inside a
        // longer title or sentence.
        EXPECT_NE(lower(language.get("Tips/7Name")).find(lower(terraformer)), std::string::npos)
            << language.get("Tips/7Name");
        EXPECT_NE(lower(language.get("Tips/7Description")).find(lower(terraformer)), std::string::npos)
            << language.get("Tips/7Description");
        for (const char* setting : {"BuildFarms", "BuildMines", "BuildRoads", "GrowForests", "ClearForests",
                                    "GrowFungus", "ClearFungus", "ClearPollution"}) {
            const std::string text = language.get(std::string("Settings/Formers") + setting);
            // With a start position of 0, rfind can only match at the very beginning, so the
            // setting's text has to open with the unit's name, in the same case.
            EXPECT_EQ(text.rfind(terraformer, 0), 0u) << text;
        }
    }
}

// The data set's German falls back to English for the texts it lacks: the
// shipped German has them all, so its copy here loses one file.
TEST_F(ClientDataTest, DataSetGermanFallsBackToEnglish) {
    // The small tables from SetUp() are removed first, so that none of them mixes with the copied
    // data set. The copy also leaves the project's own files untouched when one is deleted next.
    fs::remove_all(gameData());
    fs::copy(fs::path(TARSUNE_SOURCE_DIR) / "Data", gameData(), fs::copy_options::recursive);
    // The removal has to succeed: if the file were not there under this name, the test would no
    // longer show a fallback.
    ASSERT_TRUE(fs::remove(fs::path(gameData()) / "Core/Languages/German/Tips.xml"));
    choose("German");
    tarsune::client::core::Data loader(*core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);
    EXPECT_EQ(text("Messages/Error"), "Fehler");
    EXPECT_EQ(text("Messages/NetworkError"), "Netzwerkfehler");
    EXPECT_EQ(text("Cities/Tideborn0"), "Niedrigwasser");
    // The English name, since the German table of tips was taken away; the three texts before it
    // come from German tables that are still in place.
    EXPECT_EQ(text("Tips/0Name"), "Settlers");
}

} // namespace
