#pragma once

#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/EntityStates.h"

namespace tarsune::world {

// The mounting of a weapon on one unit category: the icon shown for the
// weapon on such units, the mesh and material of its model and its animation
// states ("Windup", "Fire", "Winddown"). Named by its unit category.
class WeaponBranch {
public:
    // Reads one child of a weapon's "branches" element (any tag):
    // "unitCategory" and "icon" are required, "mesh" and "material"
    // optional; a child other than "states" throws "Invalid tag: ".
    explicit WeaponBranch(const std::pair<const std::string, boost::property_tree::ptree>& element);
    WeaponBranch(const WeaponBranch&) = delete;
    WeaponBranch& operator=(const WeaponBranch&) = delete;

    const std::string& getName() const { return unitCategory; }
    const std::string& getUnitCategory() const { return unitCategory; }
    const std::string& getIcon() const { return icon; }
    const std::string& getMesh() const { return mesh; }
    const std::string& getMaterial() const { return material; }
    const EntityStates& getStates() const { return states; }

private:
    std::string icon;
    std::string material;
    std::string mesh;
    EntityStates states;
    std::string unitCategory;
};

} // namespace tarsune::world
