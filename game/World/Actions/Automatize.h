#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Hands the unit to its owner's computer-player agents. Tag "automatize".
class Actions::Automatize : public Actions::Action {
public:
    explicit Automatize(const boost::property_tree::ptree& element);
    bool hasRestrictToClosestCity() const { return restrictToClosestCity; }

private:
    bool restrictToClosestCity;
};

} // namespace tarsune::world
