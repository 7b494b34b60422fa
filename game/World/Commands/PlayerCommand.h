#pragma once

#include <optional>
#include <string>

#include "engine/Core/Packet.h"

namespace tarsune::world {

class CommandFields;
class World;

// A command a player's client sends to the game server: its number on the
// wire (tarsune::core::Command), its fields (one description that writes,
// reads and checks the payload), the checks of the server and its
// application to a world. The client applies a command to its own world too
// where the player must see the change before the server's records arrive.
//
// A refusal is the reason as text; an empty optional means the command was
// taken.
class PlayerCommand {
public:
    virtual ~PlayerCommand() = default;

    // The command's number, its class's NUMBER.
    virtual unsigned short getNumber() const = 0;
    // The payload to send.
    orvek::core::Packet write() const;
    // Fills the fields from the payload; the reason when the payload does not
    // hold exactly the fields.
    std::optional<std::string> read(orvek::core::Packet& packet);
    // Why the world refuses the command of the player with the ID; empty
    // when it takes it.
    virtual std::optional<std::string> check(const World& world, unsigned int sender) const = 0;
    // Applies a command that check took.
    virtual void apply(World& world, unsigned int sender) const = 0;
    // check, then apply when nothing was refused.
    virtual std::optional<std::string> perform(World& world, unsigned int sender) const;
    // The server's handling of a payload the player with the ID sent: read,
    // checked and applied, or refused with the reason.
    std::optional<std::string> receive(World& world, orvek::core::Packet& payload, unsigned int sender);

    // Whether a name a player gives a city, a unit or a design may stand:
    // no control characters and not too long. Empty names are accepted (a
    // city then draws a fresh one, a unit shows its default name); the
    // client checks a name it sends by the same pattern.
    static bool isAcceptableName(const std::string& name);

protected:
    // Names the fields in their order on the wire.
    virtual void describe(CommandFields& fields) = 0;
};

} // namespace tarsune::world
