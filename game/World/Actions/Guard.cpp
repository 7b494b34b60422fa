#include "game/World/Actions/Guard.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Guard::Guard(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
