/*
 * Disbands the unit and passes on the flag for gaining credits, which is on unless the data turns
 * it off.
 */
#include "game/World/Actions/Disband.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::Disband::Disband(const boost::property_tree::ptree& element)
    : gainCredits(DataReader::getBool(element, "<xmlattr>.gainCredits", true)) {}

bool Actions::Disband::execute(Unit& unit) const {
    return unit.disband(gainCredits);
}

} // namespace tarsune::world
