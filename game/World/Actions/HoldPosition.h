#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit holds its position; the order never ends by itself. Tag "holdPosition".
class Actions::HoldPosition : public Actions::Action {
public:
    explicit HoldPosition(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
};

} // namespace tarsune::world
