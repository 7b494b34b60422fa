/*
 * Gives a unit an order and a target territory in place of its automation. The order travels as a
 * name, which check looks up in the unit's type. apply fetches the unit, changes it in three steps
 * and announces it once at the end, so the message follows the complete change.
 */
#include "game/World/Commands/UnitOrder.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

UnitOrder::UnitOrder(const Unit& unit)
    : unit(static_cast<unsigned short>(unit.getID())), order(unit.getOrderName()),
      target(static_cast<unsigned short>(unit.getTarget() == nullptr ? 0xFFFFu : unit.getTarget()->getID())) {}

std::optional<std::string> UnitOrder::check(const World& world, unsigned int sender) const {
    const Unit* ordered = world.getUnitManager().contains(unit);
    if (ordered == nullptr) {
        return "Unit with ID " + orvek::core::toString(unit) + " does not exist.";
    }
    // A unit that has no player is refused with the same answer.
    if (ordered->getPlayer() == nullptr || ordered->getPlayer()->getID() != sender) {
        return "the unit belongs to another player.";
    }
    // An empty name skips the type altogether, so an order can be cleared even on a unit without a
    // type; a named order needs a type that knows it.
    if (!order.empty() && (ordered->getType() == nullptr || ordered->getType()->getOrderByName(order) == nullptr)) {
        return "the unit has no order \"" + order + "\".";
    }
    // Tested for an empty order too, so a command that clears an order still has to name an
    // existing territory.
    if (world.getTerritoryManager().contains(target) == nullptr) {
        return "Territory with ID " + orvek::core::toString(target) + " does not exist.";
    }
    return std::nullopt;
}

void UnitOrder::apply(World& world, unsigned int) const {
    Unit& ordered = world.getUnitManager().get(unit);
    ordered.setAutomatized(false);
    ordered.setOrderByName(order, true);
    ordered.setTarget(world.getTerritoryManager().contains(target), true);
    world.sendMessage(WorldMessage::UNIT_CHANGED, &ordered);
}

void UnitOrder::describe(CommandFields& fields) {
    fields.u16(unit);
    fields.text(order);
    fields.u16(target);
}

} // namespace tarsune::world
