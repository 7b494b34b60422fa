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
// server has published it in the process table, and ends it. A server that
// the table lists and that is no child of this manager belongs to another
// game (of another client of the user, or of this client before a crash): it
// is never ended, and no new game starts while it runs. Holds the engine core
// (for its process registry and settings) and the table; owns nothing.
class ServerManager {
public:
    // The name of the server child in the engine core's process registry.
    static const std::string PROCESS_NAME;
    // How long a terminated server child is waited for.
    static constexpr int TERMINATE_WAIT_MILLISECONDS = 5000;
    // How long start waits for another game's server to end by itself (its
    // last player has just left) before it refuses to start.
    static constexpr int OTHER_GAME_WAIT_MILLISECONDS = 2000;

    ServerManager(orvek::core::Core& core, tarsune::core::ProcessControl& processControl);
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    // Ends the server child of an earlier game (terminate), then starts
    // Binaries::SERVER with "--port=" and the ServerPort setting,
    // "--address=127.0.0.1" and "--client=" with this process's ID when
    // loopbackOnly, "--no-publish" when unpublished (else "--master-server="
    // and the MasterServer setting), "--no-update" and "--no-dedicated".
    // False, with a warning and nothing started, while the table lists another
    // game's live server (after OTHER_GAME_WAIT_MILLISECONDS for it to end).
    // Throws orvek::core::Exception when the server cannot be started.
    bool start(bool loopbackOnly, bool unpublished);
    // The port that the server child has registered in the process table; 0
    // while it has not, or when it no longer runs. Asked every frame while a
    // game starts, so it logs nothing.
    unsigned short getPort();
    // Whether the server child that start() began no longer runs (it could
    // not listen, crashed or was ended): no port will come from it. The first
    // time it tells so after a start, it logs a warning with the exit code.
    bool hasEnded();
    // Ends the server child (waiting a bounded time for it) and clears the
    // table's entry of a server that no longer runs; another game's live
    // server keeps running.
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
