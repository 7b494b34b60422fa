/*
 * Hands the sender's player the set of order names the command carries. check looks at the sender
 * alone, and apply counts on that check for the player it fetches.
 */
#include "game/World/Commands/SetDisabledFormerOrders.h"

#include <utility>

#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::world {

// Taken by value and moved, so a temporary is not copied; a std::set holds each name once, in
// sorted order.
SetDisabledFormerOrders::SetDisabledFormerOrders(std::set<std::string> names) : names(std::move(names)) {}

std::optional<std::string> SetDisabledFormerOrders::check(const World& world, unsigned int sender) const {
    if (world.getPlayerManager().contains(sender) == nullptr) {
        return "the player does not exist.";
    }
    return std::nullopt;
}

void SetDisabledFormerOrders::apply(World& world, unsigned int sender) const {
    world.getPlayerManager().get(sender).setDisabledFormerOrders(names);
}

void SetDisabledFormerOrders::describe(CommandFields& fields) {
    fields.texts(names, NAMES_MAX, "order names");
}

} // namespace tarsune::world
