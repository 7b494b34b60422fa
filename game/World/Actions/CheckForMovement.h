#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Condition: the unit can move. Tag "checkForMovement".
class Actions::CheckForMovement : public Actions::Action {
public:
    explicit CheckForMovement(const boost::property_tree::ptree& element);

    bool canExecute(Unit& unit) const override;
    bool isValid(Unit& unit) const override;
    // "Orders/NoMovesLeft" while the unit has no moves left.
    std::string getObstacle(Unit& unit) const override;
};

} // namespace tarsune::world
