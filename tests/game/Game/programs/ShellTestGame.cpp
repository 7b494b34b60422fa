// A small application on the shared start-up, run by the Game tests as a
// child process. It declares the shared options and settings and runs the
// updater step like the client does. The environment variable
// SHELL_TEST_ACTION picks what happens after the shared start-up:
//   (unset)  log the arguments (and a debug line) and a few settings, then
//            quit normally;
//   "throw"  throw an exception that nobody catches;
//   "write"  write the settings file, then quit normally.
// Before that action, with SHELL_TEST_HOLD set, it logs "Holding.", waits
// until standard input ends and logs "Released."; SHELL_TEST_SET, of the
// form NAME=VALUE, sets that setting before the action.

#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Network/HTTPRequest.h"
#include "game/Core/ArgumentOptions.h"
#include "game/Core/Config.h"
#include "game/Core/DefaultConfig.h"
#include "game/Core/Logs.h"
#include "game/Game/Game.h"

namespace {

class ShellTestGame : public tarsune::game::Game {
public:
    ShellTestGame() : Game("ShellTestGame", tarsune::core::Config::CLIENT) {
        logFile = tarsune::core::Logs::getClienFile();
    }

    void init() override {
        Game::init();
        initUpdater(false);

        using orvek::core::logger;
        std::string arguments;
        for (const std::string& argument : getCore()->getArgumentManager()->getRawArguments()) {
            arguments += " " + argument;
        }
        logger.logInfo("Arguments:" + arguments);
        ORVEK_DEBUG("Debug line of the shell game.");
        const orvek::core::ConfigManager& config = *getCore()->getConfigManager();
        logger.logInfo("Settings file: " + configFile);
        logger.logInfo("GameName: " + config.get("GameName"));
        logger.logInfo("User agent: " + orvek::network::HTTPRequest::getUserAgent());

        if (std::getenv("SHELL_TEST_HOLD") != nullptr) {
            logger.logInfo("Holding.");
            std::cin.ignore(std::numeric_limits<std::streamsize>::max());
            logger.logInfo("Released.");
        }
        if (const char* setting = std::getenv("SHELL_TEST_SET"); setting != nullptr) {
            const std::string text = setting;
            const std::string::size_type equals = text.find('=');
            getCore()->getConfigManager()->set(text.substr(0, equals), text.substr(equals + 1));
        }
        const char* action = std::getenv("SHELL_TEST_ACTION");
        if (action != nullptr && std::string(action) == "throw") {
            ORVEK_THROW("Test failure.");
        }
        if (action != nullptr && std::string(action) == "write") {
            getCore()->getConfigManager()->writeToFile();
        }
    }

    void initArgumentOptions(orvek::core::ArgumentManager& argumentManager) override {
        tarsune::core::ArgumentOptions options(argumentManager);
    }

    void initConfigDefaults(orvek::core::ConfigManager& configManager) override {
        tarsune::core::DefaultConfig table(configManager);
        table.setDefaults();
    }

    void initConfigValidation(orvek::core::ConfigManager& configManager) override {
        tarsune::core::DefaultConfig table(configManager);
        table.setValidation();
    }
};

} // namespace

int main(int argc, char** argv) {
    ShellTestGame game;
    return game.main(argc, argv);
}
