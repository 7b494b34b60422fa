#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit skips its turn; the order never ends by itself. Tag "skip".
class Actions::Skip : public Actions::Action {
public:
    explicit Skip(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
};

} // namespace tarsune::world
