/*
 * Decides whether a modifier applies to a faction, operation, territory, unit or unit spec.
 * Condition::create turns a tag name into the matching condition object, whose constructor reads
 * its criteria from the property tree. Queries later go through the virtual matches methods: the
 * base class refuses every context and each kind overrides the one it can judge. A unit spec
 * condition delegates to up to four part conditions, which all compare attribute names through
 * matchesAttributes.
 */
#include "game/World/ModifiersCondition.h"

#include <algorithm>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/ArmorType.h"
#include "game/World/DeviceType.h"
#include "game/World/Faction.h"
#include "game/World/Territory.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"

namespace tarsune::world {

Modifiers::Condition::~Condition() = default;

// The caller owns the returned object. An unknown key gives null, which the Modifier constructor
// reports as an invalid tag, while errors inside a known element are thrown by the constructors.
Modifiers::Condition* Modifiers::Condition::create(const std::string& key,
                                                   const boost::property_tree::ptree& element) {
    if (key == "faction") {
        return new FactionCondition(element);
    }
    if (key == "operation") {
        return new OperationCondition(element);
    }
    if (key == "territory") {
        return new TerritoryCondition(element);
    }
    if (key == "unit") {
        return new UnitCondition(element);
    }
    if (key == "unitSpec") {
        return new UnitSpecCondition(element);
    }
    return nullptr;
}

// Refusal is the default on purpose of the and in Modifier: a condition asked about a context it
// can't judge keeps its modifier out instead of being ignored.
bool Modifiers::Condition::matchesFaction(const Faction& /*faction*/) const {
    return false;
}

bool Modifiers::Condition::matchesOperation(const Operation& /*operation*/) const {
    return false;
}

bool Modifiers::Condition::matchesTerritory(const Territory& /*territory*/) const {
    return false;
}

bool Modifiers::Condition::matchesUnit(const Unit& /*unit*/, const Unit* /*opponent*/) const {
    return false;
}

bool Modifiers::Condition::matchesUnitSpec(const UnitSpec& /*spec*/) const {
    return false;
}

// The attribute is required: get without a default throws when the name is absent.
Modifiers::FactionCondition::FactionCondition(const boost::property_tree::ptree& element)
    : name(element.get<std::string>("<xmlattr>.name")) {}

bool Modifiers::FactionCondition::matchesFaction(const Faction& faction) const {
    return faction.getName() == name;
}

Modifiers::OperationCondition::OperationCondition(const boost::property_tree::ptree& /*element*/) {}

// Accepts any operation. The condition still has an effect, since having it makes the modifier
// conditional and so keeps it out of calls without context.
bool Modifiers::OperationCondition::matchesOperation(const Operation& /*operation*/) const {
    return true;
}

// Strict about its content: any child other than "features", or within it other than "feature",
// throws. That includes attributes on either element, which appear as a "<xmlattr>" child.
Modifiers::TerritoryCondition::TerritoryCondition(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first != "features") {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
        for (const auto& feature : child.second) {
            if (feature.first != "feature") {
                ORVEK_THROW("Invalid tag: \"" + feature.first + "\".");
            }
            features.push_back(feature.second.get<std::string>("<xmlattr>.name"));
        }
    }
}

// The territory needs all the listed features; extra ones don't matter. With no features listed,
// every territory matches.
bool Modifiers::TerritoryCondition::matchesTerritory(const Territory& territory) const {
    for (const std::string& feature : features) {
        if (!territory.hasFeature(feature)) {
            return false;
        }
    }
    return true;
}

Modifiers::UnitCondition::UnitCondition(const boost::property_tree::ptree& element) : conditional(element) {}

bool Modifiers::UnitCondition::matchesUnit(const Unit& unit, const Unit* opponent) const {
    // The unit is never null here, but the opponent may be, and it is passed on unchanged.
    return conditional.match(&unit, opponent);
}

// Other children are skipped without an error, unlike in the territory condition. A misspelled tag
// therefore makes the condition looser instead of stopping the load.
Modifiers::AttributesCondition::AttributesCondition(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "attribute") {
            attributes.push_back(child.second.get<std::string>("<xmlattr>.name"));
        } else if (child.first == "noAttribute") {
            noAttributes.push_back(child.second.get<std::string>("<xmlattr>.name"));
        }
    }
}

// Every wanted name must be present and every unwanted one absent. With attributes {a} and
// noAttributes {b}, the set {a, c} matches, while {a, b} and {c} don't. If both lists are empty,
// any set matches.
bool Modifiers::AttributesCondition::matchesAttributes(const std::set<std::string>& names) const {
    for (const std::string& name : attributes) {
        if (names.count(name) == 0) {
            return false;
        }
    }
    for (const std::string& name : noAttributes) {
        if (names.count(name) != 0) {
            return false;
        }
    }
    return true;
}

bool Modifiers::ArmorTypeCondition::matchesArmorType(const ArmorType& type) const {
    return matchesAttributes(type.getAttributes());
}

bool Modifiers::DeviceTypeCondition::matchesDeviceType(const DeviceType& type) const {
    return matchesAttributes(type.getAttributes());
}

bool Modifiers::UnitTypeCondition::matchesUnitType(const UnitType& type) const {
    return matchesAttributes(type.getAttributes());
}

bool Modifiers::WeaponTypeCondition::matchesWeaponType(const WeaponType& type) const {
    return matchesAttributes(type.getAttributes());
}

// Parts that aren't mentioned stay null and are not tested later. If a tag is repeated, the last
// one replaces the earlier one.
Modifiers::UnitSpecCondition::UnitSpecCondition(const boost::property_tree::ptree& element)
    : armorType(nullptr), deviceType(nullptr), unitType(nullptr), weaponType(nullptr) {
    try {
        for (const auto& child : element) {
            if (child.first == "armorType") {
                delete armorType;
                // Must be null before the new: if the constructor throws, the handler below
                // deletes all four pointers, and a stale one would be deleted twice. The other
                // three parts follow the same order.
                armorType = nullptr;
                armorType = new ArmorTypeCondition(child.second);
            } else if (child.first == "deviceType") {
                delete deviceType;
                deviceType = nullptr;
                deviceType = new DeviceTypeCondition(child.second);
            } else if (child.first == "unitType") {
                delete unitType;
                unitType = nullptr;
                unitType = new UnitTypeCondition(child.second);
            } else if (child.first == "weaponType") {
                delete weaponType;
                weaponType = nullptr;
                weaponType = new WeaponTypeCondition(child.second);
            }
        }
    } catch (...) {
        // The destructor doesn't run for an object whose constructor threw, so the parts already
        // made are deleted here. Deleting a null pointer has no effect.
        delete armorType;
        delete deviceType;
        delete unitType;
        delete weaponType;
        throw;
    }
}

Modifiers::UnitSpecCondition::~UnitSpecCondition() {
    delete armorType;
    delete deviceType;
    delete unitType;
    delete weaponType;
}

// Each part that has a condition must exist in the spec and match it. A spec without armor fails
// any armor condition, even one that only lists unwanted attributes. With no part conditions at
// all, every spec matches.
bool Modifiers::UnitSpecCondition::matchesUnitSpec(const UnitSpec& spec) const {
    if (armorType != nullptr && (spec.getArmorType() == nullptr || !armorType->matchesArmorType(*spec.getArmorType()))) {
        return false;
    }
    if (deviceType != nullptr &&
        (spec.getDeviceType() == nullptr || !deviceType->matchesDeviceType(*spec.getDeviceType()))) {
        return false;
    }
    if (unitType != nullptr && (spec.getUnitType() == nullptr || !unitType->matchesUnitType(*spec.getUnitType()))) {
        return false;
    }
    if (weaponType != nullptr &&
        (spec.getWeaponType() == nullptr || !weaponType->matchesWeaponType(*spec.getWeaponType()))) {
        return false;
    }
    return true;
}

} // namespace tarsune::world
