#include "game/Client/GUI/ServerCommand.h"

#include <string>

#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"

namespace tarsune::client::gui {

void ServerCommand::send(const orvek::gui::GUI& gui, unsigned short command, const orvek::core::Packet& packet) {
    orvek::network::Network* network = gui.getNetwork();
    if (network == nullptr) {
        ORVEK_WARNING("No network for command " + std::to_string(command) + ".");
        return;
    }
    network->getTCPClient().addMessage(command, packet, 0);
}

} // namespace tarsune::client::gui
