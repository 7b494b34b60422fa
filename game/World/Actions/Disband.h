#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit is disbanded, its owner paid its sell value unless told otherwise. Tag "disband".
class Actions::Disband : public Actions::Action {
public:
    explicit Disband(const boost::property_tree::ptree& element);

    bool execute(Unit& unit) const override;
    bool hasGainCredits() const { return gainCredits; }

private:
    bool gainCredits;
};

} // namespace tarsune::world
