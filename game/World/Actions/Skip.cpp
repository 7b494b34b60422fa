#include "game/World/Actions/Skip.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Skip::Skip(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
