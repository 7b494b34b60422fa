#include "game/Client/Core/ServerManager.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <thread>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "game/Core/Binaries.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/LocalServer.h"
#include "game/Core/ProcessControl.h"

namespace tarsune::client::core {

const std::string ServerManager::PROCESS_NAME = "Server";

ServerManager::ServerManager(orvek::core::Core& core, tarsune::core::ProcessControl& processControl)
    : core(core), processControl(processControl) {}

ServerManager::Start ServerManager::start(bool loopbackOnly, bool unpublished) {
    terminate();
    // What the table still lists runs: the game of another client of this
    // user, which may have players of its own. The table holds one server, so
    // no second one can register. A server whose last player has just left
    // (a client that quit a moment ago) ends by itself: it is given a moment,
    // asked again on the caller's later frames.
    const std::vector<int> running = processControl.getServers();
    if (!running.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (!otherGameSeen) {
            otherGameSeen = true;
            otherGameSince = now;
        }
        if (now - otherGameSince < std::chrono::milliseconds(OTHER_GAME_WAIT_MILLISECONDS)) {
            return Start::WAITING;
        }
        otherGameSeen = false;
        ORVEK_WARNING("The game server " + orvek::core::toString(running.front()) +
                      " of another game runs; no new game is started.");
        return Start::REFUSED;
    }
    otherGameSeen = false;
    const std::vector<std::string> commandLine = getCommandLine(loopbackOnly, unpublished);
    // Hidden, with the client's own standard streams, started in the folder of
    // the executable.
    const orvek::core::Process::Context context;
    auto* process = new orvek::core::Process(commandLine, context);
    core.getProcessManager()->set(PROCESS_NAME, process);
    startedID = process->getID();
    endReported = false;
    logFailureTold = false;
    return Start::STARTED;
}

unsigned short ServerManager::getPort() {
    orvek::core::Process* process = core.getProcessManager()->contains(PROCESS_NAME);
    if (process == nullptr) {
        return 0;
    }
    const int id = process->getID();
    // Each state is read once; the table's check also clears the entry of a
    // server that died without leaving it.
    const bool running = process->isRunning();
    const bool registered = processControl.hasServer(id);
    if (!running || !registered) {
        return 0;
    }
    return processControl.getServerPort(id);
}

bool ServerManager::hasEnded() {
    orvek::core::Process* process = core.getProcessManager()->contains(PROCESS_NAME);
    if (process == nullptr) {
        return false;
    }
    // The process forgets its ID once its end has been collected.
    const int id = startedID;
    // Asking whether it runs also collects a child that has ended, so that it
    // does not stay behind as a zombie.
    try {
        if (process->isRunning()) {
            return false;
        }
    } catch (const std::exception& error) {
        if (!endReported) {
            endReported = true;
            ORVEK_WARNING("The game server " + orvek::core::toString(id) + " could not be waited for: " + error.what());
        }
        return true;
    }
    if (!endReported) {
        endReported = true;
        orvek::core::logger.logInfo("The game server " + orvek::core::toString(id) + " ended with exit code " +
                                    orvek::core::toString(process->getExitStatus()) + ".");
    }
    return true;
}

ServerManager::Loss ServerManager::getLoss() {
    if (core.getProcessManager()->contains(PROCESS_NAME) == nullptr) {
        return Loss::UNKNOWN;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOSS_WAIT_MILLISECONDS);
    while (!hasEnded()) {
        if (std::chrono::steady_clock::now() >= end) {
            return Loss::NOT_ANSWERING;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Loss::ENDED;
}

bool ServerManager::takeLogFailure() {
    if (logFailureTold || startedID == 0) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - logFailureAsked < std::chrono::milliseconds(LOG_FAILURE_ASK_MILLISECONDS)) {
        return false;
    }
    logFailureAsked = now;
    if ((processControl.getServerNotices(startedID) & tarsune::core::ProcessControl::SERVER_NOTICE_LOG_FAILED) == 0) {
        return false;
    }
    logFailureTold = true;
    ORVEK_WARNING("The game server " + orvek::core::toString(startedID) + " cannot write its log file.");
    return true;
}

bool ServerManager::couldNotListen() {
    if (!hasEnded()) {
        return false;
    }
    orvek::core::Process* process = core.getProcessManager()->contains(PROCESS_NAME);
    return process != nullptr && process->getExitStatus() == tarsune::core::LocalServer::CANNOT_LISTEN_EXIT_CODE;
}

std::string ServerManager::getRequestedPort() const { return core.getConfigManager()->get("ServerPort"); }

void ServerManager::reap() {
    hasEnded();
}

void ServerManager::terminate() {
    orvek::core::Process* process = core.getProcessManager()->contains(PROCESS_NAME);
    if (process != nullptr) {
        if (process->isRunning()) {
            const int id = process->getID();
            // Asked first, so that it tells its players; killed only when it
            // does not end in time.
            orvek::core::logger.logInfo("The server process " + orvek::core::toString(id) + " is asked to end.");
            if (!orvek::core::Process::end(id, END_GRACE_MILLISECONDS) && process->isRunning()) {
                ORVEK_WARNING("Forcing termination of server process ...");
                process->terminate(false);
            }
            // A killed process ends at once; should the system keep it, the
            // client goes on rather than hang.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TERMINATE_WAIT_MILLISECONDS);
            while (process->isRunning() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (process->isRunning()) {
                ORVEK_WARNING("Server process \"" + orvek::core::toString(id) + "\" did not end.");
            }
            processControl.removeServer(id);
        }
        core.getProcessManager()->remove(PROCESS_NAME, true);
    }
    // Listing the servers verifies the table's slot: the entry of a server
    // that no longer runs is cleared. One that runs for a client that is gone
    // (it crashed as its game was being made up) holds no player and never
    // will: it is ended. Any other is another client's game.
    for (const int id : processControl.getServers()) {
        if (tarsune::core::LocalServer::isAbandoned(id)) {
            ORVEK_WARNING("The game server " + orvek::core::toString(id) + " of client " +
                          orvek::core::toString(tarsune::core::LocalServer::getClientOf(id)) +
                          ", which is gone, is ended.");
            orvek::core::Process::terminate(id, false);
            processControl.removeServer(id);
        }
    }
}

std::optional<ServerManager::HostedGame> ServerManager::getHostedGame() {
    for (const int id : processControl.getServers()) {
        if (tarsune::core::LocalServer::getClientOf(id) != 0) {
            continue; // a single-player game: nobody else joins it
        }
        const unsigned short port = processControl.getServerPort(id);
        if (port != 0) {
            return HostedGame{id, port};
        }
    }
    return std::nullopt;
}

bool ServerManager::endHostedGame(int id) {
    orvek::core::Process* child = core.getProcessManager()->contains(PROCESS_NAME);
    if (child != nullptr && startedID == id) {
        terminate();
        return !orvek::core::Process::isRunning(id);
    }
    orvek::core::logger.logInfo("The hosted game's server " + orvek::core::toString(id) + " is ended.");
    try {
        // Its players are told that the host ended the game; killed only
        // when it does not end in time.
        if (!orvek::core::Process::end(id, END_GRACE_MILLISECONDS) && orvek::core::Process::isRunning(id)) {
            orvek::core::Process::terminate(id, false);
        }
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The hosted game's server could not be ended: ") + error.what());
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TERMINATE_WAIT_MILLISECONDS);
    while (orvek::core::Process::isRunning(id) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (orvek::core::Process::isRunning(id)) {
        ORVEK_WARNING("The hosted game's server " + orvek::core::toString(id) + " did not end.");
        return false;
    }
    processControl.removeServer(id);
    return true;
}

std::vector<std::string> ServerManager::getCommandLine(bool loopbackOnly, bool unpublished) const {
    std::vector<std::string> commandLine;
    commandLine.push_back(tarsune::core::Binaries::SERVER);
    if (loopbackOnly) {
        // The single-player game listens where the system lets it: the port
        // of the setting may be held by a game another client hosts.
        commandLine.push_back("--port=0");
        commandLine.push_back("--address=127.0.0.1");
        // It takes only this client's connections.
        commandLine.push_back(std::string("--") + tarsune::core::LocalServer::CLIENT_OPTION + "=" +
                              std::to_string(getpid()));
    } else {
        commandLine.push_back("--port=" + getRequestedPort());
    }
    if (unpublished) {
        commandLine.push_back("--no-publish");
    } else if (const std::string* master = core.getConfigManager()->contains("MasterServer")) {
        // The game is announced where this client's game browser looks.
        if (tarsune::core::CommunicationEndpoint::isValid(*master)) {
            commandLine.push_back("--master-server=" + *master);
        } else {
            ORVEK_WARNING("\"" + *master + "\" is no master server; the game is announced to the default one.");
        }
    }
    commandLine.push_back("--no-update");
    commandLine.push_back("--no-dedicated");
    return commandLine;
}

} // namespace tarsune::client::core
