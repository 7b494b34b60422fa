#pragma once

#include <set>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Modifiers.h"
#include "game/World/UnitConditional.h"

namespace tarsune::world {

class ArmorType;
class DeviceType;
class UnitType;
class WeaponType;

// What a modifier applies to. A condition answers one of the five questions
// and answers false to the other four, so a modifier is tied to the kind of
// thing its conditions speak of.
class Modifiers::Condition {
public:
    Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    virtual ~Condition();

    // The condition for one child of a "conditions" element, chosen by its
    // tag, or null for a tag that names no condition.
    static Condition* create(const std::string& key, const boost::property_tree::ptree& element);

    virtual bool matchesFaction(const Faction& faction) const;
    virtual bool matchesOperation(const Operation& operation) const;
    virtual bool matchesTerritory(const Territory& territory) const;
    virtual bool matchesUnit(const Unit& unit, const Unit* opponent) const;
    virtual bool matchesUnitSpec(const UnitSpec& spec) const;
};

// "faction": the faction's name, exactly.
class Modifiers::FactionCondition : public Modifiers::Condition {
public:
    explicit FactionCondition(const boost::property_tree::ptree& element);
    bool matchesFaction(const Faction& faction) const override;

private:
    std::string name;
};

// "operation": every operation.
class Modifiers::OperationCondition : public Modifiers::Condition {
public:
    explicit OperationCondition(const boost::property_tree::ptree& element);
    bool matchesOperation(const Operation& operation) const override;
};

// "territory": a territory holding every listed feature.
class Modifiers::TerritoryCondition : public Modifiers::Condition {
public:
    explicit TerritoryCondition(const boost::property_tree::ptree& element);
    bool matchesTerritory(const Territory& territory) const override;

private:
    std::vector<std::string> features;
};

// "unit": the unit and opponent test of the element.
class Modifiers::UnitCondition : public Modifiers::Condition {
public:
    explicit UnitCondition(const boost::property_tree::ptree& element);
    bool matchesUnit(const Unit& unit, const Unit* opponent) const override;

private:
    UnitConditional conditional;
};

// An attribute test: every name of "attribute" present, none of "noAttribute".
class Modifiers::AttributesCondition : public Modifiers::Condition {
public:
    explicit AttributesCondition(const boost::property_tree::ptree& element);
    virtual bool matchesAttributes(const std::set<std::string>& attributes) const;

private:
    std::vector<std::string> attributes;
    std::vector<std::string> noAttributes;
};

class Modifiers::ArmorTypeCondition : public Modifiers::AttributesCondition {
public:
    explicit ArmorTypeCondition(const boost::property_tree::ptree& element) : AttributesCondition(element) {}
    virtual bool matchesArmorType(const ArmorType& type) const;
};

class Modifiers::DeviceTypeCondition : public Modifiers::AttributesCondition {
public:
    explicit DeviceTypeCondition(const boost::property_tree::ptree& element) : AttributesCondition(element) {}
    virtual bool matchesDeviceType(const DeviceType& type) const;
};

class Modifiers::UnitTypeCondition : public Modifiers::AttributesCondition {
public:
    explicit UnitTypeCondition(const boost::property_tree::ptree& element) : AttributesCondition(element) {}
    virtual bool matchesUnitType(const UnitType& type) const;
};

class Modifiers::WeaponTypeCondition : public Modifiers::AttributesCondition {
public:
    explicit WeaponTypeCondition(const boost::property_tree::ptree& element) : AttributesCondition(element) {}
    virtual bool matchesWeaponType(const WeaponType& type) const;
};

// "unitSpec": attribute tests on the unit spec's armour, device, unit type and
// weapon; a part without a test always matches.
class Modifiers::UnitSpecCondition : public Modifiers::Condition {
public:
    explicit UnitSpecCondition(const boost::property_tree::ptree& element);
    ~UnitSpecCondition() override;
    bool matchesUnitSpec(const UnitSpec& spec) const override;

private:
    ArmorTypeCondition* armorType;
    DeviceTypeCondition* deviceType;
    UnitTypeCondition* unitType;
    WeaponTypeCondition* weaponType;
};

} // namespace tarsune::world
