/*
 * Has the unit kill itself off and returns what the unit reports.
 */
#include "game/World/Actions/Kill.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Kill::Kill(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Kill::execute(Unit& unit) const {
    return unit.kill();
}

} // namespace tarsune::world
