#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Adds a feature to the unit's target, or over the area of an operation; an
// order made of it is a landscaping order where the feature raises yields. Tag "addFeature".
class Actions::AddFeature : public Actions::Action {
public:
    explicit AddFeature(const boost::property_tree::ptree& element);
    unsigned int getDuration() const { return duration; }
    const std::string& getFeature() const { return feature; }
    unsigned int getRadius() const { return radius; }

    bool isValid(Unit& unit) const override;
    std::string getObstacle(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool execute(Operation& operation) const override;

    bool canExecute(Unit& unit) const override;
    double getLandscapingPriority(const Player& player, const Territory& territory) const override;
private:
    unsigned int duration;
    std::string feature;
    unsigned int radius;
};

} // namespace tarsune::world
