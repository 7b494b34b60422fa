/*
 * Leaves guarding to the unit, whose own result becomes the result of the action.
 */
#include "game/World/Actions/Guard.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Guard::Guard(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Guard::execute(Unit& unit) const {
    return unit.guard();
}

} // namespace tarsune::world
