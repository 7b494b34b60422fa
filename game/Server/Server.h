#pragma once

#include <string>

#include <boost/asio/ip/address.hpp>

namespace orvek::core {
class ArgumentManager;
}

namespace tarsune::server {

// The game server program: takes its options and its settings (the server's
// own settings file: the port when "--port" is not given, the language of
// its texts, the listed game name), loads the server's world from the data
// set, listens for players on TCP, publishes its process ID and port
// in the user's process table, and runs the session's passes until SIGTERM or
// SIGINT (or, with "--no-dedicated", until the last player has left, until no
// player has come in time, or until the client it was started for is gone with
// no player seated), when it leaves the table and ends.
class Server {
public:
    // Connections the TCP server takes at once: the six players and room for
    // clients that are turned away. When every slot is taken, a connection
    // that has not joined gives its slot up to the next caller (the session
    // turns eviction on).
    static constexpr unsigned int CONNECTIONS_MAX = 16;
    // The most connections that have not joined one other host (an IPv4
    // address, an IPv6 network of 64 bits) may hold or wait with at once;
    // the players of this computer (127.0.0.1) are held to the table alone.
    static constexpr unsigned int CONNECTIONS_PER_ADDRESS = 4;
    // The main loop's pause between two passes.
    static constexpr unsigned int LOOP_MILLISECONDS = 10;

    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The whole run; returns the exit status: 0 after a normal end and after
    // "--help" (which lists the options and starts nothing),
    // LocalServer::CANNOT_LISTEN_EXIT_CODE when it could not listen on its
    // address and port, 1 when it could not start for another reason (the
    // reason is logged as an error).
    int main(int argc, char** argv);

    // The value of "--port": empty means 0, any free port. Throws
    // orvek::core::Exception for anything but a decimal number up to 65535.
    static unsigned short parsePort(const std::string& value);
    // The value of "--address". Throws orvek::core::Exception when it is no
    // IP address.
    static boost::asio::ip::address parseAddress(const std::string& value);

private:
    void initLog();
    // One info line per line of the option listing.
    static void listOptions(const orvek::core::ArgumentManager& arguments);
    void run(orvek::core::ArgumentManager& arguments);
};

} // namespace tarsune::server
