#include "game/World/Actions/CheckForUnits.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::CheckForUnits::CheckForUnits(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
