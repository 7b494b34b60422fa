#include "game/World/Actions/RevealTerritories.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::RevealTerritories::RevealTerritories(const boost::property_tree::ptree& element)
    : radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 1)) {}

} // namespace tarsune::world
