#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit lands on its target through one of its owner's idle drop pods. Tag "drop".
class Actions::Drop : public Actions::Action {
public:
    explicit Drop(const boost::property_tree::ptree& element);

    bool canExecute(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool isAvailable(const Player& player) const override;
    bool isValid(Unit& unit) const override;
};

} // namespace tarsune::world
