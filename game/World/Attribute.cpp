/*
 * Defines the attribute names the program tests for and reads a name from a data element. The
 * texts are compared as plain strings, so they must match the data letter for letter, including
 * case. Changing one here without the data breaks the match silently.
 */
#include "game/World/Attribute.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

// These strings are built during static initialization, so static objects in other source files
// must not read them while being constructed.
const std::string Attribute::AGILE = "Agile";
const std::string Attribute::AIRBORNE = "Airborne";
const std::string Attribute::ALIEN = "Alien";
const std::string Attribute::ALWAYS_HEAL = "AlwaysHeal";
const std::string Attribute::ANTI_AIRBORNE = "AntiAirborne";
const std::string Attribute::ANTI_BIOLOGICAL = "AntiBiological";
const std::string Attribute::ANTI_MECHANICAL = "AntiMechanical";
const std::string Attribute::ANTI_WATERBORNE = "AntiWaterborne";
const std::string Attribute::BIOLOGICAL = "Biological";
const std::string Attribute::CIVILIAN = "Civilian";
const std::string Attribute::CLEAR_FUNGUS = "ClearFungus";
const std::string Attribute::CONVERT_NATIVE = "ConvertNative";
const std::string Attribute::FIRST_STRIKE = "FirstStrike";
const std::string Attribute::GROW_FUNGUS = "GrowFungus";
const std::string Attribute::HEAL_AREA = "HealArea";
const std::string Attribute::HEAVY = "Heavy";
const std::string Attribute::LIFE_STEAL = "LifeSteal";
const std::string Attribute::LIGHT = "Light";
const std::string Attribute::MECHANICAL = "Mechanical";
const std::string Attribute::NO_ATTACKER = "NoAttacker";
const std::string Attribute::NO_CITY_CAPTURE = "NoCityCapture";
const std::string Attribute::NO_ENEMY_RETALIATION = "NoEnemyRetaliation";
const std::string Attribute::NO_ROAD_BENEFIT = "NoRoadBenefit";
const std::string Attribute::SPLASH_ATTACK = "SplashAttack";
const std::string Attribute::TERRAFORM = "Terraform";
const std::string Attribute::TRAVEL_ON_WATER = "TravelOnWater";
const std::string Attribute::VULNERABLE = "Vulnerable";
const std::string Attribute::WATERBORNE = "Waterborne";
// Written in capitals throughout, unlike the other names.
const std::string Attribute::WMD = "WMD";

// The element's tag is ignored. A missing name throws, while a name outside the constants above is
// accepted as it is.
Attribute::Attribute(const std::pair<const std::string, boost::property_tree::ptree>& element)
    : name(element.second.get<std::string>("<xmlattr>.name")) {}

} // namespace tarsune::world
