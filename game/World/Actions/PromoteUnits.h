#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation raises its owner's units on its target by one rank. Tag "promoteUnits".
class Actions::PromoteUnits : public Actions::Action {
public:
    explicit PromoteUnits(const boost::property_tree::ptree& element);
    bool execute(Operation& operation) const override;
};

} // namespace tarsune::world
