#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// The unit turns the ecoregion of its target into the next better one of
// its chain ("Desert", "Savanna", "Tropical"; "Arctic", "Tundra", "Grassland"). Tag "improveEcoregion".
class Actions::ImproveEcoregion : public Actions::Action {
public:
    explicit ImproveEcoregion(const boost::property_tree::ptree& element);

    bool isValid(Unit& unit) const override;
    bool execute(Unit& unit) const override;
    bool canExecute(Unit& unit) const override;
};

} // namespace tarsune::world
