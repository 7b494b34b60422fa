#include "game/World/Actions/KillAllUnits.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::KillAllUnits::KillAllUnits(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
