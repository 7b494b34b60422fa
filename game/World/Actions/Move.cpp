#include "game/World/Actions/Move.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::Move::Move(const boost::property_tree::ptree& /*element*/) {}

} // namespace tarsune::world
