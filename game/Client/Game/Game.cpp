#include "game/Client/Game/Game.h"

#include <algorithm>
#include <cstddef>

#include <boost/regex.hpp>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Executable.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/SkinManager.h"
#include "engine/Input/Input.h"
#include "engine/Network/Network.h"
#include "engine/Video/Display.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Core/ArgumentOptions.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/Data.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/Scene/Video.h"
#include "game/Core/Config.h"
#include "game/Core/DefaultConfig.h"
#include "game/Core/Logs.h"
#include "game/Core/ProcessControl.h"
#include "game/Core/ScreenShots.h"
#include "game/World/World.h"

namespace tarsune::client::game {

Game::Game()
    : tarsune::game::Game("Tarsune", tarsune::core::Config::CLIENT),
      audio(nullptr),
      cinematics(nullptr),
      data(nullptr),
      gui(nullptr),
      input(nullptr),
      network(nullptr),
      processControl(nullptr),
      serverManager(nullptr),
      video(nullptr),
      world(nullptr) {
    logFile = tarsune::core::Logs::getClienFile();
}

Game::~Game() = default;

void Game::init() {
    tarsune::game::Game::init();
    initUpdater(false);
    initProcessControl();
    initNetwork();
    initInput();
    initVideo();
    initAudio();
    initCinematics();
    initWorld();
    initGUI();
}

void Game::initArgumentOptions(orvek::core::ArgumentManager& argumentManager) {
    tarsune::client::core::ArgumentOptions options(argumentManager);
}

void Game::initConfigDefaults(orvek::core::ConfigManager& configManager) {
    // The first start on a machine plays the installer's part and creates the
    // registry key, so that the language can be stored there later.
    tarsune::core::DefaultConfig::createRegistryKey();
    tarsune::client::core::DefaultConfig table(configManager);
    table.setDefaults();
}

void Game::initConfigValidation(orvek::core::ConfigManager& configManager) {
    tarsune::client::core::DefaultConfig table(configManager);
    table.setValidation();
}

void Game::initProcessControl() {
    orvek::core::logger.logInfo("Initializing process control ...");
    processControl = new tarsune::core::ProcessControl();
    // Clients that were killed could not take their entries out: counting
    // verifies every slot and clears those whose process no longer runs the
    // client, so that only live clients can keep this one out.
    processControl->getClientCount();
    if (!processControl->addClient(orvek::core::Process::getSelfID())) {
        ORVEK_THROW("Maximum number of clients running.");
    }
    serverManager = new tarsune::client::core::ServerManager(*core, *processControl);
}

void Game::initNetwork() {
    orvek::core::logger.logInfo("Initializing network ...");
    network = new orvek::network::Network();
}

void Game::initInput() {
    orvek::core::logger.logInfo("Initializing input ...");
    input = new orvek::input::Input();
}

void Game::initVideo() {
    orvek::core::logger.logInfo("Initializing video ...");
    // The client's video module: the map scene takes its heightfield stamps.
    video = new tarsune::client::scene::Video(*input);
    orvek::core::ConfigManager& config = *core->getConfigManager();
    using Resolution = orvek::video::Display::Resolution;
    orvek::video::Display& display = *video->getDisplay();
    display.setMinResolution(Resolution(1024.0f, 720.0f));
    display.setCaption(orvek::core::Executable::getName());
    display.setCaptureCursor(config.getBool("GrabInput"));
    display.setVerticalSynchronization(config.getBool("VerticalSynchronization"));

    // A resolution of the settings that the display cannot open gives way,
    // with a warning, to the nearest one it offers: a bad settings file must
    // not end every start.
    for (const auto& [key, fallback] : {std::pair<const char*, const std::string&>{"WindowedResolution",
                                            tarsune::client::core::DefaultConfig::WINDOWED_RESOLUTION},
                                        std::pair<const char*, const std::string&>{"FullScreenResolution",
                                            tarsune::client::core::DefaultConfig::FULL_SCREEN_RESOLUTION}}) {
        const std::string stored = config.get(key);
        const std::string usable = tarsune::client::core::DefaultConfig::chooseResolution(
            stored, fallback, display.getMinResolution(), display.getDesktopResolution(),
            display.getAvailableResolutions());
        if (usable != stored) {
            ORVEK_WARNING("The display offers no resolution " + stored + " (setting " + key + "); " + usable +
                          " is used.");
            config.set(key, usable);
        }
    }
    // The chosen mode opens the window; the resolution it got is stored back,
    // so "0x0" becomes the desktop's.
    const unsigned int mode = config.getUnsignedInt("DisplayMode");
    const char* resolutionKey = mode == orvek::video::Display::WINDOWED ? "WindowedResolution" : "FullScreenResolution";
    if (mode <= orvek::video::Display::BORDERLESS) {
        display.setMode(mode, Resolution(config.get(resolutionKey)));
        config.set(resolutionKey, display.getResolution().toString());
    }
    display.addAvailableResolution(Resolution("1280x720"));
    display.addAvailableResolution(Resolution(config.get("FullScreenResolution")));
    display.addAvailableResolution(Resolution(config.get("WindowedResolution")));
    display.setScreenShotDirectory(tarsune::core::ScreenShots::getDirectory());
    display.setScreenShotBasename(tarsune::core::ScreenShots::CLIENTBASE);

    orvek::video::TextureManager& textures = *video->getTextureManager();
    textures.setMaxAnisotropy(config.getFloat("AnisotropicFiltering"));
    setTextureQuality(textures, config.getUnsignedInt("TextureQuality"));
    setFontStyle(*video->getFontManager(), *video->getStringStyleManager(), config.getUnsignedInt("FontStyle"));
    textures.setWrapping(boost::regex("GUI/.*"), orvek::video::Texture::WRAP_CLAMP_TO_EDGE);
    // A GUI picture is never larger than the largest screen the display
    // offers: a larger one (a user's copy of a button, say) would take
    // gigabytes for nothing a player could see.
    Resolution largest = display.getDesktopResolution();
    for (const Resolution& offered : display.getAvailableResolutions()) {
        largest = Resolution(std::max(largest.getX(), offered.getX()), std::max(largest.getY(), offered.getY()));
    }
    textures.setPixelBound(boost::regex("GUI/.*"), static_cast<std::size_t>(largest.getX()) *
                                                      static_cast<std::size_t>(largest.getY()) * 4u);
}

namespace {

// Loads one of three alternative folders of a resource manager under names
// without the folder, and leaves the other two out; any other choice leaves
// all three out.
template <typename Manager>
void selectFolder(Manager& manager, const char* const (&folders)[3], unsigned int choice) {
    for (unsigned int level = 0; level < 3; ++level) {
        if (level == choice) {
            manager.addRenameRule(folders[level], "");
        } else {
            manager.addToBlacklist(boost::regex(std::string(".*") + folders[level] + ".*"));
        }
    }
}

} // namespace

void Game::setTextureQuality(orvek::video::TextureManager& textures, unsigned int quality) {
    static const char* const FOLDERS[] = {"LowQuality/", "MediumQuality/", "HighQuality/"};
    selectFolder(textures, FOLDERS, quality);
}

void Game::setFontStyle(orvek::video::FontManager& fonts, orvek::video::StringStyleManager& styles,
                        unsigned int style) {
    static const char* const FOLDERS[] = {"SciFi/", "Plain/", "PlainLarge/"};
    selectFolder(fonts, FOLDERS, style);
    selectFolder(styles, FOLDERS, style);
}

void Game::initAudio() {
    orvek::core::logger.logInfo("Initializing audio ...");
    audio = new orvek::audio::Audio();
    orvek::audio::Mixer& mixer = *audio->getMixer();
    mixer.setReferenceDistance(750.0f);
    const orvek::core::ConfigManager& config = *core->getConfigManager();
    static const struct {
        const char* key;
        const char* group;
    } VOLUMES[] = {{"MasterVolume", ""},           {"AmbientVolume", "Ambient"}, {"CutsceneVolume", "Cinematics"},
                   {"EffectsVolume", "Effects"},   {"InterfaceVolume", "Interface"}, {"MusicVolume", "Music"},
                   {"VoiceVolume", "Voice"}};
    for (const auto& volume : VOLUMES) {
        mixer.setVolume(config.getFloat(volume.key), volume.group);
    }
}

void Game::initCinematics() {
    orvek::core::logger.logInfo("Initializing cinematics ...");
    cinematics = new orvek::cinematics::Cinematics();
}

void Game::initWorld() {
    orvek::core::logger.logInfo("Initializing world ...");
    world = new tarsune::world::World(*core->getLanguageManager(), false);
}

void Game::initGUI() {
    orvek::core::logger.logInfo("Initializing GUI ...");
    data = new tarsune::client::gui::Data(*audio, *cinematics, *video, *core, *world);
    const std::string& directory = tarsune::core::Data::DIRECTORY;
    tarsune::core::Data::warnIfMissing(directory);
    tarsune::client::gui::GUI* root = new tarsune::client::gui::GUI(*audio, *core, *input, *cinematics, *network, *video,
                                                                   *world, *serverManager, *data);
    gui = root;
    root->init();
    // The splash screen shows the progress and has the other screens
    // created once the loading thread is done.
    data->loadThreaded(directory);
    gui->run();
}

void Game::quit() {
    // The loading thread ends first, so that a failure on it can never meet
    // a process table that is being deleted.
    if (data != nullptr) {
        data->stopLoading();
    }
    delete serverManager;
    serverManager = nullptr;
    if (processControl != nullptr) {
        processControl->removeClient(orvek::core::Process::getSelfID());
        delete processControl;
        processControl = nullptr;
    }
    delete data;
    data = nullptr;
    delete gui;
    gui = nullptr;
    delete world;
    world = nullptr;
    delete network;
    network = nullptr;
    delete cinematics;
    cinematics = nullptr;
    delete audio;
    audio = nullptr;
    delete video;
    video = nullptr;
    delete input;
    input = nullptr;
    tarsune::game::Game::quit();
}

void Game::terminate() {
    if (processControl != nullptr) {
        processControl->removeClient(orvek::core::Process::getSelfID());
    }
    tarsune::game::Game::terminate();
}

} // namespace tarsune::client::game
