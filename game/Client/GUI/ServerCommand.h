#pragma once

#include <optional>
#include <string>

namespace orvek::core {
class Packet;
}

namespace orvek::gui {
class GUI;
}

namespace orvek::network::tcp {
class Client;
}

namespace tarsune::world {
class PlayerCommand;
class World;
}

namespace tarsune::client::gui {

// The client's one way of handing a command to a server: the game server's
// connection (0) unless another is named (the master server's).
class ServerCommand {
public:
    static constexpr int GAME_SERVER = 0;

    // Queues the command for the connection; without a network it is
    // dropped with a warning.
    static void send(const orvek::gui::GUI& gui, unsigned short command, const orvek::core::Packet& packet,
                     int connection = GAME_SERVER);
    // The same on the TCP client given.
    static void send(orvek::network::tcp::Client& client, unsigned short command, const orvek::core::Packet& packet,
                     int connection = GAME_SERVER);
    // A player's command to the game server: its number and its payload.
    static void send(const orvek::gui::GUI& gui, const tarsune::world::PlayerCommand& command);
    // Sends a player's command and applies it to the client's world for its
    // controlled player at once, where the player must see the change before
    // the server's records come back. The client's world checks it first: a
    // command it refuses is neither sent nor applied, and the world screen's
    // caption tells the player why (the reason the server would give), which
    // is returned; empty when the command went out.
    static std::optional<std::string> perform(const orvek::gui::GUI& gui, const tarsune::world::PlayerCommand& command,
                        tarsune::world::World& world);
};

} // namespace tarsune::client::gui
