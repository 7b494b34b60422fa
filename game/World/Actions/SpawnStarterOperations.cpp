#include "game/World/Actions/SpawnStarterOperations.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::SpawnStarterOperations::SpawnStarterOperations(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
