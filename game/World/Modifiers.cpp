/*
 * Reads lists of modifiers from a property tree and runs game quantities through their effects.
 * Each modify method picks a predicate for its context and hands it, with pointers to Effect
 * members, to onePass or twoPass, or loops itself where the effect takes other arguments. The
 * predicates ask the Modifier, which asks its conditions. Lists hold raw pointers: the entries a
 * list loaded come first and are counted by owned, and shared entries follow them. A list must
 * therefore be loaded before others are added to it, and it must outlive every list that shares
 * its entries.
 */
#include "game/World/Modifiers.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/ModifiersCondition.h"
#include "game/World/ModifiersEffect.h"
#include "game/World/Unit.h"

namespace tarsune::world {

// One modifier: conditions that must all match, and the effects it applies.
class Modifiers::Modifier {
public:
    // The "conditions" and "effects" blocks may come in either order and may repeat; their
    // contents accumulate. An attribute on the element itself arrives as a child named "<xmlattr>"
    // and is refused like any other unknown tag.
    explicit Modifier(const boost::property_tree::ptree& element) {
        try {
            for (const auto& child : element) {
                if (child.first == "conditions") {
                    for (const auto& condition : child.second) {
                        Condition* made = Condition::create(condition.first, condition.second);
                        // The factory answers an unknown key with null, which becomes an exception
                        // here so that no null pointer enters the list. The matches methods
                        // dereference their entries unchecked and depend on this.
                        if (made == nullptr) {
                            ORVEK_THROW("Invalid tag: \"" + condition.first + "\".");
                        }
                        conditions.push_back(made);
                    }
                } else if (child.first == "effects") {
                    for (const auto& effect : child.second) {
                        Effect* made = Effect::create(effect.first, effect.second);
                        if (made == nullptr) {
                            ORVEK_THROW("Invalid tag: \"" + effect.first + "\".");
                        }
                        effects.push_back(made);
                        // Sight is worked out once while reading, since the casts would be costly
                        // to repeat for each query. One effect of either kind is enough to set the
                        // flag, and later effects can't clear it.
                        sight = sight || dynamic_cast<const effects::SightEffect*>(made) != nullptr ||
                                dynamic_cast<const effects::SightMultiplierEffect*>(made) != nullptr;
                    }
                } else {
                    ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
                }
            }
        } catch (...) {
            // A constructor that throws never gets its destructor run, so the conditions and
            // effects gathered so far have to be deleted here before the exception goes on to
            // load.
            destroy();
            throw;
        }
    }
    // The destructor deletes what the pointers refer to, so a member by member copy would lead to
    // the same objects being deleted twice. Lists share a modifier by its pointer instead.
    Modifier(const Modifier&) = delete;
    Modifier& operator=(const Modifier&) = delete;
    ~Modifier() { destroy(); }

    // With no conditions the matches methods below also return true, since their loops find
    // nothing to refuse. An unconditional modifier therefore takes part in every context, not only
    // in calls without one.
    bool isUnconditional() const { return conditions.empty(); }

    // All conditions must accept the faction, and the first refusal ends the loop. A condition
    // that doesn't override the test for a context inherits a refusal, so one of another kind in
    // the same modifier keeps it out.
    bool matchesFaction(const Faction& faction) const {
        for (const Condition* condition : conditions) {
            if (!condition->matchesFaction(faction)) {
                return false;
            }
        }
        return true;
    }
    bool matchesOperation(const Operation& operation) const {
        for (const Condition* condition : conditions) {
            if (!condition->matchesOperation(operation)) {
                return false;
            }
        }
        return true;
    }
    bool matchesTerritory(const Territory& territory) const {
        for (const Condition* condition : conditions) {
            if (!condition->matchesTerritory(territory)) {
                return false;
            }
        }
        return true;
    }
    // The opponent may be null and is passed on as it is; the conditions have to cope with that.
    bool matchesUnit(const Unit& unit, const Unit* opponent) const {
        for (const Condition* condition : conditions) {
            if (!condition->matchesUnit(unit, opponent)) {
                return false;
            }
        }
        return true;
    }
    bool matchesUnitSpec(const UnitSpec& spec) const {
        for (const Condition* condition : conditions) {
            if (!condition->matchesUnitSpec(spec)) {
                return false;
            }
        }
        return true;
    }

    // Returns a reference to the modifier's own vector, valid only while the modifier lives. Its
    // order is the order of reading, which is also the order in which effects act.
    const std::vector<Effect*>& getEffects() const { return effects; }
    // One of the effects changes sight: the others leave it as it is.
    bool changesSight() const { return sight; }

private:
    // Serves both the destructor and the failure path of the constructor. Clearing the vectors
    // after the deletes leaves no stale pointers behind, so a second call would do nothing.
    void destroy() {
        for (Condition* condition : conditions) {
            delete condition;
        }
        conditions.clear();
        for (Effect* effect : effects) {
            delete effect;
        }
        effects.clear();
    }

    // Owned by this modifier. Entries are combined with a logical and; an empty vector means
    // unconditional.
    std::vector<Condition*> conditions;
    std::vector<Effect*> effects;
    bool sight = false;
};

// The pointers are borrowed from the modifiers and become invalid once the list that loaded those
// modifiers unloads. A modifier that was added twice contributes its effects twice.
std::vector<const Modifiers::Effect*> Modifiers::getEffects() const {
    std::vector<const Effect*> all;
    for (const Modifier* modifier : modifiers) {
        all.insert(all.end(), modifier->getEffects().begin(), modifier->getEffects().end());
    }
    return all;
}

namespace {

using Modifier = Modifiers::Modifier;
using Effect = Modifiers::Effect;
using Operation1 = void (Effect::*)(double&) const;

// Runs every effect of the modifiers that take part through one operation.
template <typename Takes>
void onePass(const std::vector<Modifier*>& modifiers, double& value, Operation1 operation, Takes takes) {
    // The value is changed in place, so each effect sees the result of the ones before it. List
    // order can matter as soon as effects do more than add or more than multiply.
    for (const Modifier* modifier : modifiers) {
        // The predicate judges the modifier as a whole: either all its effects run or none do.
        if (!takes(*modifier)) {
            continue;
        }
        for (const Effect* effect : modifier->getEffects()) {
            (effect->*operation)(value);
        }
    }
}

// The multiplier effects on a factor from 1, the value times the factor,
// then the additive effects.
template <typename Takes>
void twoPass(const std::vector<Modifier*>& modifiers, double& value, Operation1 multiplier, Operation1 addend,
             Takes takes) {
    // Starting at 1 leaves the value unchanged when no multiplier effect takes part. For example,
    // if the multiplier effects bring the factor to 1.5 and the additive ones add 2, a value of 10
    // becomes 10 * 1.5 + 2 = 17, wherever the effects stand in the list.
    double factor = 1.0;
    onePass(modifiers, factor, multiplier, takes);
    value *= factor;
    // The additive effects must come after the multiplication, or their amounts would be scaled
    // too: in the example above the result would be 18. The predicate runs a second time for each
    // modifier, so it must give the same answer in both passes.
    onePass(modifiers, value, addend, takes);
}

bool unconditional(const Modifier& modifier) {
    return modifier.isUnconditional();
}

} // namespace

// An empty list that owns nothing; load or addModifiers fills it.
Modifiers::Modifiers() : owned(0), owns(false) {}

// Only the pointers are copied and owned stays 0, even for entries the other list loaded itself.
// The copy's destructor thus deletes nothing, but the copy must not be used after the source has
// unloaded them.
Modifiers::Modifiers(const Modifiers& other) : owned(0), owns(false), modifiers(other.modifiers) {}

Modifiers& Modifiers::operator=(const Modifiers& other) {
    // Without this test a self-assignment would unload the list first and then copy from the
    // emptied vector.
    if (this != &other) {
        // Deletes the entries this list loaded before they are overwritten, and sets owned to 0,
        // so the entries taken over next count as shared.
        unload();
        modifiers = other.modifiers;
    }
    return *this;
}

Modifiers::~Modifiers() {
    unload();
}

void Modifiers::load(const boost::property_tree::ptree& element) {
    // Entries added from other lists are dropped here as well, which keeps the loaded ones at the
    // front, where owned expects them. Lists that share the old entries must be cleared or
    // rebuilt, because their pointers no longer refer to living modifiers.
    unload();
    owns = true;
    for (const auto& child : element) {
        if (child.first != "modifier") {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
        modifiers.push_back(new Modifier(child.second));
        // Updated after each entry and not once at the end: if the third modifier throws, owned is
        // already 2 and the first two are still deleted by a later unload.
        owned = modifiers.size();
    }
}

void Modifiers::unload() {
    // Only the leading owned entries are deleted. With 3 loaded and 4 added, indexes 0 to 2 are
    // deleted and the other 4 are left to the lists that loaded them.
    for (std::size_t i = 0; i < owned && i < modifiers.size(); ++i) {
        delete modifiers[i];
    }
    // Resetting the count together with the vector makes a repeated call harmless, as when the
    // destructor runs after an explicit unload.
    owned = 0;
    owns = false;
    modifiers.clear();
}

// Removes the shared entries only, so that an aggregate can be filled again with addModifiers.
void Modifiers::clear() {
    // An aggregate only; a list that read its own keeps them to delete.
    if (owned != 0) {
        // Cuts the list back to its own entries: of 3 loaded and 4 added, the 3 loaded remain and
        // still take part in queries. Dropping them too would lose the only pointers through which
        // unload can delete them.
        modifiers.resize(owned);
        return;
    }
    modifiers.clear();
}

// Appends at the end and leaves owned alone, so the new entries are never deleted by this list.
// Duplicates aren't filtered: adding the same list twice makes its effects act twice.
void Modifiers::addModifiers(const Modifiers& other) {
    if (&other == this) {
        // Inserting a vector's own range into itself isn't allowed, since growth can invalidate
        // the source iterators; the copy avoids that. A list of 2 loaded entries then has 4, with
        // owned still 2, so each modifier is deleted once.
        const std::vector<Modifier*> copy = other.modifiers;
        modifiers.insert(modifiers.end(), copy.begin(), copy.end());
        return;
    }
    modifiers.insert(modifiers.end(), other.modifiers.begin(), other.modifiers.end());
}

// Without context.

void Modifiers::modifyAlienAggression(double& value) const {
    onePass(modifiers, value, &Effect::modifyAlienAggression, unconditional);
}

// Written out because onePass only handles effect operations that take a single double. Effects
// share one set, so a later effect sees the names changed by an earlier one.
void Modifiers::modifyAttributes(std::set<std::string>& attributes) const {
    for (const Modifier* modifier : modifiers) {
        if (modifier->isUnconditional()) {
            for (const Effect* effect : modifier->getEffects()) {
                effect->modifyAttributes(attributes);
            }
        }
    }
}

// The power quantities keep base, plain and multiplier forms in separate single passes. The caller
// combines the results, so nothing is multiplied here.
void Modifiers::modifyBasePower(double& value) const {
    onePass(modifiers, value, &Effect::modifyBasePower, unconditional);
}

void Modifiers::modifyBasePowerMultiplier(double& value) const {
    onePass(modifiers, value, &Effect::modifyBasePowerMultiplier, unconditional);
}

// The multiplier operation is passed first and the additive one second; both have the same type,
// so the compiler wouldn't notice if they were swapped.
void Modifiers::modifyBuildingUpkeep(double& value) const {
    twoPass(modifiers, value, &Effect::modifyBuildingUpkeepMultiplier, &Effect::modifyBuildingUpkeep, unconditional);
}

void Modifiers::modifyCredits(double& value) const {
    twoPass(modifiers, value, &Effect::modifyCreditsMultiplier, &Effect::modifyCredits, unconditional);
}

void Modifiers::modifyCreditsPerTurn(double& value) const {
    twoPass(modifiers, value, &Effect::modifyCreditsPerTurnMultiplier, &Effect::modifyCreditsPerTurn, unconditional);
}

void Modifiers::modifyFood(double& value) const {
    twoPass(modifiers, value, &Effect::modifyFoodMultiplier, &Effect::modifyFood, unconditional);
}

void Modifiers::modifyFrontierPenalty(double& value) const {
    twoPass(modifiers, value, &Effect::modifyFrontierPenaltyMultiplier, &Effect::modifyFrontierPenalty,
            unconditional);
}

void Modifiers::modifyGrowth(double& value) const {
    twoPass(modifiers, value, &Effect::modifyGrowthMultiplier, &Effect::modifyGrowth, unconditional);
}

void Modifiers::modifyHabitat(double& value) const {
    twoPass(modifiers, value, &Effect::modifyHabitatMultiplier, &Effect::modifyHabitat, unconditional);
}

void Modifiers::modifyLandscapeDuration(double& value) const {
    onePass(modifiers, value, &Effect::modifyLandscapeDuration, unconditional);
}

void Modifiers::modifyMinerals(double& value) const {
    twoPass(modifiers, value, &Effect::modifyMineralsMultiplier, &Effect::modifyMinerals, unconditional);
}

void Modifiers::modifyMorale(double& value) const {
    twoPass(modifiers, value, &Effect::modifyMoraleMultiplier, &Effect::modifyMorale, unconditional);
}

// The city and building type are handed to each effect unchecked, null included.
void Modifiers::modifyOperations(Player& player, City* city, BuildingType* buildingType) const {
    for (const Modifier* modifier : modifiers) {
        if (modifier->isUnconditional()) {
            for (const Effect* effect : modifier->getEffects()) {
                effect->modifyOperations(player, city, buildingType);
            }
        }
    }
}

void Modifiers::modifyPollution(double& value) const {
    twoPass(modifiers, value, &Effect::modifyPollutionMultiplier, &Effect::modifyPollution, unconditional);
}

void Modifiers::modifyPower(double& value) const {
    onePass(modifiers, value, &Effect::modifyPower, unconditional);
}

void Modifiers::modifyPowerDamage(double& value) const {
    twoPass(modifiers, value, &Effect::modifyPowerDamageMultiplier, &Effect::modifyPowerDamage, unconditional);
}

void Modifiers::modifyPowerMultiplier(double& value) const {
    onePass(modifiers, value, &Effect::modifyPowerMultiplier, unconditional);
}

// Follows the same steps as twoPass but through the two public halves, so a caller who asks for
// the coefficient and the constant separately arrives at the same result.
void Modifiers::modifyProductionPerTurn(double& value) const {
    double factor = 1.0;
    modifyProductionPerTurnCoefficient(factor);
    value *= factor;
    modifyProductionPerTurnConstant(value);
}

// The value here is a factor, not an amount: start it at 1 to get the combined multiplier of the
// list.
void Modifiers::modifyProductionPerTurnCoefficient(double& value) const {
    onePass(modifiers, value, &Effect::modifyProductionPerTurnMultiplier, unconditional);
}

void Modifiers::modifyProductionPerTurnConstant(double& value) const {
    onePass(modifiers, value, &Effect::modifyProductionPerTurn, unconditional);
}

void Modifiers::modifyPurchaseCost(double& value) const {
    twoPass(modifiers, value, &Effect::modifyPurchaseCostMultiplier, &Effect::modifyPurchaseCost, unconditional);
}

void Modifiers::modifyRefitCost(double& value) const {
    twoPass(modifiers, value, &Effect::modifyRefitCostMultiplier, &Effect::modifyRefitCost, unconditional);
}

// Coefficient first, then constant, for the same reason as in twoPass: research points added by
// the constant must not be scaled.
void Modifiers::modifyResearchPerTurn(double& value) const {
    double factor = 1.0;
    modifyResearchPerTurnCoefficient(factor);
    value *= factor;
    modifyResearchPerTurnConstant(value);
}

void Modifiers::modifyResearchPerTurnCoefficient(double& value) const {
    onePass(modifiers, value, &Effect::modifyResearchPerTurnMultiplier, unconditional);
}

void Modifiers::modifyResearchPerTurnConstant(double& value) const {
    onePass(modifiers, value, &Effect::modifyResearchPerTurn, unconditional);
}

// Every effect receives the whole weight map along with the running score, and decides itself what
// to use of it.
void Modifiers::modifyScore(double& value, const Weights& weights) const {
    for (const Modifier* modifier : modifiers) {
        if (modifier->isUnconditional()) {
            for (const Effect* effect : modifier->getEffects()) {
                effect->modifyScore(value, weights);
            }
        }
    }
}

void Modifiers::modifyTechnologies(Player& player) const {
    for (const Modifier* modifier : modifiers) {
        if (modifier->isUnconditional()) {
            for (const Effect* effect : modifier->getEffects()) {
                effect->modifyTechnologies(player);
            }
        }
    }
}

void Modifiers::modifyUnitCost(double& value) const {
    onePass(modifiers, value, &Effect::modifyUnitCost, unconditional);
}

void Modifiers::modifyUnitCostMultiplier(double& value) const {
    onePass(modifiers, value, &Effect::modifyUnitCostMultiplier, unconditional);
}

void Modifiers::modifyUnitRank(double& value) const {
    twoPass(modifiers, value, &Effect::modifyUnitRankMultiplier, &Effect::modifyUnitRank, unconditional);
}

// Both the player and the territory are passed by non-const reference, so effects may change them
// while the list is being walked.
void Modifiers::modifyUnits(Player& player, Territory& territory) const {
    for (const Modifier* modifier : modifiers) {
        if (modifier->isUnconditional()) {
            for (const Effect* effect : modifier->getEffects()) {
                effect->modifyUnits(player, territory);
            }
        }
    }
}

// A faction.

void Modifiers::modifyStanding(double& value, const Faction& faction) const {
    // Unconditional modifiers count here as well, because a modifier without conditions matches
    // any faction.
    onePass(modifiers, value, &Effect::modifyStanding,
            [&faction](const Modifier& modifier) { return modifier.matchesFaction(faction); });
}

// An operation.

namespace {

// The predicate keeps a reference to the operation, so it must not outlive the argument. The
// methods below use it up within the same call.
auto matchingOperation(const Operation& operation) {
    return [&operation](const Modifier& modifier) { return modifier.matchesOperation(operation); };
}

// With a null territory only unconditional modifiers take part. The explicit test is needed for
// that case alone: given a territory, matchesTerritory already accepts a modifier without
// conditions. The pointer is captured by value.
auto matchingTerritory(const Territory* territory) {
    return [territory](const Modifier& modifier) {
        return modifier.isUnconditional() || (territory != nullptr && modifier.matchesTerritory(*territory));
    };
}

auto matchingUnit(const Unit& unit, const Unit* opponent) {
    return [&unit, opponent](const Modifier& modifier) { return modifier.matchesUnit(unit, opponent); };
}

// The modifier must match entirely as a unit or entirely as a spec; conditions met in one test
// don't make up for those failed in the other. A modifier that passes both still acts just once,
// since the answer is a single bool.
auto matchingUnitOrSpec(const Unit& unit, const Unit* opponent) {
    return [&unit, opponent](const Modifier& modifier) {
        return modifier.matchesUnit(unit, opponent) || modifier.matchesUnitSpec(unit.getSpec());
    };
}

// Used where no unit exists or none is needed, only its spec. Conditions that judge a unit and its
// opponent have nothing to test here and fall back to the inherited refusal.
auto matchingSpec(const UnitSpec& spec) {
    return [&spec](const Modifier& modifier) { return modifier.matchesUnitSpec(spec); };
}

} // namespace

void Modifiers::modifyBasePower(double& value, const Operation& operation) const {
    onePass(modifiers, value, &Effect::modifyBasePower, matchingOperation(operation));
}

void Modifiers::modifyBasePowerMultiplier(double& value, const Operation& operation) const {
    onePass(modifiers, value, &Effect::modifyBasePowerMultiplier, matchingOperation(operation));
}

void Modifiers::modifyPower(double& value, const Operation& operation) const {
    onePass(modifiers, value, &Effect::modifyPower, matchingOperation(operation));
}

void Modifiers::modifyPowerMultiplier(double& value, const Operation& operation) const {
    onePass(modifiers, value, &Effect::modifyPowerMultiplier, matchingOperation(operation));
}

// A territory.

void Modifiers::modifyLandscapePriority(double& value, const Territory& territory) const {
    onePass(modifiers, value, &Effect::modifyLandscapePriority,
            [&territory](const Modifier& modifier) { return modifier.matchesTerritory(territory); });
}

// The same territory goes to both halves, so the coefficient and the constant come from the same
// set of modifiers.
void Modifiers::modifyFoodPerTurn(double& value, const Territory* territory) const {
    double factor = 1.0;
    modifyFoodPerTurnCoefficient(factor, territory);
    value *= factor;
    modifyFoodPerTurnConstant(value, territory);
}

void Modifiers::modifyFoodPerTurnCoefficient(double& value, const Territory* territory) const {
    onePass(modifiers, value, &Effect::modifyFoodPerTurnMultiplier, matchingTerritory(territory));
}

void Modifiers::modifyFoodPerTurnConstant(double& value, const Territory* territory) const {
    onePass(modifiers, value, &Effect::modifyFoodPerTurn, matchingTerritory(territory));
}

void Modifiers::modifyMineralsPerTurn(double& value, const Territory* territory) const {
    double factor = 1.0;
    modifyMineralsPerTurnCoefficient(factor, territory);
    value *= factor;
    modifyMineralsPerTurnConstant(value, territory);
}

// Acts on a factor that should start at 1, as modifyMineralsPerTurn does it.
void Modifiers::modifyMineralsPerTurnCoefficient(double& value, const Territory* territory) const {
    onePass(modifiers, value, &Effect::modifyMineralsPerTurnMultiplier, matchingTerritory(territory));
}

void Modifiers::modifyMineralsPerTurnConstant(double& value, const Territory* territory) const {
    onePass(modifiers, value, &Effect::modifyMineralsPerTurn, matchingTerritory(territory));
}

// A unit.

void Modifiers::modifyDamage(double& value, const Unit& unit) const {
    // There is no opponent, and the unit's spec isn't tried as a second chance, unlike in the
    // power methods below.
    onePass(modifiers, value, &Effect::modifyDamage, matchingUnit(unit, nullptr));
}

void Modifiers::modifyMovementCost(double& value, const Unit& unit) const {
    twoPass(modifiers, value, &Effect::modifyMovementCostMultiplier, &Effect::modifyMovementCost,
            matchingUnit(unit, nullptr));
}

// Base power for a fight or a lone unit: the opponent reaches the unit conditions only, while the
// spec test ignores it.
void Modifiers::modifyBasePower(double& value, const Unit& unit, const Unit* opponent) const {
    onePass(modifiers, value, &Effect::modifyBasePower, matchingUnitOrSpec(unit, opponent));
}

void Modifiers::modifyBasePowerMultiplier(double& value, const Unit& unit, const Unit* opponent) const {
    onePass(modifiers, value, &Effect::modifyBasePowerMultiplier, matchingUnitOrSpec(unit, opponent));
}

void Modifiers::modifyPower(double& value, const Unit& unit, const Unit* opponent) const {
    onePass(modifiers, value, &Effect::modifyPower, matchingUnitOrSpec(unit, opponent));
}

void Modifiers::modifyPowerMultiplier(double& value, const Unit& unit, const Unit* opponent) const {
    onePass(modifiers, value, &Effect::modifyPowerMultiplier, matchingUnitOrSpec(unit, opponent));
}

// A unit spec.

void Modifiers::modifyBasePower(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyBasePower, matchingSpec(spec));
}

void Modifiers::modifyBasePowerMultiplier(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyBasePowerMultiplier, matchingSpec(spec));
}

void Modifiers::modifyHealingRate(double& value, const UnitSpec& spec) const {
    twoPass(modifiers, value, &Effect::modifyHealingRateMultiplier, &Effect::modifyHealingRate, matchingSpec(spec));
}

void Modifiers::modifyMovement(double& value, const UnitSpec& spec) const {
    twoPass(modifiers, value, &Effect::modifyMovementMultiplier, &Effect::modifyMovement, matchingSpec(spec));
}

void Modifiers::modifyPower(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyPower, matchingSpec(spec));
}

void Modifiers::modifyPowerMultiplier(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyPowerMultiplier, matchingSpec(spec));
}

void Modifiers::modifySight(double& value, const UnitSpec& spec) const {
    // Asked for every unit whenever a player's sight is rebuilt: modifiers
    // without a sight effect are passed over before their conditions run.
    const auto matching = matchingSpec(spec);
    // The flag is tested first, so the conditions are skipped for modifiers that can't change the
    // result. The predicate holds the local matching by reference, which is fine because both
    // passes finish before this method returns.
    twoPass(modifiers, value, &Effect::modifySightMultiplier, &Effect::modifySight,
            [&matching](const Modifier& modifier) { return modifier.changesSight() && matching(modifier); });
}

// Cost and its multiplier are separate single passes for a spec too; the caller applies the
// factor.
void Modifiers::modifyUnitCost(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyUnitCost, matchingSpec(spec));
}

void Modifiers::modifyUnitCostMultiplier(double& value, const UnitSpec& spec) const {
    onePass(modifiers, value, &Effect::modifyUnitCostMultiplier, matchingSpec(spec));
}

void Modifiers::modifyUnitExperienceGain(double& value, const UnitSpec& spec) const {
    twoPass(modifiers, value, &Effect::modifyUnitExperienceGainMultiplier, &Effect::modifyUnitExperienceGain,
            matchingSpec(spec));
}

// Upkeep scales first and adds afterwards, so a flat change keeps its size whatever the
// multipliers are.
void Modifiers::modifyUnitUpkeep(double& value, const UnitSpec& spec) const {
    twoPass(modifiers, value, &Effect::modifyUnitUpkeepMultiplier, &Effect::modifyUnitUpkeep, matchingSpec(spec));
}

} // namespace tarsune::world
