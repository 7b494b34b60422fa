#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Hands the unit to its owner's computer-player agents: the unit is marked
// automated, its home is set to the nearest own city or cleared, and a
// former is planned at once by the threat, retreat and landscape agents of
// its owner, human or not, with the orders they give announced. The list
// always stops here. Tag "automatize".
class Actions::Automatize : public Actions::Action {
public:
    explicit Automatize(const boost::property_tree::ptree& element);
    bool hasRestrictToClosestCity() const { return restrictToClosestCity; }

    bool execute(Unit& unit) const override;

private:
    bool restrictToClosestCity;
};

} // namespace tarsune::world
