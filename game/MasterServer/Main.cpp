// A stand-in for the master server: it listens on the master server's port,
// keeps the list of the game servers registered with it and answers the game
// browser's queries with it, answers PING like every communicator and relays
// hole punching between the programs connected to it.
//
//   TarsuneMasterServer [--address ADDRESS] [--port PORT] [--connections COUNT] [--games COUNT] [--help]
//
// Each value may also follow its option after "=" (--port=6120), as the game
// server reads its options. --games bounds the games listed at once (a
// registration beyond it is refused); --help prints the usage and quits.
//
// Runs until it is interrupted (SIGINT or SIGTERM).

#include "engine/Core/Logger.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "game/MasterServer/MasterServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr unsigned short DEFAULT_PORT = 6120;
constexpr unsigned int DEFAULT_CONNECTIONS = 256;
constexpr std::chrono::milliseconds FRAME(10);

std::atomic<bool> running{true};

void stop(int) {
    running.store(false);
}

bool readNumber(const std::string& text, unsigned long maximum, unsigned long& value) {
    try {
        std::size_t used = 0;
        value = std::stoul(text, &used);
        return used == text.size() && value <= maximum;
    } catch (const std::exception&) {
        return false;
    }
}

const char* const USAGE = "Usage: TarsuneMasterServer [--address ADDRESS] [--port PORT] [--connections COUNT]"
                          " [--games COUNT] [--help]\n";

int usage(const std::string& problem) {
    std::cerr << problem << "\n" << USAGE;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string address = "0.0.0.0";
    unsigned long port = DEFAULT_PORT;
    unsigned long connections = DEFAULT_CONNECTIONS;
    unsigned long games = tarsune::masterserver::GameList::ENTRIES_MAX;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help") {
            std::cout << USAGE;
            return 0;
        }
        std::string value;
        const std::size_t equals = option.find('=');
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return usage("Missing value of " + option + ".");
        }
        if (option == "--address") {
            address = value;
        } else if (option == "--port") {
            if (!readNumber(value, 65535, port) || port == 0) {
                return usage("Invalid port \"" + value + "\".");
            }
        } else if (option == "--connections") {
            if (!readNumber(value, 65535, connections) || connections == 0) {
                return usage("Invalid connection count \"" + value + "\".");
            }
        } else if (option == "--games") {
            if (!readNumber(value, 65535, games) || games == 0) {
                return usage("Invalid game count \"" + value + "\".");
            }
        } else {
            return usage("Unknown option " + option + ".");
        }
    }
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    orvek::core::logger.setPrintDebug(false);

    orvek::network::Network network;
    network.setMaxRunTime(0);
    orvek::network::tcp::Server& server = network.getTCPServer();
    server.setRelaying(true);
    server.setAddressBound(tarsune::masterserver::MasterServer::CONNECTIONS_PER_ADDRESS);
    server.listen(address, static_cast<unsigned short>(port), static_cast<unsigned int>(connections));
    try {
        orvek::core::logger.logInfo("Master server listening on " + server.getLocalAddress() + ":" +
                                    std::to_string(server.getLocalPort()) + ".");
    } catch (const std::exception& error) {
        std::cerr << "Could not listen on " << address << ":" << port << ": " << error.what() << "\n";
        return 1;
    }
    tarsune::masterserver::MasterServer master(server, static_cast<std::size_t>(games));
    while (running.load()) {
        network.resetRunTime();
        master.update();
        network.getTCP().sendMessages();
        std::this_thread::sleep_for(FRAME);
    }
    orvek::core::logger.logInfo("Master server stopped.");
    return 0;
}
