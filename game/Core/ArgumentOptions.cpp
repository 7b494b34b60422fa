/*
 * Registers six command-line options on the argument table passed to the constructor. All the work
 * happens in that one call, so a program has to construct this object before it relies on the
 * table knowing these options.
 */
#include "game/Core/ArgumentOptions.h"

#include "engine/Core/ArgumentManager.h"

namespace tarsune::core {

ArgumentOptions::ArgumentOptions(orvek::core::ArgumentManager& argumentManager) {
    argumentManager.addOption("config-file", "CONFIG_FILE",
                              "Use custom settings configuration file (relative path from Config/ in user's "
                              "application data directory).",
                              false);
    argumentManager.addOption("debug", "", "Write debug lines to the log.", false);
    argumentManager.addOption("help", "", "Display help and exit.", false);
    // Relative to Logs/, whereas config-file is resolved from Config/ in the user's application
    // data directory.
    argumentManager.addOption("log-file", "LOG_FILE", "Write to custom log file (relative path from Logs/).", false);
    argumentManager.addOption("no-update", "", "Do not check for updates.", false);
    argumentManager.addOption("version", "", "Display version information and exit.", false);
}

} // namespace tarsune::core
