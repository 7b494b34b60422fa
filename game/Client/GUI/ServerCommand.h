#pragma once

namespace orvek::core {
class Packet;
}

namespace orvek::gui {
class GUI;
}

namespace tarsune::client::gui {

// The client's way of handing a command to the game server.
class ServerCommand {
public:
    // Queues the command for the game server (connection 0); without a
    // network it is dropped with a warning.
    static void send(const orvek::gui::GUI& gui, unsigned short command, const orvek::core::Packet& packet);
};

} // namespace tarsune::client::gui
