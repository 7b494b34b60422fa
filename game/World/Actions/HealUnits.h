#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation heals its owner's units on its target to full health. Tag "healUnits".
class Actions::HealUnits : public Actions::Action {
public:
    explicit HealUnits(const boost::property_tree::ptree& element);
    bool execute(Operation& operation) const override;
};

} // namespace tarsune::world
