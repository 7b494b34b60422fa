/*
 * Parses unit conditions from a property tree and tests them against a unit and its opponent.
 * Loading sorts the tests into groups, one list for the unit itself and one for the opponent, and
 * matching requires every group in both lists to hold. A group decides which aspect of the unit is
 * tested by calling matchUnit, matchArmor, matchClass or matchWeapon on its conditions, so one
 * condition type can serve several groups. Value tests share a comparison read from an attribute
 * of their element. Unknown tags and missing numbers are rejected while loading, so matching has
 * no error path of its own.
 */
#include "game/World/UnitConditional.h"

#include <limits>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/ArmorType.h"
#include "game/World/DataReader.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

namespace {

using Tree = boost::property_tree::ptree;

// Declared noreturn so that callers can end an else branch with it and rely on the code after that
// branch seeing only accepted tags.
[[noreturn]] void invalidTag(const std::string& tag) {
    ORVEK_THROW("Invalid tag: \"" + tag + "\".");
}

// The name is mandatory: ptree's get throws when the path is absent, so a test without a name
// fails at load time and not at match time.
std::string getName(const Tree& element) {
    return element.get<std::string>("<xmlattr>.name");
}

// The attribute names of a part, or null when the unit has no such part.
const std::set<std::string>* armorAttributes(const Unit& unit) {
    // The result points into the set held by the armor type, so callers only read through it and
    // must not free it.
    return unit.getArmorType() != nullptr ? &unit.getArmorType()->getAttributes() : nullptr;
}
const std::set<std::string>* classAttributes(const Unit& unit) {
    return unit.getType() != nullptr ? &unit.getType()->getAttributes() : nullptr;
}
const std::set<std::string>* weaponAttributes(const Unit& unit) {
    return unit.getWeaponType() != nullptr ? &unit.getWeaponType()->getAttributes() : nullptr;
}

// A null set means the unit lacks the whole part, and then both this function and lacks return
// false. They are therefore not opposites: a unit without a weapon fails "attribute" and
// "noAttribute" alike, whatever the name.
bool has(const std::set<std::string>* attributes, const std::string& name) {
    return attributes != nullptr && attributes->count(name) != 0;
}
bool lacks(const std::set<std::string>* attributes, const std::string& name) {
    return attributes != nullptr && attributes->count(name) == 0;
}

// The value tests that "self", "opponent" and "class" share.
UnitConditional::Condition* makeValueCondition(const std::string& tag, const Tree& element) {
    // The caller owns the returned object. Each of these constructors reads a comparison from the
    // element and can throw when it has none.
    if (tag == "cost") {
        return new UnitConditional::CostCondition(element);
    }
    if (tag == "health") {
        return new UnitConditional::HealthCondition(element);
    }
    if (tag == "movement") {
        return new UnitConditional::MovementCondition(element);
    }
    if (tag == "power") {
        return new UnitConditional::PowerCondition(element);
    }
    if (tag == "sight") {
        return new UnitConditional::SightCondition(element);
    }
    if (tag == "upkeep") {
        return new UnitConditional::UpkeepCondition(element);
    }
    // Null tells the caller that the tag is not a value test, which lets it report the tag through
    // invalidTag.
    return nullptr;
}

} // namespace

// The conditional.

UnitConditional::UnitConditional(const boost::property_tree::ptree& element) {
    load(element);
}

UnitConditional::~UnitConditional() = default;

// Appends to the lists without clearing them, so repeated "self" or "opponent" elements add
// further groups that must all hold. Every child name is checked, including the "<xmlattr>" node
// that ptree creates for attributes, so an attribute on the conditional itself is rejected as an
// invalid tag.
void UnitConditional::load(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        try {
            std::vector<std::unique_ptr<Conditions>>* list = nullptr;
            if (child.first == "opponent") {
                list = &opponentConditions;
            } else if (child.first == "self") {
                list = &selfConditions;
            } else {
                invalidTag(child.first);
            }
            // A plain group is created for each side element even if nothing goes into it. An
            // empty "self" element thus still makes selfConditions non-empty, and match then
            // demands a unit.
            auto* unitConditions = new UnitConditions();
            // The list takes ownership here, while the raw pointer stays usable below: when the
            // vector grows it moves the unique_ptrs, not the objects they point to.
            list->emplace_back(unitConditions);
            for (const auto& group : child.second) {
                if (group.first == "armor") {
                    list->emplace_back(new ArmorConditions(group.second));
                } else if (group.first == "class") {
                    list->emplace_back(new ClassConditions(group.second));
                } else if (group.first == "territory") {
                    list->emplace_back(new TerritoryConditions(group.second));
                } else if (group.first == "weapon") {
                    list->emplace_back(new WeaponConditions(group.second));
                } else {
                    // Tags that name no group are tests on the unit itself. The whole pair is
                    // passed because the tag selects the condition and the subtree supplies its
                    // data.
                    unitConditions->load(group);
                }
            }
        } catch (const std::exception& error) {
            // Only the message text survives. This also covers ptree's own exceptions, such as the
            // one for a missing name, so callers see a single kind of error.
            ORVEK_THROW(error.what());
        }
    }
}

// Either pointer may be null, which fails the match only if conditions exist for that side. With
// both lists empty the result is true, even for two null pointers.
bool UnitConditional::match(const Unit* unit, const Unit* opponent) const {
    // Must come before the loop over selfConditions, which dereferences unit without a further
    // check.
    if (unit == nullptr && !selfConditions.empty()) {
        return false;
    }
    if (opponent == nullptr) {
        if (!opponentConditions.empty()) {
            return false;
        }
    } else {
        for (const auto& group : opponentConditions) {
            // The roles are swapped here: the opponent is the unit under test and unit becomes the
            // other side, possibly null. Groups therefore receive a valid reference first and must
            // treat the second argument as optional.
            if (!group->match(*opponent, unit)) {
                return false;
            }
        }
    }
    for (const auto& group : selfConditions) {
        if (!group->match(*unit, opponent)) {
            return false;
        }
    }
    return true;
}

// Conditions and groups.

UnitConditional::Condition::~Condition() = default;

// The four defaults answer false, so a condition placed in a group whose match method it does not
// override makes that whole group fail. A new condition type must override the method for each
// group that can create it.
bool UnitConditional::Condition::matchArmor(const Unit& /*unit*/, const Unit* /*other*/) const {
    return false;
}
bool UnitConditional::Condition::matchClass(const Unit& /*unit*/, const Unit* /*other*/) const {
    return false;
}
bool UnitConditional::Condition::matchUnit(const Unit& /*unit*/, const Unit* /*other*/) const {
    return false;
}
bool UnitConditional::Condition::matchWeapon(const Unit& /*unit*/, const Unit* /*other*/) const {
    return false;
}

UnitConditional::Conditions::Conditions() = default;
UnitConditional::Conditions::~Conditions() = default;

UnitConditional::UnitConditions::UnitConditions() = default;

// Called once per tag, adding one condition to this group each time.
void UnitConditional::UnitConditions::load(const Element& element) {
    if (element.first == "attacker") {
        conditions.emplace_back(new AttackerCondition());
    } else if (element.first == "defender") {
        conditions.emplace_back(new DefenderCondition());
    } else if (element.first == "ownedByNatives") {
        conditions.emplace_back(new NativeOwnerCondition());
    } else if (element.first == "nativeAggression") {
        conditions.emplace_back(new NativeAggressionCondition(element.second));
    } else if (Condition* value = makeValueCondition(element.first, element.second)) {
        conditions.emplace_back(value);
    } else {
        invalidTag(element.first);
    }
}

// All conditions must hold, and an empty group is true. The other groups follow the same rule, so
// an "armor" element without children accepts even a unit that has no armor.
bool UnitConditional::UnitConditions::match(const Unit& unit, const Unit* other) const {
    for (const auto& condition : conditions) {
        if (!condition->matchUnit(unit, other)) {
            return false;
        }
    }
    return true;
}

UnitConditional::ArmorConditions::ArmorConditions(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "attribute") {
            conditions.emplace_back(new AttributeCondition(child.second));
        } else if (child.first == "noAttribute") {
            conditions.emplace_back(new NoAttributeCondition(child.second));
        } else {
            invalidTag(child.first);
        }
    }
}

bool UnitConditional::ArmorConditions::match(const Unit& unit, const Unit* other) const {
    for (const auto& condition : conditions) {
        if (!condition->matchArmor(unit, other)) {
            return false;
        }
    }
    return true;
}

// Accepts the value tests as well as attributes. The objects are the same types that a plain group
// uses, but here they answer through matchClass and so read the unit's type.
UnitConditional::ClassConditions::ClassConditions(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "attribute") {
            conditions.emplace_back(new AttributeCondition(child.second));
        } else if (child.first == "noAttribute") {
            conditions.emplace_back(new NoAttributeCondition(child.second));
        } else if (Condition* value = makeValueCondition(child.first, child.second)) {
            conditions.emplace_back(value);
        } else {
            invalidTag(child.first);
        }
    }
}

bool UnitConditional::ClassConditions::match(const Unit& unit, const Unit* other) const {
    for (const auto& condition : conditions) {
        if (!condition->matchClass(unit, other)) {
            return false;
        }
    }
    return true;
}

UnitConditional::TerritoryConditions::TerritoryConditions(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "feature") {
            conditions.emplace_back(new FeatureCondition(child.second));
        } else if (child.first == "noFeature") {
            conditions.emplace_back(new NoFeatureCondition(child.second));
        } else if (child.first == "controlledByPlayer") {
            conditions.emplace_back(new ControlledByPlayerCondition());
        } else {
            invalidTag(child.first);
        }
    }
}

bool UnitConditional::TerritoryConditions::match(const Unit& unit, const Unit* other) const {
    for (const auto& condition : conditions) {
        // Territory tests answer through matchUnit, since the territory is reached from the unit;
        // there is no separate method for it.
        if (!condition->matchUnit(unit, other)) {
            return false;
        }
    }
    return true;
}

UnitConditional::WeaponConditions::WeaponConditions(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "attribute") {
            conditions.emplace_back(new AttributeCondition(child.second));
        } else if (child.first == "noAttribute") {
            conditions.emplace_back(new NoAttributeCondition(child.second));
        } else if (child.first == "rangeMax") {
            // The only place that creates this test, which matches the fact that it implements
            // matchWeapon alone.
            conditions.emplace_back(new RangeMaxCondition(child.second));
        } else {
            invalidTag(child.first);
        }
    }
}

bool UnitConditional::WeaponConditions::match(const Unit& unit, const Unit* other) const {
    for (const auto& condition : conditions) {
        if (!condition->matchWeapon(unit, other)) {
            return false;
        }
    }
    return true;
}

// Single tests.

UnitConditional::ValueCondition::ValueCondition(const boost::property_tree::ptree& element)
    : comparator(Comparator::EQUAL), value(0.0) {
    // NaN serves as the default for an absent attribute, because any real number, zero included,
    // could be a legitimate limit.
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Option {
        const char* path;
        Comparator comparator;
    };
    // The order sets the priority: the first attribute with a number wins and the rest are
    // ignored. An element with greater 3 and less 8 keeps only GREATER and 3, so a range needs two
    // elements.
    for (const Option& option : {Option{"<xmlattr>.equal", Comparator::EQUAL},
                                 Option{"<xmlattr>.greater", Comparator::GREATER},
                                 Option{"<xmlattr>.less", Comparator::LESS}}) {
        const double number = DataReader::getDouble(element, option.path, none);
        // False only for NaN, the one value that differs from itself. Compiler options that assume
        // NaN never occurs would break this check.
        if (number == number) {
            comparator = option.comparator;
            value = number;
            return;
        }
    }
    // Without a comparison the test could never be answered.
    ORVEK_THROW("Missing comparison: one of \"equal\", \"greater\" or \"less\" with a number.");
}

// The number from the data stands on the left of the comparison. With greater 5, a quantity of 3
// gives 5 > 3 and matches, while 7 does not; with less 5 it is the other way round, and 5 itself
// matches neither.
bool UnitConditional::ValueCondition::match(double quantity) const {
    switch (comparator) {
    case Comparator::EQUAL:
        // Exact comparison of doubles, so a computed quantity matches only if it has no rounding
        // difference from the stored number.
        return value == quantity;
    case Comparator::GREATER:
        return value > quantity;
    case Comparator::LESS:
        return value < quantity;
    }
    return false;
}

UnitConditional::AttributeCondition::AttributeCondition(const boost::property_tree::ptree& element)
    : name(getName(element)) {}

bool UnitConditional::AttributeCondition::matchArmor(const Unit& unit, const Unit* /*other*/) const {
    return has(armorAttributes(unit), name);
}
bool UnitConditional::AttributeCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return has(classAttributes(unit), name);
}
bool UnitConditional::AttributeCondition::matchWeapon(const Unit& unit, const Unit* /*other*/) const {
    return has(weaponAttributes(unit), name);
}

UnitConditional::NoAttributeCondition::NoAttributeCondition(const boost::property_tree::ptree& element)
    : name(getName(element)) {}

bool UnitConditional::NoAttributeCondition::matchArmor(const Unit& unit, const Unit* /*other*/) const {
    return lacks(armorAttributes(unit), name);
}
bool UnitConditional::NoAttributeCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return lacks(classAttributes(unit), name);
}
bool UnitConditional::NoAttributeCondition::matchWeapon(const Unit& unit, const Unit* /*other*/) const {
    return lacks(weaponAttributes(unit), name);
}

UnitConditional::FeatureCondition::FeatureCondition(const boost::property_tree::ptree& element)
    : name(getName(element)) {}

bool UnitConditional::FeatureCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    // A unit without a territory fails here and in the "noFeature" test too, so that test means
    // being in a territory that lacks the feature.
    return unit.hasTerritory() && unit.getTerritory()->hasFeature(name);
}

UnitConditional::NoFeatureCondition::NoFeatureCondition(const boost::property_tree::ptree& element)
    : name(getName(element)) {}

bool UnitConditional::NoFeatureCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return unit.hasTerritory() && !unit.getTerritory()->hasFeature(name);
}

bool UnitConditional::ControlledByPlayerCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    if (!unit.hasTerritory()) {
        return false;
    }
    const Player* controller = unit.getTerritory()->getControllingPlayer();
    // The null check matters when both sides are null: an uncontrolled territory would otherwise
    // count as controlled by a unit without a player.
    return controller != nullptr && controller == unit.getPlayer();
}

bool UnitConditional::AttackerCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return unit.getBattleState() == Unit::ATTACKING;
}

bool UnitConditional::DefenderCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return unit.getBattleState() == Unit::DEFENDING;
}

bool UnitConditional::NativeOwnerCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return unit.getPlayer() != nullptr && unit.getPlayer()->isNative();
}

bool UnitConditional::NativeAggressionCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    // Reads a setting of the world and uses the unit only to reach it, so the answer is the same
    // for every unit of that world.
    return match(static_cast<double>(unit.getWorld().getParameters().getAlienAggression()));
}

// The value tests come in pairs: matchUnit reads the figure from the unit, while matchClass reads
// it from the unit's type and is false when there is none.
bool UnitConditional::CostCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(unit.getCost());
}
bool UnitConditional::CostCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    // The type's cost is computed from the world's parameters and the unit's player, so equal
    // types can give different results for different owners.
    return unit.getType() != nullptr &&
           match(unit.getType()->getCost(&unit.getWorld().getParameters(), unit.getPlayer()));
}

bool UnitConditional::HealthCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(unit.getHealth());
}
bool UnitConditional::HealthCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    // Unlike the other class values, health is asked of the type without passing a player.
    return unit.getType() != nullptr && match(unit.getType()->getHealth());
}

bool UnitConditional::MovementCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(unit.getMovement());
}
bool UnitConditional::MovementCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return unit.getType() != nullptr && match(static_cast<double>(unit.getType()->getMovement(unit.getPlayer())));
}

bool UnitConditional::PowerCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(unit.getPower());
}
bool UnitConditional::PowerCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return unit.getType() != nullptr && match(unit.getType()->getPower(unit.getPlayer()));
}

bool UnitConditional::SightCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(static_cast<double>(unit.getSight()));
}
bool UnitConditional::SightCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return unit.getType() != nullptr && match(static_cast<double>(unit.getType()->getSight(unit.getPlayer())));
}

bool UnitConditional::UpkeepCondition::matchUnit(const Unit& unit, const Unit* /*other*/) const {
    return match(unit.getUpkeep());
}
bool UnitConditional::UpkeepCondition::matchClass(const Unit& unit, const Unit* /*other*/) const {
    return unit.getType() != nullptr && match(unit.getType()->getUpkeep(unit.getPlayer()));
}

bool UnitConditional::RangeMaxCondition::matchWeapon(const Unit& unit, const Unit* /*other*/) const {
    // A unit without a weapon type fails whatever the comparison, so a "less" or "greater" limit
    // never treats a missing weapon as range zero.
    return unit.getWeaponType() != nullptr && match(static_cast<double>(unit.getWeaponType()->getRangeMax()));
}

} // namespace tarsune::world
