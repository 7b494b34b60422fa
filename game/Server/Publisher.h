#pragma once

#include <string>

namespace orvek::network::tcp {
class Client;
}
namespace tarsune::core {
class ServerInfo;
}

namespace tarsune::server {

class Session;

// Registers the game with the master server as a server description and keeps
// the description current while the server runs.
class Publisher {
public:
    Publisher(Session& session, orvek::network::tcp::Client& tcp, const std::string& host, unsigned short port);
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Connects, registers and re-registers when the description changed.
    void update(unsigned int milliseconds);
    // The description of this game as the game browser lists it.
    tarsune::core::ServerInfo describe() const;

private:
    Session& session;
    orvek::network::tcp::Client& tcp;
    std::string host;
    unsigned short port;
};

} // namespace tarsune::server
