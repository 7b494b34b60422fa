#pragma once

#include <string>

namespace tarsune::core {

// What a client of this machine and the game server it starts know of each
// other. A server started for the client's own single-player game has
// "--client=PID" on its command line, naming that client; it takes no other
// process's connection, so once its client is gone no player can be seated
// in it, and nobody can join it any more.
class LocalServer {
public:
    LocalServer() = delete;

    // The exit code of a server that could not listen on its address and
    // port (another program holds the port); any other failure ends it with 1.
    static constexpr int CANNOT_LISTEN_EXIT_CODE = 2;

    // The server's option that names its client process.
    static constexpr const char* CLIENT_OPTION = "client";

    // A process ID as the command line gives it: decimal, 1 or more. 0 for
    // any other text.
    static int parseProcessID(const std::string& text);
    // The client process that the server's command line names; 0 when it
    // names none or the server cannot be inspected.
    static int getClientOf(int serverID);
    // Whether the client still runs: a process of that ID exists and started
    // no later than the server did (a process that started later got the ID
    // after the client had ended).
    static bool isClientRunning(int clientID, int serverID);
    // Whether the server runs for a client that is gone.
    static bool isAbandoned(int serverID);
};

} // namespace tarsune::core
