#pragma once

#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// A bare name attached to a content definition that rules test for; the
// constants are the names the program itself tests.
class Attribute {
public:
    static const std::string AGILE;
    static const std::string AIRBORNE;
    static const std::string ALIEN;
    static const std::string ALWAYS_HEAL;
    static const std::string ANTI_AIRBORNE;
    static const std::string ANTI_BIOLOGICAL;
    static const std::string ANTI_MECHANICAL;
    static const std::string ANTI_WATERBORNE;
    static const std::string BIOLOGICAL;
    static const std::string CIVILIAN;
    static const std::string CLEAR_FUNGUS;
    static const std::string CONVERT_NATIVE;
    static const std::string FIRST_STRIKE;
    static const std::string GROW_FUNGUS;
    static const std::string HEAL_AREA;
    static const std::string HEAVY;
    static const std::string LIFE_STEAL;
    static const std::string LIGHT;
    static const std::string MECHANICAL;
    static const std::string NO_ATTACKER;
    static const std::string NO_CITY_CAPTURE;
    static const std::string NO_ENEMY_RETALIATION;
    static const std::string NO_ROAD_BENEFIT;
    static const std::string SPLASH_ATTACK;
    static const std::string TERRAFORM;
    static const std::string TRAVEL_ON_WATER;
    static const std::string VULNERABLE;
    static const std::string WATERBORNE;
    static const std::string WMD;

    // From one element (tag and subtree): the text of its "name" attribute.
    explicit Attribute(const std::pair<const std::string, boost::property_tree::ptree>& element);

    const std::string& getName() const { return name; }
    bool operator<(const Attribute& other) const { return name < other.name; }

private:
    std::string name;
};

} // namespace tarsune::world
