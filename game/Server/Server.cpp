#include "game/Server/Server.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <boost/system/error_code.hpp>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/Project.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/Config.h"
#include "game/Core/LocalServer.h"
#include "game/Core/Logs.h"
#include "game/Core/ProcessControl.h"
#include "game/Server/ArgumentOptions.h"
#include "game/Server/Client.h"
#include "game/Server/Data.h"
#include "game/Server/Lobby.h"
#include "game/Server/Publisher.h"
#include "game/Server/Session.h"
#include "game/Server/Settings.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::server {

namespace {

// The address and port cannot be listened on.
class ListenFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Leaves the process table however the run ends.
class Registration {
public:
    Registration(const tarsune::core::ProcessControl& table, int id) : table(table), id(id) {}
    ~Registration() {
        try {
            table.removeServer(id);
        } catch (const std::exception& exception) {
            ORVEK_WARNING(exception.what());
        }
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    const tarsune::core::ProcessControl& table;
    int id;
};

} // namespace

int Server::main(int argc, char** argv) {
    orvek::core::Executable::setName("TarsuneServer");
    orvek::core::Executable::setPath(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    try {
        initLog();
        orvek::core::ArgumentManager arguments(argc, argv);
        ArgumentOptions options(arguments);
        arguments.set();
        // Debug lines only for a run that asks for them, as the client's.
        orvek::core::logger.setDebug(arguments.has(ArgumentOptions::DEBUG));
        if (arguments.has(ArgumentOptions::HELP)) {
            listOptions(arguments);
        } else {
            run(arguments);
        }
    } catch (const ListenFailure& failure) {
        ORVEK_ERROR(failure.what());
        orvek::core::logger.logInfo("Quit.");
        return tarsune::core::LocalServer::CANNOT_LISTEN_EXIT_CODE;
    } catch (const std::exception& exception) {
        ORVEK_ERROR(exception.what());
        orvek::core::logger.logInfo("Quit.");
        return 1;
    }
    orvek::core::logger.logInfo("Quit.");
    return 0;
}

void Server::initLog() {
    orvek::core::Project::setAuthor("Orvek Studios");
    orvek::core::Project::setName("Tarsune");
    orvek::core::Project::setBranch("");
    std::error_code error;
    std::filesystem::create_directories(tarsune::core::Logs::getDirectory(), error);
    if (error) {
        ORVEK_WARNING("Could not create the folder \"" + tarsune::core::Logs::getDirectory() + "\": " + error.message());
    }
    // The server of another client of the same user keeps its own log.
    const std::string logFile = orvek::core::logger.setOwnLogFile(tarsune::core::Logs::getServerFile());
    if (!logFile.empty()) {
        orvek::core::logger.setErrorLogFile(tarsune::core::Logs::getErrorFile(logFile));
    }
    orvek::core::logger.logInfo(orvek::core::Executable::getName() + " " + orvek::core::Executable::getPath());
}

void Server::listOptions(const orvek::core::ArgumentManager& arguments) {
    std::stringstream listing;
    arguments.streamOptions(listing);
    std::string line;
    while (std::getline(listing, line)) {
        if (!line.empty()) {
            orvek::core::logger.logInfo(line);
        }
    }
}

namespace {

// Set by SIGINT and SIGTERM; the main loop ends at its next pass.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int number) {
    stopSignal = number;
}

// Catches the two signals for the lifetime of the object and restores the
// previous handlers afterwards.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInterrupt);
        sigaction(SIGTERM, &action, &previousTerminate);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGTERM, &previousTerminate, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};

unsigned long long steadyMilliseconds() {
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
}

} // namespace

void Server::run(orvek::core::ArgumentManager& arguments) {
    const Settings settings(orvek::core::Project::getUserDataPath() + tarsune::core::Config::SERVER);
    // "--port" wins over the setting.
    const unsigned short requestedPort =
        arguments.has(ArgumentOptions::PORT) ? parsePort(arguments.get(ArgumentOptions::PORT)) : settings.getPort();
    const boost::asio::ip::address address = arguments.has(ArgumentOptions::ADDRESS)
                                                 ? parseAddress(arguments.get(ArgumentOptions::ADDRESS))
                                                 : boost::asio::ip::address(boost::asio::ip::address_v4::any());
    const bool publishing = !arguments.has(ArgumentOptions::NO_PUBLISH);
    Session::Options options;
    options.development = arguments.has(ArgumentOptions::DEVELOPMENT);
    options.dedicated = !arguments.has(ArgumentOptions::NO_DEDICATED);
    // A client's own server on the loopback address only is its
    // single-player game; every other server is a multiplayer one.
    options.multiplayer = options.dedicated || !address.is_loopback();
    if (arguments.has(ArgumentOptions::CLIENT)) {
        options.clientProcess = tarsune::core::LocalServer::parseProcessID(arguments.get(ArgumentOptions::CLIENT));
        if (options.clientProcess == 0) {
            ORVEK_THROW("Invalid client process \"" + arguments.get(ArgumentOptions::CLIENT) + "\".");
        }
        orvek::core::logger.logInfo("Client process: " + std::to_string(options.clientProcess));
    }
    orvek::core::logger.logInfo(std::string("Publishing: ") + (publishing ? "1" : "0"));
    orvek::core::logger.logInfo(std::string("Dedicated: ") + (options.dedicated ? "1" : "0"));
    orvek::core::logger.logInfo(std::string("Development: ") + (options.development ? "1" : "0"));
    orvek::core::logger.logInfo(std::string("Multiplayer: ") + (options.multiplayer ? "1" : "0"));
    // Caught from here on, so that the table entry is always removed.
    StopSignals signals;

    orvek::core::LanguageManager languageManager("language");
    tarsune::world::World world(languageManager, true);
    // The computer players' workers are ready before the first game.
    world.getPlayerManager().startWorkers();
    Data data(languageManager, world);
    data.setLanguage(settings.getWrittenLanguage());
    data.load(tarsune::core::Data::DIRECTORY);

    orvek::network::Network network;
    // The server takes every waiting message in each pass.
    network.setMaxRunTime(0);
    orvek::network::tcp::Server& tcp = network.getTCPServer();
    tcp.listen(address.to_string(), requestedPort, CONNECTIONS_MAX);
    // A socket that could not be bound has no port (or throws when it is closed).
    unsigned short port = 0;
    try {
        port = tcp.getLocalPort();
    } catch (const std::exception&) {
        port = 0;
    }
    if (port == 0) {
        throw ListenFailure("Could not listen on " + address.to_string() + ":" +
                            orvek::core::toString(static_cast<unsigned int>(requestedPort)) + ".");
    }
    orvek::core::logger.logInfo("Listening on " + address.to_string() + ":" +
                                orvek::core::toString(static_cast<unsigned int>(port)) + ".");

    Session session(world, tcp, options);
    session.getLobby().reset();
    if (publishing) {
        const auto [masterHost, masterPort] = Publisher::getMasterServer(arguments);
        auto publisher = std::make_unique<Publisher>(session, network.getTCPClient(), masterHost, masterPort);
        publisher->setGameName(settings.getGameName());
        session.setPublisher(std::move(publisher));
    }

    const int id = orvek::core::Process::getSelfID();
    // A client that died while its game was being made up never joins; the
    // table is left to the game of the next client.
    if (options.clientProcess != 0 && !tarsune::core::LocalServer::isClientRunning(options.clientProcess, id)) {
        ORVEK_THROW("The client process " + std::to_string(options.clientProcess) + " is gone.");
    }
    const tarsune::core::ProcessControl table;
    // Verifying first clears the entry of a server that has ended.
    table.getServerCount();
    if (!table.addServer(id, port)) {
        ORVEK_THROW("Another game server is registered in the process table.");
    }
    Registration registration(table, id);
    orvek::core::logger.logInfo("Registered game server " + orvek::core::toString(id) + " on port " +
                                orvek::core::toString(static_cast<unsigned int>(port)) + ".");

    unsigned long long last = steadyMilliseconds();
    // The client that started this server tells its player once that the
    // log is lost (the logger has said so on standard error).
    bool logFailureNoticed = false;
    while (stopSignal == 0 && !session.isFinished()) {
        if (!logFailureNoticed && orvek::core::logger.hasLogFileFailed()) {
            logFailureNoticed =
                table.addServerNotice(id, tarsune::core::ProcessControl::SERVER_NOTICE_LOG_FAILED);
        }
        const unsigned long long now = steadyMilliseconds();
        network.resetRunTime();
        session.update(static_cast<unsigned int>(now - last));
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(LOOP_MILLISECONDS));
    }
    // The session has logged why it finished.
    if (stopSignal != 0) {
        orvek::core::logger.logInfo("Signal " + orvek::core::toString(static_cast<int>(stopSignal)) + " received.");
        // The players learn that the game was ended on purpose, not lost;
        // the flush below takes the word out before the connections close.
        for (const Client* client : session.getJoinedClients()) {
            session.sendServerInfo(*client, "HostEndedGame");
        }
    }
    tcp.stopListening();
    tcp.flush();
}

unsigned short Server::parsePort(const std::string& value) {
    if (value.empty()) {
        return 0;
    }
    unsigned int port = 0;
    bool valid = value.size() <= 5;
    for (char c : value) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        port = port * 10 + static_cast<unsigned int>(c - '0');
    }
    if (!valid || port > 65535) {
        ORVEK_THROW("Invalid port \"" + value + "\".");
    }
    return static_cast<unsigned short>(port);
}

boost::asio::ip::address Server::parseAddress(const std::string& value) {
    boost::system::error_code error;
    const boost::asio::ip::address address = boost::asio::ip::make_address(value, error);
    if (error) {
        ORVEK_THROW("Invalid address \"" + value + "\".");
    }
    return address;
}

} // namespace tarsune::server
