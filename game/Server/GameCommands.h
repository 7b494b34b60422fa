#pragma once

#include <optional>
#include <string>

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::world {
class PlayerCommand;
}

namespace tarsune::server {

struct Client;
class Session;

// The game phase: every player command is read, checked and applied by its
// class in game/World/Commands/ for the sender's player, READY ends the
// sender's turn, and the world runs (orders, animations and, when everyone is
// ready, the turn).
//
// Clients are untrusted: a command's fields read its payload only when it
// holds exactly them (widths, text lengths, counts, no bytes left over); the
// command then checks ownership and values. A refused command changes
// nothing and is logged with its sender and the reason.
class GameCommands {
public:
    explicit GameCommands(Session& session);
    ~GameCommands();
    GameCommands(const GameCommands&) = delete;
    GameCommands& operator=(const GameCommands&) = delete;

    // Commands of the game phase; false when the command is none of the
    // game's (the session refuses it).
    bool handle(Client& client, orvek::network::NetworkMessage& message);
    // The client left during the game: its side goes on under a computer
    // player, and the others are told.
    void leave(Client& client);
    // World::update with the elapsed milliseconds.
    void update(unsigned int milliseconds);

private:
    // A command that describes itself: read, checked and applied, or
    // refused with the reason.
    void perform(Client& client, unsigned short command, tarsune::world::PlayerCommand& described,
                 orvek::network::NetworkMessage& message);
    // The server's own handling of READY and the saves; the reason when it
    // was refused.
    std::optional<std::string> apply(Client& client, unsigned short command);
    std::optional<std::string> ready(Client& client);
    void save(Client& client, unsigned short command);
    // A saved game loaded in the running game (the client's quick load or its
    // load dialog): it replaces the game and starts at once for every client.
    void load(Client& client, orvek::network::NetworkMessage& message);
    // A saved game loaded in the running game to be set up in the lobby
    // (LOAD_IN_LOBBY, a multiplayer client's load dialog): every other
    // client is told first ("GameLoadedInLobby") and goes back to its lobby,
    // where the players take their seats and start it when all are ready. A
    // refused game goes on as it ran, for every client.
    void loadInLobby(Client& client, orvek::network::NetworkMessage& message);

    Session& session;
};

} // namespace tarsune::server
