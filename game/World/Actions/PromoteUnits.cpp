/*
 * Builds the action without reading anything from its data element.
 */
#include "game/World/Actions/PromoteUnits.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::PromoteUnits::PromoteUnits(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
