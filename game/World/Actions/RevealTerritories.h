#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation reveals its area to its owner. Tag "revealTerritories".
class Actions::RevealTerritories : public Actions::Action {
public:
    explicit RevealTerritories(const boost::property_tree::ptree& element);
    unsigned int getRadius() const { return radius; }

    bool execute(Operation& operation) const override;
private:
    unsigned int radius;
};

} // namespace tarsune::world
