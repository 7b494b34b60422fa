#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// An operation removes a feature of a type over its area. Tag "removeFeatureWithType".
class Actions::RemoveFeatureWithType : public Actions::Action {
public:
    explicit RemoveFeatureWithType(const boost::property_tree::ptree& element);
    unsigned int getFeatureType() const { return featureType; }
    unsigned int getRadius() const { return radius; }

private:
    unsigned int featureType;
    unsigned int radius;
};

} // namespace tarsune::world
