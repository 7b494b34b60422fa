/*
 * Reads the condition's one flag; an element without the attribute means allied.
 */
#include "game/World/Actions/CheckForCity.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::CheckForCity::CheckForCity(const boost::property_tree::ptree& element)
    : allied(DataReader::getBool(element, "<xmlattr>.allied", true)) {}

} // namespace tarsune::world
