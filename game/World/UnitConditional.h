#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

class Unit;

// A tree of tests on a unit and, in a fight, on its opponent: groups of
// conditions on the unit itself ("self") and on the opponent ("opponent"),
// each group holding when all its conditions hold.
class UnitConditional {
public:
    class Condition;
    class Conditions;
    class UnitConditions;
    class ArmorConditions;
    class ClassConditions;
    class TerritoryConditions;
    class WeaponConditions;
    class ValueCondition;
    class AttributeCondition;
    class NoAttributeCondition;
    class FeatureCondition;
    class NoFeatureCondition;
    class ControlledByPlayerCondition;
    class AttackerCondition;
    class DefenderCondition;
    class NativeOwnerCondition;
    class NativeAggressionCondition;
    class CostCondition;
    class HealthCondition;
    class MovementCondition;
    class PowerCondition;
    class SightCondition;
    class UpkeepCondition;
    class RangeMaxCondition;

    using Element = std::pair<const std::string, boost::property_tree::ptree>;

    explicit UnitConditional(const boost::property_tree::ptree& element);
    ~UnitConditional();
    UnitConditional(const UnitConditional&) = delete;
    UnitConditional& operator=(const UnitConditional&) = delete;

    // Appends the groups of the element's "self" and "opponent" children;
    // any other child, or an error inside one, throws naming it.
    void load(const boost::property_tree::ptree& element);

    // Every opponent group holds for the opponent (which must exist when
    // there are any) and every self group for the unit.
    bool match(const Unit* unit, const Unit* opponent) const;

    std::size_t getOpponentGroupCount() const { return opponentConditions.size(); }
    std::size_t getSelfGroupCount() const { return selfConditions.size(); }

private:
    std::vector<std::unique_ptr<Conditions>> opponentConditions;
    std::vector<std::unique_ptr<Conditions>> selfConditions;
};

// One test. Each kind answers the questions of the groups it may stand in
// and answers false to the others.
class UnitConditional::Condition {
public:
    Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    virtual ~Condition();
    virtual bool matchArmor(const Unit& unit, const Unit* other) const;
    virtual bool matchClass(const Unit& unit, const Unit* other) const;
    virtual bool matchUnit(const Unit& unit, const Unit* other) const;
    virtual bool matchWeapon(const Unit& unit, const Unit* other) const;
};

// A group of conditions that holds when all of them hold.
class UnitConditional::Conditions {
public:
    Conditions();
    Conditions(const Conditions&) = delete;
    Conditions& operator=(const Conditions&) = delete;
    virtual ~Conditions();
    virtual bool match(const Unit& unit, const Unit* other) const = 0;

    std::size_t getCount() const { return conditions.size(); }

protected:
    std::vector<std::unique_ptr<Condition>> conditions;
};

// The unit-level children of "self" or "opponent": battle role, owner and
// values. "attacker" and "defender" hold for a unit in that role of a fight;
// "ownedByNatives" for a unit the natives' own player owns, not one a
// faction converted (which keeps its class and its attributes);
// "nativeAggression" compares the game's natives setting (0 very peaceful to
// 4 very aggressive) as the value tests do, so that a modifier can differ by
// setting.
class UnitConditional::UnitConditions : public UnitConditional::Conditions {
public:
    UnitConditions();
    // Appends one condition: "attacker", "defender", "ownedByNatives",
    // "nativeAggression" or a value test.
    void load(const Element& element);
    bool match(const Unit& unit, const Unit* other) const override;
};

// "armor": attribute tests on the unit's armour.
class UnitConditional::ArmorConditions : public UnitConditional::Conditions {
public:
    explicit ArmorConditions(const boost::property_tree::ptree& element);
    bool match(const Unit& unit, const Unit* other) const override;
};

// "class": attribute and value tests on the unit's type.
class UnitConditional::ClassConditions : public UnitConditional::Conditions {
public:
    explicit ClassConditions(const boost::property_tree::ptree& element);
    bool match(const Unit& unit, const Unit* other) const override;
};

// "territory": tests on the territory the unit stands on.
class UnitConditional::TerritoryConditions : public UnitConditional::Conditions {
public:
    explicit TerritoryConditions(const boost::property_tree::ptree& element);
    bool match(const Unit& unit, const Unit* other) const override;
};

// "weapon": attribute and range tests on the unit's weapon.
class UnitConditional::WeaponConditions : public UnitConditional::Conditions {
public:
    explicit WeaponConditions(const boost::property_tree::ptree& element);
    bool match(const Unit& unit, const Unit* other) const override;
};

// Compares a number of the element with a quantity of the unit: "equal",
// else "greater" (the number is above the quantity), else "less" (the
// number is below it). An element with none of them is refused.
class UnitConditional::ValueCondition : public UnitConditional::Condition {
public:
    enum class Comparator { EQUAL, GREATER, LESS };

    explicit ValueCondition(const boost::property_tree::ptree& element);
    bool match(double quantity) const;

    Comparator getComparator() const { return comparator; }
    double getValue() const { return value; }

private:
    Comparator comparator;
    double value;
};

class UnitConditional::AttributeCondition : public UnitConditional::Condition {
public:
    explicit AttributeCondition(const boost::property_tree::ptree& element);
    bool matchArmor(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
    bool matchWeapon(const Unit& unit, const Unit* other) const override;

private:
    std::string name;
};

class UnitConditional::NoAttributeCondition : public UnitConditional::Condition {
public:
    explicit NoAttributeCondition(const boost::property_tree::ptree& element);
    bool matchArmor(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
    bool matchWeapon(const Unit& unit, const Unit* other) const override;

private:
    std::string name;
};

class UnitConditional::FeatureCondition : public UnitConditional::Condition {
public:
    explicit FeatureCondition(const boost::property_tree::ptree& element);
    bool matchUnit(const Unit& unit, const Unit* other) const override;

private:
    std::string name;
};

class UnitConditional::NoFeatureCondition : public UnitConditional::Condition {
public:
    explicit NoFeatureCondition(const boost::property_tree::ptree& element);
    bool matchUnit(const Unit& unit, const Unit* other) const override;

private:
    std::string name;
};

class UnitConditional::ControlledByPlayerCondition : public UnitConditional::Condition {
public:
    bool matchUnit(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::AttackerCondition : public UnitConditional::Condition {
public:
    bool matchUnit(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::DefenderCondition : public UnitConditional::Condition {
public:
    bool matchUnit(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::NativeOwnerCondition : public UnitConditional::Condition {
public:
    bool matchUnit(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::NativeAggressionCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::CostCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::HealthCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::MovementCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::PowerCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::SightCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::UpkeepCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchUnit(const Unit& unit, const Unit* other) const override;
    bool matchClass(const Unit& unit, const Unit* other) const override;
};

class UnitConditional::RangeMaxCondition : public UnitConditional::ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchWeapon(const Unit& unit, const Unit* other) const override;
};

} // namespace tarsune::world
