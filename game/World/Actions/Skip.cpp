/*
 * Passes the order to the unit's own skip and returns its answer unchanged.
 */
#include "game/World/Actions/Skip.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Skip::Skip(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Skip::execute(Unit& unit) const {
    return unit.skip();
}

} // namespace tarsune::world
