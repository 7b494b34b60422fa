/*
 * Builds one branch from a pair of tag and subtree, without looking at the tag. Attributes are
 * read before children, and a missing required attribute or an unknown child ends construction
 * with an exception.
 */
#include "game/World/WeaponBranch.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

WeaponBranch::WeaponBranch(const std::pair<const std::string, boost::property_tree::ptree>& element)
    : material(element.second.get<std::string>("<xmlattr>.material", "")),
      mesh(element.second.get<std::string>("<xmlattr>.mesh", "")) {
    // The category first: a branch without either attribute is named by
    // the category's absence.
    unitCategory = element.second.get<std::string>("<xmlattr>.unitCategory");
    icon = element.second.get<std::string>("<xmlattr>.icon");
    for (const auto& child : element.second) {
        if (child.first == "states") {
            states.load(child.second);
        } else if (child.first != "<xmlattr>") {
            // The property tree lists an element's attributes as a child named "<xmlattr>", so
            // that name must pass here.
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
    }
}

} // namespace tarsune::world
