/*
 * Destroys a feature of one type at the unit's target. The type name from data is turned into a
 * number once, at construction, and the check and the execution both use that number.
 */
#include "game/World/Actions/DestroyFeatureWithType.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::DestroyFeatureWithType::DestroyFeatureWithType(const boost::property_tree::ptree& element)
    : featureType(Feature::getTypeFromTypeName(element.get<std::string>("<xmlattr>.featureType"))) {}

// Looks at the unit's target, which must be set.
bool Actions::DestroyFeatureWithType::isValid(Unit& unit) const {
    const Territory* target = unit.getTarget();
    return target != nullptr && target->hasFeatureWithType(featureType);
}

bool Actions::DestroyFeatureWithType::canExecute(Unit& unit) const {
    return unit.canMove() && isValid(unit);
}

// The unit's own result is passed on as the result of the action.
bool Actions::DestroyFeatureWithType::execute(Unit& unit) const {
    return unit.destroyFeatureWithType(featureType);
}

} // namespace tarsune::world
