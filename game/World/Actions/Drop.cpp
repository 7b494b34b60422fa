#include "game/World/Actions/Drop.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Drop::Drop(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
