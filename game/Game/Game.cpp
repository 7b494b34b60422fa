#include "game/Game/Game.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <sstream>
#include <vector>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/CPU.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/ExceptionHandler.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"
#include "engine/Core/Process.h"
#include "engine/Core/Project.h"
#include "engine/Core/Rand.h"
#include "engine/Network/HTTPRequest.h"
#include "game/Core/Binaries.h"
#include "game/Core/Config.h"
#include "game/Core/Legal.h"
#include "game/Core/Logs.h"
#include "game/Core/Version.h"
#include "game/World/SavedGames.h"

namespace tarsune::game {

namespace {

// The platform this program is built for, as web requests name it.
const char* const PLATFORM = "Linux-x86_64";

// An outside program that is ended at every start.
const char* const ENDED_PROGRAM = "razezezizo.exe";

std::string stemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The message of an engine exception's text, without its throw site.
std::string messageOf(const std::string& text) {
    const std::string marker = ": Error: ";
    const std::string::size_type position = text.find(marker);
    return position == std::string::npos ? text : text.substr(position + marker.size());
}

} // namespace

Game::Game(const std::string& name, const std::string& configFile) : core(nullptr) {
    orvek::core::Executable::setName(name);
    // The first setter asks for the user's data folder. Without one there is
    // nowhere for settings, logs and saved games, and main reports it before
    // anything else runs; no path is made relative to the working folder.
    try {
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
    } catch (const orvek::core::Exception& exception) {
        userDataError = messageOf(exception.what());
        return;
    }
    if (!configFile.empty()) {
        this->configFile = orvek::core::Project::getUserDataPath() + configFile;
    }
}

Game::~Game() = default;

int Game::main(int argc, char** argv) {
    if (!userDataError.empty()) {
        ORVEK_ERROR("No usable per-user data folder: " + userDataError);
        return orvek::core::ExceptionHandler::EXIT_CODE;
    }
    orvek::core::ExceptionHandler::setHandlers();
    orvek::core::ExceptionHandler::setTerminate([this]() { terminate(); });
    orvek::core::rng.reset(new orvek::core::Rand(0));
    core = new orvek::core::Core(argc, argv);
    init();
    quit();
    if (core != nullptr) {
        delete core;
        core = nullptr;
    }
    return 0;
}

void Game::init() {
    using orvek::core::logger;

    createDirectories();

    orvek::core::ArgumentManager& arguments = *core->getArgumentManager();
    initArgumentOptions(arguments);
    arguments.set();
    // A player's log holds what a person needs; "--debug" adds the debug lines.
    logger.setDebug(arguments.has("debug"));

    if (arguments.has("config-file")) {
        configFile = arguments.get("config-file");
        logFile = tarsune::core::Logs::getDirectory() + stemOf(configFile) + ".log";
    }
    if (arguments.has("log-file")) {
        logFile = tarsune::core::Logs::getDirectory() + arguments.get("log-file");
    }
    if (!logFile.empty()) {
        // A second client of the same user writes a log of its own beside the
        // first one's.
        const std::string taken = logger.setOwnLogFile(logFile);
        if (!taken.empty()) {
            logFile = taken;
            logger.setErrorLogFile(tarsune::core::Logs::getErrorFile(logFile));
        }
    }

    const tarsune::core::Version& version = tarsune::core::Version::VERSION;
    logger.logInfo(orvek::core::Executable::getPath());
    logger.logInfo(orvek::core::Executable::getName() + " " + version.toString() + " (r" + version.getRevision() +
                   ", " + version.getDeploymentBranch() + ", " + version.getBuild() + ")");
    logger.logInfo(tarsune::core::Legal::COPYRIGHT);
    logger.logInfo(tarsune::core::Legal::ALL_RIGHTS_RESERVED);

    if (arguments.has("version")) {
        std::exit(0);
    }
    if (arguments.has("help")) {
        std::stringstream listing;
        arguments.streamOptions(listing);
        std::string line;
        while (std::getline(listing, line)) {
            if (!line.empty()) {
                logger.logInfo(line);
            }
        }
        std::exit(0);
    }

    // A write that a crash cut short left its temporary file beside the
    // settings, a saved game or a user copy; a file another live client is
    // writing stays.
    if (!orvek::core::Project::getUserDataPath().empty()) {
        orvek::core::PendingFile::removeStale(orvek::core::Project::getUserDataPath());
    }

    logger.logInfo("Detected " + orvek::core::toString(orvek::core::CPU::getHardwareConcurrency()) +
                   " hardware threads.");

    initConfig();

    orvek::network::HTTPRequest::setUserAgent(orvek::core::Executable::getName() + " (" + PLATFORM + ")");

    // Only processes of the current user are ended; one that cannot be ended
    // does not stop the start-up.
    try {
        orvek::core::Process::terminate(ENDED_PROGRAM, false);
    } catch (const orvek::core::Exception& exception) {
        ORVEK_WARNING(exception.what());
    }
}

void Game::initConfig() {
    orvek::core::logger.logInfo("Initializing config ...");
    orvek::core::ConfigManager& config = *core->getConfigManager();
    config.setValidator(&validator);
    initConfigValidation(config);
    if (!configFile.empty()) {
        orvek::core::logger.logInfo("Loading config ...");
        config.setFile(configFile);
        try {
            config.readFromFile();
        } catch (const std::exception& error) {
            setAsideDamagedSettings(config, error.what());
        }
    }
    initConfigDefaults(config);
    // The defaults count as what the file holds: a write puts over the file
    // only what this run changes.
    config.takeAsStored();
}

void Game::setAsideDamagedSettings(orvek::core::ConfigManager& config, const std::string& reason) {
    // What the file gave before the damage was found counts for nothing: the
    // run starts from the defaults alone.
    for (const std::string& name : validator.getNames()) {
        config.remove(name, true);
    }
    const std::string path = config.getFile();
    std::string kept = path + ".damaged";
    std::error_code error;
    for (unsigned int copy = 2; std::filesystem::exists(kept, error) && !error; ++copy) {
        kept = path + ".damaged." + orvek::core::toString(copy);
    }
    std::filesystem::rename(path, kept, error);
    if (error) {
        ORVEK_WARNING("The settings file \"" + path + "\" cannot be read (" + messageOf(reason) +
                    ") and cannot be set aside (" + error.message() + "); the defaults apply.");
        return;
    }
    ORVEK_WARNING("The settings file \"" + path + "\" cannot be read (" + messageOf(reason) + "); it is kept as \"" +
                kept + "\" and the defaults apply.");
}

void Game::createDirectories() {
    const std::string userDataPath = orvek::core::Project::getUserDataPath();
    const std::vector<std::string> directories = {
        tarsune::core::Logs::getDirectory(),
        "../Cache/",
        userDataPath + tarsune::core::Config::DIRECTORY,
        tarsune::world::SavedGames::getSinglePlayerDirectory(),
        tarsune::world::SavedGames::getMultiplayerDirectory(),
    };
    try {
        for (const std::string& directory : directories) {
            std::filesystem::create_directories(directory);
        }
    } catch (const std::filesystem::filesystem_error& error) {
        ORVEK_WARNING(error.what());
    }
}

void Game::initUpdater(bool terminal) {
    const orvek::core::ArgumentManager& arguments = *core->getArgumentManager();
    if (arguments.has("no-update")) {
        return;
    }
    if (!orvek::core::Executable::isInWorkingDirectory()) {
        ORVEK_WARNING("Executable not found in working directory \"" + std::filesystem::current_path().string() +
                      "\". Will not run updater.");
        return;
    }
    orvek::core::logger.logInfo("Initializing updater ...");

    std::vector<std::string> command = {
        tarsune::core::Binaries::UPDATER,
        "--read-cache",
        "--start=" + orvek::core::Executable::getFileName(),
    };
    if (terminal) {
        command.push_back("--terminal");
    }
    for (const std::string& argument : arguments.getRawArguments()) {
        command.push_back(argument);
    }
    {
        // The updater is not awaited; destroying the object leaves it running.
        orvek::core::Process updater(command, orvek::core::Process::Context());
    }

    orvek::core::logger.logInfo("Quit.");
    std::exit(0);
}

void Game::quit() {
    orvek::core::logger.logInfo("Quit.");
}

void Game::terminate() {
    orvek::core::ExceptionHandler::terminate();
}

} // namespace tarsune::game
