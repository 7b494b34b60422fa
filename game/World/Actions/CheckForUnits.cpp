/*
 * Lets an operation pass only where its owner or an ally has units on the target; both checks give
 * the same answer.
 */
#include "game/World/Actions/CheckForUnits.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"

namespace tarsune::world {

Actions::CheckForUnits::CheckForUnits(const boost::property_tree::ptree& /*element*/) {}

bool Actions::CheckForUnits::canExecute(Operation& operation) const {
    return isValid(operation);
}

bool Actions::CheckForUnits::isValid(Operation& operation) const {
    const Territory* target = operation.getTerritory();
    const Player* player = operation.getPlayer();
    // Without a target or an owner there is nothing to compare, so the condition fails.
    if (target == nullptr || player == nullptr) {
        return false;
    }
    return target->hasPlayerUnits(*player) || target->hasAllyUnits(*player);
}

} // namespace tarsune::world
