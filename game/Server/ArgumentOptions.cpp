/*
 * Defines the names of the server's options and, in the constructor, declares each of them with
 * its help text on the given ArgumentManager. Nothing is read or acted on here: code that asks for
 * an option uses the same constants, so a name is spelled in one place.
 */
#include "game/Server/ArgumentOptions.h"

#include "engine/Core/ArgumentManager.h"
#include "game/Core/LocalServer.h"

namespace tarsune::server {

const char* const ArgumentOptions::ADDRESS = "address";
// Taken from LocalServer instead of being written again, so that the two cannot drift apart.
const char* const ArgumentOptions::CLIENT = tarsune::core::LocalServer::CLIENT_OPTION;
const char* const ArgumentOptions::DEBUG = "debug";
const char* const ArgumentOptions::DEVELOPMENT = "development";
const char* const ArgumentOptions::HELP = "help";
const char* const ArgumentOptions::NO_DEDICATED = "no-dedicated";
const char* const ArgumentOptions::NO_PUBLISH = "no-publish";
const char* const ArgumentOptions::NO_UPDATE = "no-update";
const char* const ArgumentOptions::PORT = "port";

const char* const ArgumentOptions::MASTER_SERVER = "master-server";

ArgumentOptions::ArgumentOptions(orvek::core::ArgumentManager& argumentManager) {
    // The second text names the value that goes with an option; it is empty for the plain switches
    // such as "debug" and "help".
    argumentManager.addOption(ADDRESS, "ADDRESS", "Accept players on this address only (default: every address).");
    argumentManager.addOption(CLIENT, "PID", "Take only the connections of this client process.");
    argumentManager.addOption(DEBUG, "", "Write debug lines to the log.");
    argumentManager.addOption(DEVELOPMENT, "", "Let the admin use the debug commands in the chat.");
    argumentManager.addOption(HELP, "", "List these options and quit.");
    argumentManager.addOption(NO_DEDICATED, "", "Run as the game server of a hosting client.");
    argumentManager.addOption(NO_PUBLISH, "", "Do not list the game on the master server.");
    argumentManager.addOption(NO_UPDATE, "", "Do not check for updates.");
    argumentManager.addOption(PORT, "PORT", "Accept players on this TCP port (0: any free port).");

    argumentManager.addOption(MASTER_SERVER, "HOST:PORT", "Publish the game to this master server.");
}

} // namespace tarsune::server
