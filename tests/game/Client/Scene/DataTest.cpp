/*
 * Lays out a small game folder and user folder, starts the engine parts on them, runs the scene
 * loader once and checks where the files ended up. The fixture writes the files first, then opens
 * the log, then builds Core, the world and the audio, cinematics, input and video parts that the
 * loader is given. The test asks the managers for names and finally compares the log with the
 * expected order of loading steps. Teardown releases the parts in reverse, because later ones were
 * built with references into earlier ones.
 */
#include "game/Client/Scene/Data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Logger.h"
#include "engine/Input/Input.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Video.h"
#include "game/World/World.h"
#include "tests/game/Core/DataFolderTesting.h"
#include "tests/support/GeneratorSettings.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The scene layer's audio and cinematics steps over a data set of their own,
// on OpenAL Soft's null output.
class SceneDataTest : public tarsune::testing::DataFolderTest {
protected:
    void SetUp() override {
        clearData();
        const fs::path source = fs::path(TARSUNE_SOURCE_DIR) / "Data";
        const fs::path chat = source / "Audio" / "Sounds" / "Interface" / "Chat.ogg";
        copy(chat, gameData() / "Audio" / "Sounds" / "Interface" / "Chat.ogg");
        copy(chat, gameData() / "Audio" / "Sounds" / "Units" / "Move.ogg");
        // The same Ogg bytes under a .txt name: the content would decode, so only the extension
        // can keep this file out of the sounds.
        copy(chat, gameData() / "Audio" / "Sounds" / "Interface" / "Notes.txt");
        copy(source / "Audio" / "Sounds" / "Languages" / "English" / "Welcome.ogg",
             gameData() / "Audio" / "Sounds" / "Languages" / "English" / "Welcome.ogg");
        copy(source / "Audio" / "Music" / "Theme.ogg", gameData() / "Audio" / "Music" / "Theme.ogg");
        // The clip and its sound track share the stem FrameCounter, so the same name must later be
        // found both in the clip manager and in the music manager.
        copy(source / "Cinematics" / "Clips" / "FrameCounter.mkv",
             gameData() / "Cinematics" / "Clips" / "FrameCounter.mkv");
        copy(source / "Cinematics" / "Clips" / "FrameCounter.ogg",
             gameData() / "Cinematics" / "Clips" / "FrameCounter.ogg");
        // A material of the game's and one the user's copy replaces.
        std::ofstream(ensure(gameData() / "Video" / "Materials" / "Plain.xml")) << "<material/>\n";
        // The game's Tank has one bind command and the user's has two, so the number of commands
        // tells which of the two files was loaded.
        std::ofstream(ensure(gameData() / "Video" / "Materials" / "Units" / "Tank.xml"))
            << "<material><bind><depthTest enabled=\"true\"/></bind></material>\n";
        std::ofstream(ensure(userData() / "Video" / "Materials" / "Units" / "Tank.xml"))
            << "<material><bind><depthTest enabled=\"false\"/><depthWrite enabled=\"false\"/></bind></material>\n";
        // A user's own sound beside the game's.
        copy(chat, userData() / "Audio" / "Sounds" / "Interface" / "Own.ogg");
        // The world's loading step needs the map dimensions and the generator
        // settings.
        fs::create_directories(gameData() / "World");
        std::ofstream(gameData() / "World" / "WorldParameters.xml")
            << "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"10 8\"/>"
               "<medium dimension=\"12 10\"/><large dimension=\"14 12\"/><huge dimension=\"16 14\"/></size>"
               "</worldParameters>\n";
        std::ofstream(gameData() / "World" / "WorldGenerator.xml") << testsupport::GENERATOR_SETTINGS;
        // Opened before Core is built, so that lines logged during its construction are caught
        // too. The test compares the whole log, so leftover lines from an earlier run would break
        // it; the mode therefore has no append flag.
        orvek::core::logger.setLogFile((root / "scene.log").string(), std::ios_base::out);
        core = std::make_unique<orvek::core::Core>(1, arguments);
        core->getConfigManager()->set("WrittenLanguage", "English");
        world = std::make_unique<tarsune::world::World>(*core->getLanguageManager(), false);

        const char* value = std::getenv("ALSOFT_DRIVERS");
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv. An empty optional means the variable was not set, which differs from set but
        // empty.
        savedDrivers = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Must come after the variable is set: OpenAL Soft reads it when it initialises, and the
        // null driver needs no sound device.
        audio = std::make_unique<orvek::audio::Audio>();
        cinematics = std::make_unique<orvek::cinematics::Cinematics>();
        input = std::make_unique<orvek::input::Input>();
        // Video is given the input object by reference, so input has to exist first and go last.
        video = std::make_unique<orvek::video::Video>(*input);
    }

    void TearDown() override {
        // Video goes before the input it was given, and the world before the Core whose language
        // manager it was given. Audio is gone before the driver variable is restored.
        video.reset();
        input.reset();
        cinematics.reset();
        audio.reset();
        world.reset();
        core.reset();
        if (savedDrivers) {
            ::setenv("ALSOFT_DRIVERS", savedDrivers->c_str(), 1);
        } else {
            ::unsetenv("ALSOFT_DRIVERS");
        }
    }

    // Returns the path it was given so that it can wrap the argument of an ofstream, which does
    // not create missing folders itself.
    static fs::path ensure(const fs::path& file) {
        fs::create_directories(file.parent_path());
        return file;
    }

    static void copy(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        // Without overwrite_existing, copy_file reports an error when the target already exists.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }

    // A writable array, since the argument list holds char pointers and a string literal does not
    // convert to one.
    static char program[];
    static char* arguments[];
    std::unique_ptr<orvek::core::Core> core;
    std::unique_ptr<tarsune::world::World> world;
    std::optional<std::string> savedDrivers;
    std::unique_ptr<orvek::audio::Audio> audio;
    std::unique_ptr<orvek::cinematics::Cinematics> cinematics;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
};

char SceneDataTest::program[] = "Tarsune";
char* SceneDataTest::arguments[] = {SceneDataTest::program, nullptr};

// Spoken sounds are streamed as music, effects decoded as sounds, the clips'
// sound tracks go to the music and the clips to the clip manager.
TEST_F(SceneDataTest, FillsTheAudioAndClipManagers) {
    tarsune::client::scene::Data loader(*audio, *cinematics, *video, *core, *world);
    loader.load(tarsune::core::Data::DIRECTORY);

    orvek::audio::SoundManager& sounds = *audio->getSoundManager();
    orvek::audio::MusicManager& music = *audio->getMusicManager();
    // Names are the path below Sounds without the extension. Interface/Own exists only in the
    // user's folder, so finding it proves that this folder is read as well.
    for (const char* name : {"Interface/Chat", "Interface/Own", "Units/Move"}) {
        EXPECT_NE(sounds.contains(name), nullptr) << name;
        EXPECT_EQ(music.contains(name), nullptr) << name;
    }
    EXPECT_EQ(sounds.contains("Interface/Notes"), nullptr);
    EXPECT_EQ(sounds.contains("Languages/English/Welcome"), nullptr);
    for (const char* name : {"Languages/English/Welcome", "Theme", "FrameCounter"}) {
        EXPECT_NE(music.contains(name), nullptr) << name;
    }
    EXPECT_NE(cinematics->getClipManager()->contains("FrameCounter"), nullptr);
    // Materials are named by their path below the folder; the user's copy wins.
    orvek::video::MaterialManager& materials = *video->getMaterialManager();
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_NE(materials.contains("Plain"), nullptr);
    // An empty material element still has to give a registered material, just one without
    // commands.
    EXPECT_TRUE(materials.contains("Plain")->getBindCommands().empty());
    ASSERT_NE(materials.contains("Units/Tank"), nullptr);
    EXPECT_EQ(materials.contains("Units/Tank")->getBindCommands().size(), 2u);

    const std::vector<std::string> lines = readLogLines(root / "scene.log");
    // The user's copy of the sound folder is read for the music too.
    std::vector<std::string> expected = {"Loading language ..."};
    // The world's steps come between the language and the scene steps.
    for (const char* name : {"advancements", "armors", "buildings", "devices", "factions", "features",
                             "infinite producables", "operations", "technologies", "units", "weapons"}) {
        expected.push_back(std::string("Loading ") + name + " ...");
    }
    expected.push_back("Setting requirements ...");
    expected.push_back("Loading unit specs ...");
    expected.push_back("Loading world parameters ...");
    expected.push_back("Loading world generator ...");
    // The user's materials are expected before the game's, yet the user's Tank is the one kept, so
    // a file read later must not replace a name already present.
    for (const char* line : {"Loading shaders ...", "Loading meshes ...", "Loading user materials ...", "Loading materials ...", "Loading textures ...",
                             "Loading animations ...", "Loading user sounds ...", "Loading sounds ...", "Loading cinematics audio ...",
                             "Loading music ...", "Loading user music ...", "Loading music ...",
                             "Loading cinematics video ..."}) {
        expected.push_back(line);
    }
    // Compares all 29 lines, 1 for the language, 15 for the world and 13 for the scene, so an
    // added, missing or reordered step fails here.
    EXPECT_EQ(lines, expected);
}

} // namespace
