#include "game/World/Actions/Damage.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::Damage::Damage(const boost::property_tree::ptree& element)
    : radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)) {}

} // namespace tarsune::world
