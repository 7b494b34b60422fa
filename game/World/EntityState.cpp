/*
 * Builds a state from its XML attributes and picks an animation name. The values are fixed at
 * construction, so getRandomAnimation only reads them.
 */
#include "game/World/EntityState.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Rand.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

EntityState::EntityState(const std::pair<const std::string, boost::property_tree::ptree>& element)
    : duration(DataReader::getDouble(element.second, "<xmlattr>.duration", 0.0)),
      fadeInTime(DataReader::getDouble(element.second, "<xmlattr>.fadeInTime", 0.0)),
      fadeOutTime(DataReader::getDouble(element.second, "<xmlattr>.fadeOutTime", 0.0)),
      animation(element.second.get<std::string>("<xmlattr>.animation", "")),
      animationSpeed(DataReader::getDouble(element.second, "<xmlattr>.animationSpeed", 1.0)),
      animationVariations(DataReader::getUnsignedInt(element.second, "<xmlattr>.animationVariations", 0)),
      name(element.second.get<std::string>("<xmlattr>.name")),
      sound(element.second.get<std::string>("<xmlattr>.sound", "")) {}

std::string EntityState::getRandomAnimation() const {
    // This case has to return first: with 0 variations the unsigned upper bound below would wrap
    // to 4294967295.
    if (animationVariations == 0) {
        return animation;
    }
    // With animation "walk" and 3 variations the result is walk0, walk1 or walk2; a single
    // variation gives walk0, not walk.
    return animation + orvek::core::toString(orvek::core::getThreadRand()._get(0u, animationVariations - 1));
}

} // namespace tarsune::world
