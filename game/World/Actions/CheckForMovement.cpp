/*
 * Ties an order to the unit's ability to move. All three checks ask the unit the same question
 * anew, so their answers agree and follow its current state.
 */
#include "game/World/Actions/CheckForMovement.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Unit.h"

namespace tarsune::world {

Actions::CheckForMovement::CheckForMovement(const boost::property_tree::ptree& /*element*/) {}

bool Actions::CheckForMovement::canExecute(Unit& unit) const {
    return unit.canMove();
}

bool Actions::CheckForMovement::isValid(Unit& unit) const {
    return unit.canMove();
}

std::string Actions::CheckForMovement::getObstacle(Unit& unit) const {
    return unit.canMove() ? "" : "Orders/NoMovesLeft";
}

} // namespace tarsune::world
