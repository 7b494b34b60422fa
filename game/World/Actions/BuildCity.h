#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit founds a city on its target. Tag "buildCity".
class Actions::BuildCity : public Actions::Action {
public:
    explicit BuildCity(const boost::property_tree::ptree& element);
    bool canExecute(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    // The owner may found a city on the target.
    bool isValid(Unit& unit) const override;
    // What stands in the way of the city on the target (Territory::getCityObstacle).
    std::string getObstacle(Unit& unit) const override;
};

} // namespace tarsune::world
