#pragma once

// Shared by the tests of the client's GUI shell: the real client GUI root in
// a hidden 1280 by 720 window, run from the build's Binaries folder so that
// "../Data/" is the game's data set, in a home and a process table of its
// own. Its loader reads only what the shell's widgets show (the English and
// German language tables, the pictures, the chat sound) and can be held
// back to look at the splash screen; the clock is the test's, input comes
// from a script, and screenshots go to one folder under the build folder.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Progressable.h"
#include "engine/Core/Project.h"
#include "engine/Core/Validator.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/Painter.h"
#include "engine/Input/Input.h"
#include "engine/Network/Network.h"
#include "engine/Video/Display.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/Data.h"
#include "game/Client/Game/Game.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/RenderGate.h"
#include "game/Client/GUI/SceneRunner.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Client/Scene/Video.h"
#include "game/Core/Data.h"
#include "game/Core/ProcessControl.h"
#include "game/World/World.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/game/Core/ProcessTableTesting.h"
#include "tests/support/TestFiles.h"

namespace clientguitesting {

namespace fs = std::filesystem;

// Where the tests of the shell save what they draw, for a person to look at.
inline fs::path screenshotFolder() {
    const fs::path folder = fs::path(TARSUNE_BINARIES_DIR) / ".." / "Screenshots" / "ClientGUI";
    fs::create_directories(folder);
    return fs::canonical(folder);
}

// A progress object whose value the test sets.
class SetProgress : public orvek::core::Progressable {
public:
    double getProgress() const override { return value; }
    double value = -1.0;
};

// The client loader cut down to what the shell shows; it waits for release
// before it marks loading complete.
class ShellData : public tarsune::client::gui::Data {
public:
    ShellData(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics,
              tarsune::client::scene::Video& video, orvek::core::Core& core, tarsune::world::World& world,
              bool wholeDataSet, bool menuMedia = false, bool worldDefinitions = false)
        : tarsune::client::gui::Data(audio, cinematics, video, core, world), audio(audio), cinematics(cinematics),
          video(video), core(core), world(world), wholeDataSet(wholeDataSet), menuMedia(menuMedia),
          worldDefinitions(worldDefinitions) {}
    ~ShellData() override {
        released = true;
        stopLoading();
    }

    void loadThreadMain(const std::string& directory) override {
        if (wholeDataSet) {
            // The game's own loader, all of it, but for marking the end.
            tarsune::client::scene::Data::loadThreadMain(directory);
            wait();
            return;
        }
        orvek::core::LanguageManager& language = *core.getLanguageManager();
        language.setFromDirectory(directory + "Core/Languages/" + core.getConfigManager()->get("WrittenLanguage") + "/");
        language.setFromDirectory(directory + "Core/Languages/English/");
        if (worldDefinitions) {
            // The game's content definitions, without which no world the
            // server sends can be read.
            world.setFromDirectory(*this, directory);
        }
        setFromDirectory(*video.getShaderManager(), "shaders", directory + "Video/Shaders/", 1);
        setFromDirectory(*video.getTextureManager(), "textures", directory + "Video/Textures/", 1);
        // The world screen's map scene takes its layers' materials at once.
        setFromDirectory(*video.getMaterialManager(), "materials", directory + "Video/Materials/", 1);
        audio.getSoundManager()->setFromFile("Interface/Chat", directory + "Audio/Sounds/Interface/Chat.ogg");
        if (menuMedia) {
            // What the menu screen plays: its clip and its music.
            cinematics.getClipManager()->setFromFile("MenuScreen", directory + "Cinematics/Clips/MenuScreen.mkv");
            audio.getMusicManager()->setFromFile("Menu", directory + "Audio/Music/Menu.ogg");
        }
        wait();
    }

    void wait() {
        setLoadingManager(nullptr);
        waiting = true;
        while (!released && !isStopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        setLoadingComplete();
    }

    std::atomic<bool> released{false};
    std::atomic<bool> waiting{false};

private:
    orvek::audio::Audio& audio;
    orvek::cinematics::Cinematics& cinematics;
    orvek::video::Video& video;
    orvek::core::Core& core;
    tarsune::world::World& world;
    bool wholeDataSet;
    bool menuMedia;
    bool worldDefinitions;
};

// Draws for real but takes its input only from the script.
class ScriptedPainter : public orvek::gui::Painter {
public:
    ScriptedPainter(orvek::video::Video& video, orvek::input::Input& input, guitesting::ScriptedInput& script)
        : Painter(video), input(input), script(script) {}
    void pollEvents() override { script.deliver(*input.getEventManager()); }

private:
    orvek::input::Input& input;
    guitesting::ScriptedInput& script;
};

// Open while its flag is set.
class FlagGate : public tarsune::client::gui::RenderGate {
public:
    bool isOpen() const override { return open; }
    bool open = true;
};

// The whole client GUI shell over a hidden window.
class Shell {
public:
    // The whole data set is loaded when wholeDataSet is true (the world's
    // definitions, meshes, materials, music and clips too), otherwise only
    // what the shell's widgets show (and, with menuMedia, the menu's clip and
    // music; with worldDefinitions, the world's content definitions, which
    // reading a world from a server takes). Without ownProfile the shell
    // runs in the home and process table the test set already (HOME and the
    // table's suffix variable), as a client started again by the same user.
    explicit Shell(const std::string& writtenLanguage = "English",
                   const std::function<void(const fs::path& userData)>& prepareUserData = {},
                   bool wholeDataSet = false, bool menuMedia = false, bool worldDefinitions = false,
                   bool ownProfile = true) {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        if (ownProfile) {
            tableSuffix = tarsune::testing::useOwnProcessTable("Shell");
            home = std::make_unique<testsupport::TemporaryHome>("ClientGUI");
            homePath = home->string();
        } else {
            const char* suffix = std::getenv(tarsune::core::ProcessControl::NAME_SUFFIX_VARIABLE.c_str());
            tableSuffix = suffix != nullptr ? suffix : "";
            const char* user = std::getenv("HOME");
            homePath = user != nullptr ? user : "";
        }
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
        if (prepareUserData) {
            prepareUserData(fs::path(orvek::core::Project::getUserDataPath()) / "Data");
        }
        savedDirectory = fs::current_path();
        fs::current_path(TARSUNE_BINARIES_DIR);
        core = std::make_unique<orvek::core::Core>(1, arguments);
        core->getConfigManager()->setValidator(&validator);
        tarsune::client::core::DefaultConfig defaults(*core->getConfigManager());
        defaults.setValidation();
        core->getConfigManager()->setFile(homePath + "/Tarsune.xml");
        if (!ownProfile) {
            // The settings an earlier client of the user left, read as the
            // client reads them at its start: before the defaults, which
            // fill in only what the file leaves out.
            core->getConfigManager()->readFromFile();
        }
        defaults.setDefaults();
        core->getConfigManager()->set("WrittenLanguage", writtenLanguage);
        core->getConfigManager()->set("ServerPort", "0");
        processControl = std::make_unique<tarsune::core::ProcessControl>();
        serverManager = std::make_unique<tarsune::client::core::ServerManager>(*core, *processControl);
        network = std::make_unique<orvek::network::Network>();
        network->setMaxRunTime(0);
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<tarsune::client::scene::Video>(*input);
        orvek::video::Display& display = *video->getDisplay();
        display.setMinResolution(orvek::video::Display::Resolution(1.0f, 1.0f));
        display.setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(1280.0f, 720.0f));
        videotesting::keepGraphicsDriverLoaded();
        audio = std::make_unique<orvek::audio::Audio>();
        cinematics = std::make_unique<orvek::cinematics::Cinematics>();
        world = std::make_unique<tarsune::world::World>(*core->getLanguageManager(), false);
        data = std::make_unique<ShellData>(*audio, *cinematics, *video, *core, *world, wholeDataSet, menuMedia,
                                            worldDefinitions);
        gui = std::make_unique<tarsune::client::gui::GUI>(*audio, *core, *input, *cinematics, *network, *video, *world,
                                                          *serverManager, *data);
        gui->setPainter(new ScriptedPainter(*video, *input, script));
        gui->setTickSource([this] { return now; });
        // The game chooses the folder of fonts and text styles before the GUI loads them.
        tarsune::client::game::Game::setFontStyle(*video->getFontManager(), *video->getStringStyleManager(),
                                                  core->getConfigManager()->getUnsignedInt("FontStyle"));
        gui->init();
        data->loadThreaded(tarsune::core::Data::DIRECTORY);
    }

    ~Shell() {
        serverManager->terminate();
        gui.reset();
        data.reset();
        world.reset();
        cinematics.reset();
        audio.reset();
        video.reset();
        input.reset();
        network.reset();
        serverManager.reset();
        processControl.reset();
        core.reset();
        fs::current_path(savedDirectory);
        const std::string name = tarsune::core::ProcessControl::getSharedMemoryName();
        home.reset();
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The shell with the world's content read before the menu is built, so
    // that the faction lists hold the game's factions; false when the data
    // set's loader never came to wait for it.
    bool createWithWorldContent() {
        if (!runUntil([this] { return data->waiting.load(); }, std::chrono::seconds(60), 0)) {
            return false;
        }
        world->setFromDirectory(*data, tarsune::core::Data::DIRECTORY);
        create();
        return true;
    }

    // Lets the loader finish and runs frames until the screens exist and the
    // menu has faded in.
    void create() {
        data->released = true;
        for (int i = 0; i < 20000 && !gui->isCreated(); ++i) {
            frames(1, 16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(gui->isCreated());
        settleAll(70);
    }

    // Runs frames, advancing the clock by step milliseconds before each.
    void frames(unsigned int count, unsigned int step = 16) {
        for (unsigned int i = 0; i < count; ++i) {
            now += step;
            gateMap();
            gui->runFrame();
        }
    }

    // Whether the frames draw the world screen's map, also of a world
    // received later. A case that follows the screens' behaviour and looks at
    // no picture of the map leaves it out: under the software renderer it is
    // most of a frame's time. Screenshots show it all the same.
    void drawMap(bool value) { mapGate.open = value; }

    tarsune::client::scene::WorldScene* worldScene() const {
        tarsune::client::gui::world::WorldScreen* screen = gui->getWorldScreen();
        return screen == nullptr ? nullptr : screen->getScene();
    }

    // Runs frames until none of the components (with what they hold) fades
    // in or out any more, for at most the given number of frames; what pulses
    // is not waited for.
    void settle(std::initializer_list<const orvek::gui::Component*> components, unsigned int most = 30,
                unsigned int step = 16) {
        for (unsigned int i = 0; i < most; ++i) {
            frames(1, step);
            if (!guitesting::anyFading(*gui, components)) {
                return;
            }
        }
    }

    // The same for the whole GUI, in frames of a tenth of a second: the menu's
    // planet is drawn whole each frame, and the fades end after the same time
    // in a sixth of the frames. At most the given number of frames of 16 ms.
    void settleAll(unsigned int most = 70) { settle({gui.get()}, (most * 16 + 99) / 100, 100); }

    // Runs frames of step milliseconds until the condition holds, for up to
    // the given real time; false when it never did.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(60),
                  unsigned int step = 16) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            frames(1, step);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Draws one frame and saves it as <name>.png in the screenshot folder.
    void screenshot(const std::string& name) {
        const bool drawn = mapGate.open;
        mapGate.open = true;
        frames(1, 0);
        mapGate.open = drawn;
        const fs::path path = screenshotFolder() / (name + ".png");
        EXPECT_TRUE(video->getDisplay()->capturePNG(path.string())) << path;
    }

    std::string text(const std::string& key) const { return core->getLanguageManager()->get(key); }

    // Installs the map gate on the world screen's scene runner, of whichever
    // world screen there is now.
    void gateMap() {
        tarsune::client::gui::world::WorldScreen* screen = gui->getWorldScreen();
        if (screen == nullptr || screen->getSceneDelegate() == nullptr) {
            return;
        }
        orvek::core::Component& held = screen->getSceneDelegate()->getComponent();
        auto* runner = dynamic_cast<tarsune::client::gui::SceneRunner*>(&held);
        ASSERT_NE(runner, nullptr) << "the world screen's delegate holds no scene runner";
        runner->setRenderGate(&mapGate);
    }

    char program[8] = "Tarsune";
    char* arguments[2] = {program, nullptr};
    std::string tableSuffix;
    FlagGate mapGate;
    std::unique_ptr<testsupport::TemporaryHome> home;
    // The home the shell runs in, its own or the test's.
    std::string homePath;
    fs::path savedDirectory;
    unsigned int now = 1000;
    guitesting::ScriptedInput script;
    orvek::core::Validator validator;
    std::unique_ptr<orvek::core::Core> core;
    std::unique_ptr<tarsune::core::ProcessControl> processControl;
    std::unique_ptr<tarsune::client::core::ServerManager> serverManager;
    std::unique_ptr<orvek::network::Network> network;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<tarsune::client::scene::Video> video;
    std::unique_ptr<orvek::audio::Audio> audio;
    std::unique_ptr<orvek::cinematics::Cinematics> cinematics;
    std::unique_ptr<tarsune::world::World> world;
    std::unique_ptr<ShellData> data;
    std::unique_ptr<tarsune::client::gui::GUI> gui;
};

} // namespace clientguitesting
