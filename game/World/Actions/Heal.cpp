/*
 * Keeps a hurt unit in place. Both checks need health below 1.0, so 0.99 passes and exactly 1.0 is
 * refused.
 */
#include "game/World/Actions/Heal.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Heal::Heal(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Heal::canExecute(Unit& unit) const {
    return unit.getHealth() < 1.0;
}

bool Actions::Heal::execute(Unit& unit) const {
    return unit.holdPositionUntilHealed();
}

bool Actions::Heal::isValid(Unit& unit) const {
    return unit.getHealth() < 1.0;
}

} // namespace tarsune::world
