#pragma once

#include <string>

#include "engine/Core/Validator.h"

namespace orvek::core {
class ArgumentManager;
class ConfigManager;
class Core;
} // namespace orvek::core

namespace tarsune::game {

// The base application object: fixes the order of a run (crash handlers, the
// main thread's random generator, the engine core, init, quit) and carries the
// start-up shared by the game's programs: folders, command line, log files,
// banner, settings, the web user agent and the updater step. A derived
// application supplies the options, the settings tables and its own steps.
class Game {
public:
    // `name` is the executable name; `configFile` the settings file relative
    // to the per-user data directory, or empty for none.
    Game(const std::string& name, const std::string& configFile);
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs the program; returns 0 once init and quit have returned. Catches
    // nothing: an escaping exception takes the crash path (exit status 3).
    // When the constructor found no usable per-user data folder (no absolute
    // HOME or XDG_DATA_HOME, one that is not a folder, or one that cannot be
    // created), it logs that as an error and returns 3 before anything runs.
    int main(int argc, char** argv);

    orvek::core::Core* getCore() const { return core; }

    // Creates the per-user folders; the first failure is a warning and ends
    // the attempt.
    void createDirectories();
    // Hands over to the updater unless "no-update" is given or the executable
    // is not in the working directory; when the updater starts, the process
    // exits with status 0.
    void initUpdater(bool terminal);

    virtual void init();
    virtual void initArgumentOptions(orvek::core::ArgumentManager& argumentManager) = 0;
    virtual void initConfig();
    virtual void initConfigDefaults(orvek::core::ConfigManager& configManager) = 0;
    virtual void initConfigValidation(orvek::core::ConfigManager& configManager) = 0;
    virtual void quit();
    // The last link of the crash path: error log, crash message, exit status 3.
    virtual void terminate();

protected:
    std::string configFile;
    std::string logFile;
    orvek::core::Core* core;
    orvek::core::Validator validator;

private:
    // A settings file that does not read whole: its entries are dropped, the
    // file is renamed beside itself (".damaged", then ".damaged.2", ...) so
    // that the next write is a whole new file, and the run goes on.
    void setAsideDamagedSettings(orvek::core::ConfigManager& config, const std::string& reason);

    // Why the per-user data folder is unusable; empty when it is usable.
    std::string userDataError;
};

} // namespace tarsune::game
