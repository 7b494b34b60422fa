#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit destroys a feature of a type where it stands. Tag "destroyFeatureWithType".
class Actions::DestroyFeatureWithType : public Actions::Action {
public:
    explicit DestroyFeatureWithType(const boost::property_tree::ptree& element);
    unsigned int getFeatureType() const { return featureType; }

    bool isValid(Unit& unit) const override;

    bool canExecute(Unit& unit) const override;
    bool execute(Unit& unit) const override;
private:
    unsigned int featureType;
};

} // namespace tarsune::world
