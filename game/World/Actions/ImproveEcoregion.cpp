/*
 * Moves the target's ecoregion along a fixed table of steps. Check and execution share the table,
 * so both go by the same steps.
 */
#include "game/World/Actions/ImproveEcoregion.h"

#include <boost/property_tree/ptree.hpp>
#include "game/World/Unit.h"

namespace tarsune::world {

namespace {

// Each ecoregion and the next better one of its chain.
const Actions::Action::EcoregionStep NEXT[] = {
    {"Desert", "Savanna"},
    {"Savanna", "Tropical"},
    {"Arctic", "Tundra"},
    {"Tundra", "Grassland"},
};

} // namespace

Actions::ImproveEcoregion::ImproveEcoregion(const boost::property_tree::ptree& /*element*/) {}

// "Tropical" and "Grassland" appear in the table only as results, so it offers no step onward from
// them.
bool Actions::ImproveEcoregion::isValid(Unit& unit) const {
    return canChangeEcoregion(unit, NEXT);
}

bool Actions::ImproveEcoregion::execute(Unit& unit) const {
    changeEcoregion(unit, NEXT);
    return true;
}

bool Actions::ImproveEcoregion::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

} // namespace tarsune::world
