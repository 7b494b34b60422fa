#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation kills every unit on its target. Tag "killAllUnits".
class Actions::KillAllUnits : public Actions::Action {
public:
    explicit KillAllUnits(const boost::property_tree::ptree& element);
    bool canExecute(Operation& operation) const override;
    bool execute(Operation& operation) const override;
};

} // namespace tarsune::world
