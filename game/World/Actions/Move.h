#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit moves one leg along its path toward its target. Tag "move".
class Actions::Move : public Actions::Action {
public:
    explicit Move(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
};

} // namespace tarsune::world
