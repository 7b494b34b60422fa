#include "game/Client/GUI/ServerCommand.h"

#include <string>

#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "game/World/Commands/PlayerCommand.h"
#include "game/World/Player.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

void ServerCommand::send(const orvek::gui::GUI& gui, unsigned short command, const orvek::core::Packet& packet,
                         int connection) {
    orvek::network::Network* network = gui.getNetwork();
    if (network == nullptr) {
        ORVEK_WARNING("No network for command " + std::to_string(command) + ".");
        return;
    }
    send(network->getTCPClient(), command, packet, connection);
}

void ServerCommand::send(orvek::network::tcp::Client& client, unsigned short command, const orvek::core::Packet& packet,
                         int connection) {
    client.addMessage(command, packet, connection);
}

void ServerCommand::send(const orvek::gui::GUI& gui, const tarsune::world::PlayerCommand& command) {
    send(gui, command.getNumber(), command.write());
}

void ServerCommand::perform(const orvek::gui::GUI& gui, const tarsune::world::PlayerCommand& command,
                            tarsune::world::World& world) {
    send(gui, command);
    command.apply(world, world.getController().getID());
}

} // namespace tarsune::client::gui
