/*
 * Moves the ecoregion at a unit's target one step along a fixed table. Tropical becomes Savanna,
 * and a second order makes that Desert. Desert and Arctic have no row of their own, so both chains
 * end there.
 */
#include "game/World/Actions/WorsenEcoregion.h"

#include <boost/property_tree/ptree.hpp>
#include "game/World/Unit.h"

namespace tarsune::world {

namespace {

// Each ecoregion and the next worse one of its chain.
const Actions::Action::EcoregionStep NEXT[] = {
    {"Tropical", "Savanna"},
    {"Savanna", "Desert"},
    {"Grassland", "Tundra"},
    {"Tundra", "Arctic"},
};

} // namespace

Actions::WorsenEcoregion::WorsenEcoregion(const boost::property_tree::ptree& /*element*/) {}

bool Actions::WorsenEcoregion::isValid(Unit& unit) const {
    return canChangeEcoregion(unit, NEXT);
}

// Returns true whatever the change did; isValid tests the same table beforehand.
bool Actions::WorsenEcoregion::execute(Unit& unit) const {
    changeEcoregion(unit, NEXT);
    return true;
}

bool Actions::WorsenEcoregion::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

} // namespace tarsune::world
