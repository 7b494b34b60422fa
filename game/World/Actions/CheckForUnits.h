#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Condition: units of the operation's owner or of an ally on its target. Tag "checkForUnits".
class Actions::CheckForUnits : public Actions::Action {
public:
    explicit CheckForUnits(const boost::property_tree::ptree& element);

    bool canExecute(Operation& operation) const override;
    bool isValid(Operation& operation) const override;
};

} // namespace tarsune::world
