#include "game/World/Actions/Kill.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Kill::Kill(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
