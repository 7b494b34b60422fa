#pragma once

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::server {

struct Client;
class Session;

// The game phase: every player command goes to the world's reader with the
// sender's player, READY ends the sender's turn, and the world runs (orders,
// animations and, when everyone is ready, the turn).
class GameCommands {
public:
    explicit GameCommands(Session& session);
    ~GameCommands();
    GameCommands(const GameCommands&) = delete;
    GameCommands& operator=(const GameCommands&) = delete;

    // Commands of the game phase; false when the command is none of the
    // game's (the session refuses it).
    bool handle(Client& client, orvek::network::NetworkMessage& message);
    // The client left during the game: its side goes on under a computer player.
    void leave(Client& client);
    // World::update with the elapsed milliseconds.
    void update(unsigned int milliseconds);

private:
    Session& session;
};

} // namespace tarsune::server
