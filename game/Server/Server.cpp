#include "game/Server/Server.h"

#include <csignal>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/error_code.hpp>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/Project.h"
#include "game/Core/Logs.h"
#include "game/Core/ProcessControl.h"
#include "game/Server/ArgumentOptions.h"
#include "game/Server/Listener.h"

namespace tarsune::server {

namespace {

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
        if (arguments.has(ArgumentOptions::HELP)) {
            listOptions(arguments);
        } else {
            run(arguments);
        }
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
    orvek::core::logger.setLogFile(tarsune::core::Logs::getServerFile(), std::ios::out);
    orvek::core::logger.setErrorLogFile(tarsune::core::Logs::getDirectory() + "TarsuneServer.error.log");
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

void Server::run(orvek::core::ArgumentManager& arguments) {
    const unsigned short requestedPort =
        parsePort(arguments.has(ArgumentOptions::PORT) ? arguments.get(ArgumentOptions::PORT) : std::string());
    const boost::asio::ip::address address = arguments.has(ArgumentOptions::ADDRESS)
                                                 ? parseAddress(arguments.get(ArgumentOptions::ADDRESS))
                                                 : boost::asio::ip::address(boost::asio::ip::address_v4::any());
    orvek::core::logger.logInfo(std::string("Publishing: ") + (arguments.has(ArgumentOptions::NO_PUBLISH) ? "0" : "1"));
    orvek::core::logger.logInfo(std::string("Dedicated: ") + (arguments.has(ArgumentOptions::NO_DEDICATED) ? "0" : "1"));

    boost::asio::io_context service;
    // Caught from here on, so that the table entry is always removed.
    boost::asio::signal_set signals(service, SIGINT, SIGTERM);
    signals.async_wait([&service](const boost::system::error_code& error, int number) {
        if (!error) {
            orvek::core::logger.logInfo("Signal " + orvek::core::toString(number) + " received.");
            service.stop();
        }
    });

    Listener listener(service, address, requestedPort);
    const unsigned short port = listener.getPort();

    const tarsune::core::ProcessControl table;
    const int id = orvek::core::Process::getSelfID();
    // Verifying first clears the entry of a server that has ended.
    table.getServerCount();
    if (!table.addServer(id, port)) {
        ORVEK_THROW("Another game server is registered in the process table.");
    }
    Registration registration(table, id);
    orvek::core::logger.logInfo("Registered game server " + orvek::core::toString(id) + " on port " +
                                orvek::core::toString(static_cast<unsigned int>(port)) + ".");

    service.run();
    listener.close();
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
