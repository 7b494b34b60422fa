#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation grants its owner the operations of the owner's modifiers. Tag "spawnStarterOperations".
class Actions::SpawnStarterOperations : public Actions::Action {
public:
    explicit SpawnStarterOperations(const boost::property_tree::ptree& element);
    bool canExecute(Operation& operation) const override;
    bool execute(Operation& operation) const override;
};

} // namespace tarsune::world
