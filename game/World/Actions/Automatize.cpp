#include "game/World/Actions/Automatize.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::Automatize::Automatize(const boost::property_tree::ptree& element)
    : restrictToClosestCity(DataReader::getBool(element, "<xmlattr>.restrictToClosestCity", false)) {}

} // namespace tarsune::world
