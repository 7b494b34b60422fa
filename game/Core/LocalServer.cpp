/*
 * Finds out from the command line and start times of processes whether a local server has outlived
 * the client it was started for. Zero stands for "none" or "unknown" throughout.
 */
#include "game/Core/LocalServer.h"

#include <vector>

#include "engine/Core/Process.h"

namespace tarsune::core {

int LocalServer::parseProcessID(const std::string& text) {
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) {
        return 0;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

int LocalServer::getClientOf(int serverID) {
    const std::string option = std::string("--") + CLIENT_OPTION + "=";
    const std::vector<std::string> arguments = orvek::core::Process::getArguments(serverID);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].rfind(option, 0) == 0) {
            return parseProcessID(arguments[i].substr(option.size()));
        }
    }
    return 0;
}

bool LocalServer::isClientRunning(int clientID, int serverID) {
    const unsigned long long client = orvek::core::Process::getStartTime(clientID);
    const unsigned long long server = orvek::core::Process::getStartTime(serverID);
    return client != 0 && server != 0 && client <= server;
}

bool LocalServer::isAbandoned(int serverID) {
    const int client = getClientOf(serverID);
    // A server without a start time is not called abandoned; isClientRunning is false for it too,
    // so it is tested separately.
    return client != 0 && orvek::core::Process::getStartTime(serverID) != 0 && !isClientRunning(client, serverID);
}

} // namespace tarsune::core
