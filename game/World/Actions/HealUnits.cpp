#include "game/World/Actions/HealUnits.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::HealUnits::HealUnits(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
