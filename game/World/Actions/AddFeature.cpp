/*
 * Adds a feature, known by its name, to a unit's target or to each territory in an operation's
 * area. The checks look the name up in the world's feature manager each time they run, while both
 * forms of execution hand the bare name on to the territory.
 */
#include "game/World/Actions/AddFeature.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::world {

// The feature attribute is required: reading it throws when it is missing, whereas duration and
// radius fall back to 0.
Actions::AddFeature::AddFeature(const boost::property_tree::ptree& element)
    : duration(DataReader::getUnsignedInt(element, "<xmlattr>.duration", 0)),
      feature(element.get<std::string>("<xmlattr>.feature")),
      radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)) {}

bool Actions::AddFeature::isValid(Unit& unit) const {
    const Territory* target = unit.getTarget();
    return target != nullptr && target->supportsFeature(unit.getWorld().getFeatureManager().get(feature));
}

std::string Actions::AddFeature::getObstacle(Unit& unit) const {
    const Territory* target = unit.getTarget();
    if (target == nullptr) {
        return "Orders/FeatureNotHere";
    }
    return target->getFeatureObstacle(unit.getWorld().getFeatureManager().get(feature));
}

// A unit without a target counts as done: nothing is added and the result is still true.
bool Actions::AddFeature::execute(Unit& unit) const {
    if (Territory* target = unit.getTarget()) {
        target->addFeature(feature, duration);
    }
    return true;
}

// Radius matters only here, since the unit form touches just its one target.
bool Actions::AddFeature::execute(Operation& operation) const {
    for (Territory* territory : getArea(operation, radius)) {
        territory->addFeature(feature, duration);
    }
    return true;
}

bool Actions::AddFeature::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

double Actions::AddFeature::getLandscapingPriority(const Player& player, const Territory& territory) const {
    return territory.getLandscapePriorityToAddFeature(player, territory.getWorld().getFeatureManager().get(feature));
}

} // namespace tarsune::world
