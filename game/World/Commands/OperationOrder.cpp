/*
 * Gives an operation an order and a target territory on behalf of its player. check refuses what
 * apply could not look up, apply sets both, and perform then asks the order's actions whether they
 * can execute, clearing both when they cannot. That last question is put to the operation with its
 * new order and target in place, so it comes after apply and not in check.
 */
#include "game/World/Commands/OperationOrder.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/Actions.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

// A territory with this ID could not be ordered as a target, since the value means none.
constexpr unsigned short NO_TARGET = 0xFFFFu;

} // namespace

OperationOrder::OperationOrder(const Operation& operation)
    : operation(static_cast<unsigned short>(operation.getID())),
      order(operation.getOrder() == nullptr ? std::string() : operation.getOrder()->getName()),
      target(static_cast<unsigned short>(operation.getTerritory() == nullptr ? NO_TARGET
                                                                             : operation.getTerritory()->getID())) {}

std::optional<std::string> OperationOrder::check(const World& world, unsigned int sender) const {
    const Operation* ordered = world.getOperationManager().contains(operation);
    // An operation without a type has no orders to take.
    if (ordered == nullptr || !ordered->hasType()) {
        return "Operation with ID " + orvek::core::toString(operation) + " does not exist.";
    }
    // An operation without a player is refused for every sender.
    if (ordered->getPlayer() == nullptr || ordered->getPlayer()->getID() != sender) {
        return "the operation belongs to another player.";
    }
    if (ordered->hasStallingState()) {
        return "the operation is deploying.";
    }
    if (ordered->getType().getOrder(order) == nullptr) {
        return "the operation has no order \"" + order + "\".";
    }
    if (target != NO_TARGET && world.getTerritoryManager().contains(target) == nullptr) {
        return "Territory with ID " + orvek::core::toString(target) + " does not exist.";
    }
    return std::nullopt;
}

// Looks everything up again without testing the results, so it relies on check having passed on
// the same state of the world.
void OperationOrder::apply(World& world, unsigned int) const {
    Operation& ordered = world.getOperationManager().get(operation);
    ordered.setTerritory(target == NO_TARGET ? nullptr : world.getTerritoryManager().contains(target));
    ordered.setOrder(ordered.getType().getOrder(order));
}

std::optional<std::string> OperationOrder::perform(World& world, unsigned int sender) const {
    std::optional<std::string> refusal = PlayerCommand::perform(world, sender);
    if (refusal) {
        return refusal;
    }
    Operation& ordered = world.getOperationManager().get(operation);
    if (!ordered.getOrder()->getActions().canExecute(ordered)) {
        // Both are cleared, not set back: an earlier order and target are lost even though the
        // command is refused, which is why the change is still announced.
        ordered.setTerritory(nullptr);
        ordered.setOrder(nullptr);
        world.sendMessage(WorldMessage::OPERATION_CHANGED, &ordered);
        return "the order's actions cannot execute.";
    }
    return std::nullopt;
}

// The sequence of these calls is the payload's layout, for writing and reading alike.
void OperationOrder::describe(CommandFields& fields) {
    fields.u16(operation);
    fields.text(order);
    fields.u16(target);
}

} // namespace tarsune::world
