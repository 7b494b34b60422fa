/*
 * Drops a unit from a city of its owner onto land. Availability asks about the player alone,
 * validity adds the places involved, and canExecute adds the ability to move.
 */
#include "game/World/Actions/Drop.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/City.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Drop::Drop(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Drop::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

bool Actions::Drop::isAvailable(const Player& player) const {
    // Only idle drop pods are listed.
    return !player.getOperationsWithCategory(OperationType::DROP_POD).empty();
}

bool Actions::Drop::isValid(Unit& unit) const {
    const Player* player = unit.getPlayer();
    const Territory* target = unit.getTarget();
    const Territory* territory = unit.getTerritory();
    // The owner is tested before isAvailable, which takes it by reference.
    if (player == nullptr || target == nullptr || territory == nullptr || !isAvailable(*player)) {
        return false;
    }
    if (!target->isLand()) {
        return false;
    }
    const City* city = territory->getCity();
    // The city must be where the unit stands now and belong to the same player; an ally's city
    // does not do.
    if (city == nullptr || city->getPlayer() != player) {
        return false;
    }
    return player->hasSightedTerritory(*target) && player->canEnterTerritory(*target) &&
           !target->hasEnemyUnits(*player);
}

bool Actions::Drop::execute(Unit& unit) const {
    return unit.drop();
}

} // namespace tarsune::world
