#include "game/World/Actions/RemoveFeatureWithType.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"

namespace tarsune::world {

Actions::RemoveFeatureWithType::RemoveFeatureWithType(const boost::property_tree::ptree& element)
    : featureType(Feature::getTypeFromTypeName(element.get<std::string>("<xmlattr>.featureType"))),
      radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)) {}

bool Actions::RemoveFeatureWithType::execute(Operation& operation) const {
    for (Territory* territory : getArea(operation, radius)) {
        territory->removeFeatureWithType(featureType);
    }
    return true;
}

} // namespace tarsune::world
