#pragma once

#include <chrono>
#include <optional>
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
// is never ended while its game can go on, and no new game starts while it
// runs. One that a client started for its own single-player game and whose
// client is gone holds no player and never will: it is ended. Holds the engine
// core (for its process registry and settings) and the table; owns nothing.
class ServerManager {
public:
    // The name of the server child in the engine core's process registry.
    static const std::string PROCESS_NAME;
    // How long a terminated server child is waited for.
    static constexpr int TERMINATE_WAIT_MILLISECONDS = 5000;
    // How long a server that is asked to end (it tells its players why and
    // closes their connections) has before it is killed.
    static constexpr int END_GRACE_MILLISECONDS = 3000;
    // How long start waits for another game's server to end by itself (its
    // last player has just left) before it refuses to start.
    static constexpr int OTHER_GAME_WAIT_MILLISECONDS = 2000;

    ServerManager(orvek::core::Core& core, tarsune::core::ProcessControl& processControl);
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    enum class Start {
        // The server child runs.
        STARTED,
        // Another game's server is listed; ask again on a later frame.
        WAITING,
        // Another game's server is still listed after
        // OTHER_GAME_WAIT_MILLISECONDS: nothing was started.
        REFUSED
    };

    // Ends the server child of an earlier game and abandoned servers
    // (terminate), then starts Binaries::SERVER: when loopbackOnly with
    // "--port=0", "--address=127.0.0.1" and "--client=" with this process's
    // ID, else with "--port=" and the ServerPort setting; "--no-publish" when
    // unpublished (else "--master-server=" and the MasterServer setting),
    // "--no-update" and "--no-dedicated". While the table lists another
    // game's live server it starts nothing and never waits: WAITING until
    // OTHER_GAME_WAIT_MILLISECONDS have passed since the first such call,
    // then REFUSED with a warning.
    // Throws orvek::core::Exception when the server cannot be started.
    Start start(bool loopbackOnly, bool unpublished);
    // The port that the server child has registered in the process table; 0
    // while it has not, or when it no longer runs. Asked every frame while a
    // game starts, so it logs nothing.
    unsigned short getPort();
    // Whether the server child that start() began no longer runs (it could
    // not listen, crashed or was ended): no port will come from it. The first
    // time it tells so after a start, it logs a warning with the exit code.
    bool hasEnded();
    // Why the connection to the server child was lost.
    enum class Loss {
        // No server child: another computer's game.
        UNKNOWN,
        // The server has ended (it crashed or was killed).
        ENDED,
        // The server runs but stopped answering (it hangs).
        NOT_ANSWERING
    };
    // A server's connection closes as it ends, a moment before its end can
    // be seen: it is given up to LOSS_WAIT_MILLISECONDS to show it.
    static constexpr int LOSS_WAIT_MILLISECONDS = 250;
    Loss getLoss();
    // Whether the server child has ended because it could not listen on its
    // port (another program holds it).
    bool couldNotListen();
    // The port that a server started for other players is asked to listen
    // on: the ServerPort setting as the server reads it.
    std::string getRequestedPort() const;
    // Ends the server child (waiting a bounded time for it), clears the
    // table's entry of a server that no longer runs and ends a listed server
    // whose client is gone; another game's live server keeps running.
    void terminate();
    // How often takeLogFailure asks the table.
    static constexpr int LOG_FAILURE_ASK_MILLISECONDS = 500;
    // True once per server child, the first time it is asked after the
    // server has noted in the table that it cannot write its log file (a
    // full disk); logs a warning then. Asks the table at most every
    // LOG_FAILURE_ASK_MILLISECONDS, so it may be called every frame.
    bool takeLogFailure();
    // Observes the end of a server child that has ended by itself (a server
    // that refused its game, or died), so that it does not stay behind as a
    // zombie; logs its exit code once. Called every frame.
    void reap();

    // A game that this computer hosts for other players (its server is
    // listed in the table and names no client of its own, as a
    // single-player server does): it goes on while its players play,
    // whether or not the client that started it still runs.
    struct HostedGame {
        int id = 0;
        unsigned short port = 0;
    };
    std::optional<HostedGame> getHostedGame();
    // Ends the hosted game's server, a child of this client or not, waiting
    // at most TERMINATE_WAIT_MILLISECONDS; true once it no longer runs.
    bool endHostedGame(int id);

private:
    std::vector<std::string> getCommandLine(bool loopbackOnly, bool unpublished) const;

    orvek::core::Core& core;
    tarsune::core::ProcessControl& processControl;
    // The process ID of the current server child, as it was started.
    int startedID = 0;
    // The end of the current server child has been logged.
    bool endReported = false;
    // The current server child's lost log has been told.
    bool logFailureTold = false;
    std::chrono::steady_clock::time_point logFailureAsked;
    // Since when start has found another game's server listed.
    bool otherGameSeen = false;
    std::chrono::steady_clock::time_point otherGameSince;
};

} // namespace tarsune::client::core
