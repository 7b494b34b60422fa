/*
 * Takes a named feature off a unit's target territory or off every territory in an operation's
 * area. The name is the key throughout: the unit checks test the target for it, the removals pass
 * it on, and the priority query looks its record up. A unit order is checked through canExecute,
 * which adds the ability to move to isValid.
 */
#include "game/World/Actions/RemoveFeature.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/FeatureManager.h"
#include "game/World/World.h"

namespace tarsune::world {

Actions::RemoveFeature::RemoveFeature(const boost::property_tree::ptree& element)
    : feature(element.get<std::string>("<xmlattr>.feature")),
      radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)),
      landscapingPriority(DataReader::getDouble(element, "<xmlattr>.landscapingPriority", 0.0)) {}

// The null test comes first because a unit may have no target; such an order is invalid.
bool Actions::RemoveFeature::isValid(Unit& unit) const {
    const Territory* target = unit.getTarget();
    return target != nullptr && target->hasFeature(feature);
}

std::string Actions::RemoveFeature::getObstacle(Unit& unit) const {
    return unit.getTarget() != nullptr && unit.getTarget()->hasFeature(feature) ? "" : "Orders/FeatureAbsent";
}

// Reports true even without a target, so the result does not tell whether something was removed.
bool Actions::RemoveFeature::execute(Unit& unit) const {
    if (Territory* target = unit.getTarget()) {
        target->removeFeature(feature);
    }
    return true;
}

bool Actions::RemoveFeature::execute(Operation& operation) const {
    for (Territory* territory : getArea(operation, radius)) {
        territory->removeFeature(feature);
    }
    return true;
}

bool Actions::RemoveFeature::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

// Asks the territory for a value worked out per player, not the stored number.
double Actions::RemoveFeature::getLandscapingPriority(const Player& player, const Territory& territory) const {
    return territory.getLandscapePriorityToRemoveFeature(player,
                                                         territory.getWorld().getFeatureManager().get(feature));
}

} // namespace tarsune::world
