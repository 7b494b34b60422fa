#include "game/World/Actions/Attack.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Attack::Attack(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
