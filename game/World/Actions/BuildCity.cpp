#include "game/World/Actions/BuildCity.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::BuildCity::BuildCity(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
