#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Removes a feature from the unit's target, or over the area of an
// operation. The landscaping priority read with it is kept, not used. Tag "removeFeature".
class Actions::RemoveFeature : public Actions::Action {
public:
    explicit RemoveFeature(const boost::property_tree::ptree& element);
    const std::string& getFeature() const { return feature; }
    unsigned int getRadius() const { return radius; }
    double getLandscapingPriority() const { return landscapingPriority; }

    bool isValid(Unit& unit) const override;
    std::string getObstacle(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool execute(Operation& operation) const override;

    bool canExecute(Unit& unit) const override;
    double getLandscapingPriority(const Player& player, const Territory& territory) const override;
private:
    std::string feature;
    unsigned int radius;
    double landscapingPriority;
};

} // namespace tarsune::world
