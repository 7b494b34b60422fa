#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit holds its position until its health is full. Tag "holdPositionUntilHealed".
class Actions::Heal : public Actions::Action {
public:
    explicit Heal(const boost::property_tree::ptree& element);

    bool canExecute(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool isValid(Unit& unit) const override;
};

} // namespace tarsune::world
