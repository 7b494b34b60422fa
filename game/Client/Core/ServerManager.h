#pragma once

#include <string>
#include <vector>

namespace orvek::core {
class Core;
}

namespace tarsune::core {
class ProcessControl;
}

namespace tarsune::client::core {

// Starts the local game server as a child process, tells its port once the
// server has published it in the process table, and ends it together with
// every other game server that the table lists. Holds the engine core (for its
// process registry and settings) and the table; owns nothing.
class ServerManager {
public:
    // The name of the server child in the engine core's process registry.
    static const std::string PROCESS_NAME;
    // How long a terminated server child is waited for.
    static constexpr int TERMINATE_WAIT_MILLISECONDS = 5000;

    ServerManager(orvek::core::Core& core, tarsune::core::ProcessControl& processControl);
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    // Ends every known server, then starts Binaries::SERVER with "--port=" and
    // the ServerPort setting, "--address=127.0.0.1" and "--client=" with this
    // process's ID when loopbackOnly,
    // "--no-publish" when unpublished (else "--master-server=" and the
    // MasterServer setting), "--no-update" and "--no-dedicated".
    // Throws orvek::core::Exception when the server cannot be started.
    void start(bool loopbackOnly, bool unpublished);
    // The port that the server child has registered in the process table; 0
    // while it has not, or when it no longer runs. Asked every frame while a
    // game starts, so it logs nothing.
    unsigned short getPort();
    // Whether the server child that start() began no longer runs (it could
    // not listen, crashed or was ended): no port will come from it. The first
    // time it tells so after a start, it logs a warning with the exit code.
    bool hasEnded();
    // Ends the server child (waiting a bounded time for it) and every server
    // that the process table lists.
    void terminate();
    // Observes the end of a server child that has ended by itself (a server
    // that refused its game, or died), so that it does not stay behind as a
    // zombie; logs its exit code once. Called every frame.
    void reap();

private:
    std::vector<std::string> getCommandLine(bool loopbackOnly, bool unpublished) const;

    orvek::core::Core& core;
    tarsune::core::ProcessControl& processControl;
    // The process ID of the current server child, as it was started.
    int startedID = 0;
    // The end of the current server child has been logged.
    bool endReported = false;
};

} // namespace tarsune::client::core
