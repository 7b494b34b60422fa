#pragma once

#include <string>
#include <utility>

namespace orvek::core {
class ArgumentManager;
}
namespace orvek::network::tcp {
class Client;
}
namespace tarsune::core {
class ServerInfo;
}

namespace tarsune::server {

class Session;

// Registers the game with the master server as a server description and keeps
// the description current while the server runs. It talks to the master
// server on the TCP client's connection CommunicationEndpoint::MASTER_SERVER_ID:
// VERSION first, then GAME_LIST with one description, and again whenever the
// description changes (at most once per REGISTRATION_INTERVAL). The master
// server drops the game when the connection goes; a lost or failed connection
// is tried again after RECONNECT_DELAY. The master server is also made the
// relay through which clients that cannot reach this server directly punch a
// hole to it. After a registration, and whenever it changes, the game's
// identity follows as GAME_IDENTITY, so that the master server can tell game
// browsers which game the entry is; a master server that does not know the
// command passes it over, and the game stays listed as before.
class Publisher {
public:
    // Milliseconds between a lost or failed connection and the next attempt.
    static constexpr unsigned int RECONNECT_DELAY = 10000;
    // The fewest milliseconds between two registrations, so that a burst of
    // lobby changes never floods the master server.
    static constexpr unsigned int REGISTRATION_INTERVAL = 1000;
    // The game name when neither the world nor the setting gives a usable one.
    static const char* const DEFAULT_GAME_NAME;

    Publisher(Session& session, orvek::network::tcp::Client& tcp, const std::string& host, unsigned short port);
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Connects, registers and re-registers when the description changed.
    void update(unsigned int milliseconds);
    // The description of this game as the game browser lists it. The master
    // server fills in the ID and the address itself.
    tarsune::core::ServerInfo describe() const;

    // The name listed while the world's parameters carry no usable one (the
    // server's "GameName" setting); a name the game browser could not list
    // (see RegEx::SERVER_NAME) is replaced by DEFAULT_GAME_NAME.
    void setGameName(const std::string& name);
    // The "GameName" entry of a settings file (root "config"); the default
    // name when the file is missing or unreadable or the entry is missing or
    // not listable.
    static std::string readGameName(const std::string& path);
    const std::string& getGameName() const { return gameName; }

    // True from the master server's CONNECTED to its DISCONNECTED.
    bool isConnected() const { return state == State::CONNECTED; }

    // The value of "--master-server", read as CommunicationEndpoint::parse
    // reads a master server's "HOST:PORT" (the client's setting too).
    static std::pair<std::string, unsigned short> parseEndpoint(const std::string& value);
    // The master server of the program's options: "--master-server" read by
    // parseEndpoint, or CommunicationEndpoint's host and port without it.
    static std::pair<std::string, unsigned short> getMasterServer(const orvek::core::ArgumentManager& arguments);

private:
    enum class State { WAITING, CONNECTING, CONNECTED };

    void receive();
    void connect();

    Session& session;
    orvek::network::tcp::Client& tcp;
    std::string host;
    unsigned short port;
    std::string gameName;
    State state = State::WAITING;
    // WAITING: milliseconds left before the next attempt.
    unsigned int waitLeft = 0;
    // CONNECTED: the bytes of the last registration (empty: none sent yet),
    // and the milliseconds since it left.
    std::string registered;
    unsigned int sinceRegistration = 0;
    // CONNECTED: the game identity last sent (empty: none yet).
    std::string identified;
};

} // namespace tarsune::server
