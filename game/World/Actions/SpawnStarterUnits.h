#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation spawns the starting units of its owner's modifiers on its
// target. Tag "spawnStarterUnits".
class Actions::SpawnStarterUnits : public Actions::Action {
public:
    explicit SpawnStarterUnits(const boost::property_tree::ptree& element);
    bool canExecute(Operation& operation) const override;
    bool execute(Operation& operation) const override;
};

} // namespace tarsune::world
