/*
 * Kills the units on an operation's target, whoever owns them, with sight of the target by the
 * operation's owner as the condition.
 */
#include "game/World/Actions/KillAllUnits.h"

#include <boost/property_tree/ptree.hpp>
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"

namespace tarsune::world {

Actions::KillAllUnits::KillAllUnits(const boost::property_tree::ptree& /*element*/) {}

bool Actions::KillAllUnits::canExecute(Operation& operation) const {
    const Territory* target = operation.getTerritory();
    return target != nullptr && operation.getPlayer() != nullptr && operation.getPlayer()->hasSightedTerritory(*target);
}

bool Actions::KillAllUnits::execute(Operation& operation) const {
    // Only the target is tested again here, not the sighting; without one the result is still
    // true.
    if (Territory* target = operation.getTerritory()) {
        target->killAllUnits();
    }
    return true;
}

} // namespace tarsune::world
