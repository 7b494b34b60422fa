#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit guards its territory; the order never ends by itself. Tag "guard".
class Actions::Guard : public Actions::Action {
public:
    explicit Guard(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
};

} // namespace tarsune::world
