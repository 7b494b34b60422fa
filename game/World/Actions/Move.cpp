#include "game/World/Actions/Move.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Move::Move(const boost::property_tree::ptree& /*element*/) {}

bool Actions::Move::execute(Unit& unit) const {
    // Without a route the unit cancels its order itself.
    return unit.move();
}

} // namespace tarsune::world
