#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Condition: a city on the unit's own territory or on an operation's target;
// unless allied, one of a player that is neither the subject's owner nor an ally. Tag "checkForCity".
class Actions::CheckForCity : public Actions::Action {
public:
    explicit CheckForCity(const boost::property_tree::ptree& element);
    bool isAllied() const { return allied; }

private:
    bool allied;
};

} // namespace tarsune::world
