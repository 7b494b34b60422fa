/*
 * Gives a unit the name the command carries and announces the change. The constructor takes the
 * name from the unit itself, so the unit must bear the new name before the command is built. apply
 * looks the unit up again by its ID and counts on check having found it.
 */
#include "game/World/Commands/RenameUnit.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

RenameUnit::RenameUnit(const Unit& unit) : unit(static_cast<unsigned short>(unit.getID())), name(unit.getName()) {}

std::optional<std::string> RenameUnit::check(const World& world, unsigned int sender) const {
    const Unit* named = world.getUnitManager().contains(unit);
    if (named == nullptr) {
        return "Unit with ID " + orvek::core::toString(unit) + " does not exist.";
    }
    // A unit without a player is refused with the same text as a foreign one, and the null test
    // must stand before getID.
    if (named->getPlayer() == nullptr || named->getPlayer()->getID() != sender) {
        return "the unit belongs to another player.";
    }
    if (!isAcceptableName(name)) {
        return "the name is too long or holds control characters.";
    }
    return std::nullopt;
}

void RenameUnit::apply(World& world, unsigned int) const {
    Unit& named = world.getUnitManager().get(unit);
    named.setName(name);
    world.sendMessage(WorldMessage::UNIT_CHANGED, &named);
}

void RenameUnit::describe(CommandFields& fields) {
    fields.u16(unit);
    fields.text(name);
}

} // namespace tarsune::world
