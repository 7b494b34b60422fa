#pragma once

namespace orvek::core {
class ArgumentManager;
}

namespace tarsune::server {

// Declares the game server program's command-line options on an argument
// table; the object itself keeps nothing.
class ArgumentOptions {
public:
    static const char* const ADDRESS;
    // The process ID of the one client the game takes ("--client=PID"): the
    // single-player game of the client that started the server.
    static const char* const CLIENT;
    static const char* const DEBUG;
    static const char* const DEVELOPMENT;
    static const char* const HELP;
    static const char* const NO_DEDICATED;
    static const char* const NO_PUBLISH;
    static const char* const NO_UPDATE;
    static const char* const PORT;

    // The master server the game is published to: "HOST:PORT" (default: the
    // master server's host and port of CommunicationEndpoint).
    static const char* const MASTER_SERVER;

    explicit ArgumentOptions(orvek::core::ArgumentManager& argumentManager);
};

} // namespace tarsune::server
