/*
 * Gives the player commands their common course: receive reads the payload and passes on to
 * perform, which checks and then applies, stopping at the first refusal. write and read both run
 * the class's describe with CommandFields in a different mode, so the two layouts cannot drift
 * apart.
 */
#include "game/World/Commands/PlayerCommand.h"

#include <boost/regex.hpp>

#include "game/Core/RegEx.h"
#include "game/World/Commands/CommandFields.h"

namespace tarsune::world {

orvek::core::Packet PlayerCommand::write() const {
    orvek::core::Packet packet;
    CommandFields fields(packet, CommandFields::Mode::WRITE);
    // Writing only reads the fields.
    const_cast<PlayerCommand*>(this)->describe(fields);
    return packet;
}

std::optional<std::string> PlayerCommand::read(orvek::core::Packet& packet) {
    CommandFields fields(packet, CommandFields::Mode::READ);
    describe(fields);
    return fields.finish();
}

std::optional<std::string> PlayerCommand::perform(World& world, unsigned int sender) const {
    std::optional<std::string> refusal = check(world, sender);
    if (!refusal) {
        apply(world, sender);
    }
    return refusal;
}

std::optional<std::string> PlayerCommand::receive(World& world, orvek::core::Packet& payload, unsigned int sender) {
    std::optional<std::string> refusal = read(payload);
    // A payload that does not read properly ends here, so check and apply do not run on partly
    // filled fields.
    return refusal ? refusal : perform(world, sender);
}

bool PlayerCommand::isAcceptableName(const std::string& name) {
    // The whole name must match the pattern; a matching part is not enough.
    return boost::regex_match(name, tarsune::core::RegEx::CITY_NAME);
}

} // namespace tarsune::world
