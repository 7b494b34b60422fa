#include "game/World/Actions/Attack.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Attack::Attack(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Attack::canExecute(Unit& unit) const {
    return unit.canMove() && unit.canAttack();
}

bool Actions::Attack::execute(Unit& unit) const {
    return unit.attack();
}

bool Actions::Attack::isValid(Unit& unit) const {
    // A city or a unit still standing of a player at war with the owner.
    const Territory* target = unit.getTarget();
    const Player* player = unit.getPlayer();
    return target != nullptr && player != nullptr && target->hasEnemy(*player);
}

} // namespace tarsune::world
