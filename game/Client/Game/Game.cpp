#include "game/Client/Game/Game.h"

#include <chrono>
#include <thread>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Network/Network.h"
#include "game/Client/Core/ArgumentOptions.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/Core/ServerManager.h"
#include "game/Client/GUI/Data.h"
#include "game/Core/Config.h"
#include "game/Core/Logs.h"
#include "game/Core/ProcessControl.h"

namespace tarsune::client::game {

namespace {

// How often the main thread looks whether loading is complete.
constexpr std::chrono::milliseconds LOADING_POLL_INTERVAL(10);

} // namespace

Game::Game()
    : tarsune::game::Game("Tarsune", tarsune::core::Config::CLIENT),
      audio(nullptr),
      cinematics(nullptr),
      data(nullptr),
      network(nullptr),
      processControl(nullptr),
      serverManager(nullptr) {
    logFile = tarsune::core::Logs::getClienFile();
}

Game::~Game() = default;

void Game::init() {
    tarsune::game::Game::init();
    initUpdater(false);
    initProcessControl();
    initNetwork();
    initAudio();
    initCinematics();
    initGUI();
}

void Game::initArgumentOptions(orvek::core::ArgumentManager& argumentManager) {
    tarsune::client::core::ArgumentOptions options(argumentManager);
}

void Game::initConfigDefaults(orvek::core::ConfigManager& configManager) {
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
    if (!processControl->addClient(orvek::core::Process::getSelfID())) {
        ORVEK_THROW("Maximum number of clients running.");
    }
    serverManager = new tarsune::client::core::ServerManager(*core, *processControl);
}

void Game::initNetwork() {
    orvek::core::logger.logInfo("Initializing network ...");
    network = new orvek::network::Network();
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

void Game::initGUI() {
    orvek::core::logger.logInfo("Initializing GUI ...");
    data = new tarsune::client::gui::Data(*audio, *cinematics, *core);
    data->loadThreaded(tarsune::core::Data::DIRECTORY);
    // The main loop stands here; until the GUI shows the splash screen the
    // main thread only waits for the loading thread to finish.
    while (!data->isLoadingComplete()) {
        std::this_thread::sleep_for(LOADING_POLL_INTERVAL);
    }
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
    delete cinematics;
    cinematics = nullptr;
    delete audio;
    audio = nullptr;
    delete network;
    network = nullptr;
    tarsune::game::Game::quit();
}

void Game::terminate() {
    if (processControl != nullptr) {
        processControl->removeClient(orvek::core::Process::getSelfID());
    }
    tarsune::game::Game::terminate();
}

} // namespace tarsune::client::game
