#pragma once

#include <string>

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::server {

struct Client;
class Session;

// The lobby phase: joining, player slots and factions, the world parameters,
// readiness and the countdown, starting a new game, and loading saved games
// (started at once or set up in the lobby).
class Lobby {
public:
    explicit Lobby(Session& session);
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // PLAYER_NAME in any phase (a client joins a running game too); false
    // when no open player is left (the client then gets SERVER_INFO).
    bool join(Client& client, const std::string& name);
    // Commands of the lobby phase; false when the command is none of the
    // lobby's (the session refuses it).
    bool handle(Client& client, orvek::network::NetworkMessage& message);
    // The client left while the lobby was open: its slot is freed.
    void leave(Client& client);
    // The countdown.
    void update(unsigned int milliseconds);
    // A new lobby: the world's defaults and six open players with IDs 0 to 5.
    void reset();

private:
    Session& session;
};

} // namespace tarsune::server
