#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit fights the defender of its target, or approaches it. Tag "attack".
class Actions::Attack : public Actions::Action {
public:
    explicit Attack(const boost::property_tree::ptree& element);

    bool canExecute(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool isValid(Unit& unit) const override;
};

} // namespace tarsune::world
