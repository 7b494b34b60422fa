/*
 * Leaves holding to the unit and hands its answer back as the result of the action.
 */
#include "game/World/Actions/HoldPosition.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::HoldPosition::HoldPosition(const boost::property_tree::ptree& /*element*/) {}

bool Actions::HoldPosition::execute(Unit& unit) const {
    return unit.holdPosition();
}

} // namespace tarsune::world
