/*
 * Moves a number of colonists between two pools of a city as a placement by hand. A count too
 * large for its byte is stopped when the command is built; ownership and the pools are tested in
 * check, and apply passes the three values on to the city.
 */
#include "game/World/Commands/TransferColonists.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/World.h"

namespace tarsune::world {

TransferColonists::TransferColonists(const City& city, unsigned int from, unsigned int to, unsigned int count)
    : city(static_cast<unsigned short>(city.getID())), from(static_cast<unsigned char>(from)),
      to(static_cast<unsigned char>(to)), count(static_cast<unsigned char>(count)) {
    // Here count is the parameter, which hides the member of the same name. The member has already
    // been narrowed: 300 would be stored as 44, so testing the member could never find the excess.
    if (count > COUNT_MAX) {
        throw orvek::core::Exception("A transfer cannot carry " + orvek::core::toString(count) + " colonists.");
    }
}

std::optional<std::string> TransferColonists::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    // Both pools must be below 4 and differ: 0 to 3 passes, 2 to 2 and 1 to 4 do not.
    if (from >= POOLS || to >= POOLS || from == to) {
        return "colonist pools " + orvek::core::toString(static_cast<unsigned int>(from)) + " and " +
               orvek::core::toString(static_cast<unsigned int>(to)) + " are no transfer.";
    }
    return std::nullopt;
}

void TransferColonists::apply(World& world, unsigned int) const {
    // Colonists the player places by hand stay where the player put them,
    // and a move back undoes the lock the placement set.
    world.getCityManager().get(city).placeColonistsByHand(from, to, count);
}

void TransferColonists::describe(CommandFields& fields) {
    fields.u16(city);
    fields.u8(from);
    fields.u8(to);
    fields.u8(count);
}

} // namespace tarsune::world
