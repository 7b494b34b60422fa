#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit dies. Tag "kill".
class Actions::Kill : public Actions::Action {
public:
    explicit Kill(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
};

} // namespace tarsune::world
