#include "game/World/Actions/CheckForMovement.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::CheckForMovement::CheckForMovement(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
