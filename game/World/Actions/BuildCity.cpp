/*
 * Lets a unit found a city on its target, leaving the territory to decide whether the owner may.
 * Executing also needs a unit that can move.
 */
#include "game/World/Actions/BuildCity.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::BuildCity::BuildCity(const boost::property_tree::ptree& /*element*/) {}

bool Actions::BuildCity::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

// Reports true whatever comes of the founding, and repeats none of the checks above.
bool Actions::BuildCity::execute(Unit& unit) const {
    unit.buildCity();
    return true;
}

bool Actions::BuildCity::isValid(Unit& unit) const {
    return unit.getTarget() != nullptr && unit.getPlayer() != nullptr &&
           unit.getTarget()->canAddCity(*unit.getPlayer());
}

std::string Actions::BuildCity::getObstacle(Unit& unit) const {
    // Tested first because the owner is dereferenced below.
    if (unit.getTarget() == nullptr || unit.getPlayer() == nullptr) {
        return "Orders/BuildCityNotHere";
    }
    return unit.getTarget()->getCityObstacle(*unit.getPlayer());
}

} // namespace tarsune::world
