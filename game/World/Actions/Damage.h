#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation damages the units, and cities where its type says so, over
// its area. Tag "damage".
class Actions::Damage : public Actions::Action {
public:
    explicit Damage(const boost::property_tree::ptree& element);
    unsigned int getRadius() const { return radius; }

    bool canExecute(Operation& operation) const override;
    bool execute(Operation& operation) const override;
private:
    unsigned int radius;
};

} // namespace tarsune::world
