#include "game/World/Actions/SpawnStarterUnits.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::SpawnStarterUnits::SpawnStarterUnits(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
