/*
 * Hands commands to the TCP client as messages and runs a player's own commands on the client's
 * world as well. The send overloads narrow down to one call: a player's command becomes its number
 * and packet, the GUI supplies the network's client, and that client takes the message. perform
 * puts a check in front of this path and applies the command behind it, so a refused command
 * leaves both the connection and the world untouched.
 */
#include "game/Client/GUI/ServerCommand.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Commands/PlayerCommand.h"
#include "game/World/Player.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

namespace {

// Shows why the client's world refused a command as the world screen's
// caption (the screen is a child of the GUI's root while a game runs), its
// first letter in capitals; the reason is the server's own text.
void tellRefusal(const orvek::gui::GUI& gui, std::string reason) {
    // An empty reason has no first letter to change. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF, which a signed char holds for bytes
    // above 127.
    if (!reason.empty()) {
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    }
    for (orvek::gui::Component* child : gui.getChildren()) {
        // The first world screen with a HUD takes the caption; when there is none, the reason is
        // found in the log alone.
        if (auto* screen = dynamic_cast<world::WorldScreen*>(child); screen != nullptr && screen->getHUD() != nullptr) {
            screen->getHUD()->setMessageCaption(orvek::video::Text::fromPlainLine(reason));
            return;
        }
    }
}

} // namespace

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

std::optional<std::string> ServerCommand::perform(const orvek::gui::GUI& gui,
                                                  const tarsune::world::PlayerCommand& command,
                                                  tarsune::world::World& world) {
    const unsigned int player = world.getController().getID();
    std::optional<std::string> refusal = command.check(world, player);
    if (refusal) {
        orvek::core::logger.logInfo("Command " + std::to_string(command.getNumber()) + " not sent: " + *refusal);
        tellRefusal(gui, *refusal);
        return refusal;
    }
    send(gui, command);
    // The player's ID is read once, so the command changes the world for the same player it was
    // checked for.
    command.apply(world, player);
    return std::nullopt;
}

} // namespace tarsune::client::gui
