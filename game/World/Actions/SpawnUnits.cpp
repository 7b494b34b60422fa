#include "game/World/Actions/SpawnUnits.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::SpawnUnits::SpawnUnits(const boost::property_tree::ptree& element)
    : armor(element.get<std::string>("<xmlattr>.armor")),
      count(DataReader::getUnsignedInt(element, "<xmlattr>.count", 1)),
      device(element.get<std::string>("<xmlattr>.device")),
      type(element.get<std::string>("<xmlattr>.type")),
      weapon(element.get<std::string>("<xmlattr>.weapon")) {}

} // namespace tarsune::world
