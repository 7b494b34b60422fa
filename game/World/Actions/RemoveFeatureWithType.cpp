/*
 * Reads a feature type name, converted once to its numeric type, and a radius that defaults to 0;
 * a missing name throws.
 */
#include "game/World/Actions/RemoveFeatureWithType.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Feature.h"

namespace tarsune::world {

Actions::RemoveFeatureWithType::RemoveFeatureWithType(const boost::property_tree::ptree& element)
    : featureType(Feature::getTypeFromTypeName(element.get<std::string>("<xmlattr>.featureType"))),
      radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)) {}

} // namespace tarsune::world
