/*
 * Offers an order only to players who have the attribute named in data, which is required: reading
 * throws without it.
 */
#include "game/World/Actions/HasAttribute.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/Player.h"

namespace tarsune::world {

Actions::HasAttribute::HasAttribute(const boost::property_tree::ptree& element)
    : attribute(element.get<std::string>("<xmlattr>.attribute")) {}

bool Actions::HasAttribute::isAvailable(const Player& player) const {
    return player.hasAttribute(attribute);
}

} // namespace tarsune::world
