#include "game/World/Actions/HoldPosition.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::HoldPosition::HoldPosition(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
