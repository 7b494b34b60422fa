/*
 * Declares the interface through which a modifier's effects change the game, and the classes that
 * fill it in. The base class has one virtual method for each kind of change, and each concrete
 * class overrides a single one, so a change can be offered to an effect without knowing its class.
 * The numeric classes join two bases: Effect supplies the method to override, while ValueEffect
 * takes the element and performs the change in apply. The five classes at the end derive from
 * Effect alone, read attributes of their own and act on an attribute set, a score, a player or the
 * player's world.
 */
#pragma once

#include <set>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Modifiers.h"
#include "game/World/ValueEffect.h"

namespace tarsune::world {

// A declaration is enough, as World appears here only as a reference parameter; the source file
// includes the full class.
class World;

// What a modifier changes. Every effect is offered every change operation and
// reacts to exactly one of them; the others do nothing.
class Modifiers::Effect {
public:
    // Has to be spelled out: the deleted copy constructor below would otherwise leave the class
    // without a default constructor, which the derived effects call implicitly.
    Effect() = default;
    // An effect can't be copied, which also rules out cutting a derived effect down to this base.
    // The derived classes can't be copied either, so effects are passed by pointer or reference.
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    // Virtual because create returns a derived object as an Effect pointer. Deleting through that
    // pointer then destroys the derived part too, such as the four strings of a UnitsEffect.
    virtual ~Effect();

    // The effect for one child of an "effects" element, chosen by its tag;
    // a tag that names no effect throws "Invalid tag: ".
    static Effect* create(const std::string& key, const boost::property_tree::ptree& element);
    // Checks that every definition an effect of the list names (operation
    // types, technologies, unit specs) exists in the world; the first that
    // does not throws, naming it.
    static void checkNames(const Modifiers& modifiers, const World& world);
    // The double is changed in place. When one value is passed through several effects, each
    // starts from what the one before it left, so the result may depend on their order.
    virtual void modifyAlienAggression(double& value) const;
    // Works on the caller's set directly, so an effect sees the names that earlier effects added
    // or removed.
    virtual void modifyAttributes(std::set<std::string>& attributes) const;
    virtual void modifyBasePower(double& value) const;
    // The Multiplier operations are separate from their plain partners and receive a value of
    // their own. Nothing in these classes multiplies one by the other; that is left to the code
    // that asks for both.
    virtual void modifyBasePowerMultiplier(double& value) const;
    virtual void modifyBuildingUpkeep(double& value) const;
    virtual void modifyBuildingUpkeepMultiplier(double& value) const;
    // Reached through the tag "cost", although its multiplier below has the tag
    // "unitCostMultiplier".
    virtual void modifyUnitCost(double& value) const;
    virtual void modifyUnitCostMultiplier(double& value) const;
    virtual void modifyCredits(double& value) const;
    virtual void modifyCreditsMultiplier(double& value) const;
    virtual void modifyCreditsPerTurn(double& value) const;
    virtual void modifyCreditsPerTurnMultiplier(double& value) const;
    // Has no Multiplier partner. The same goes for alien aggression, score, standing and the two
    // landscape changes.
    virtual void modifyDamage(double& value) const;
    virtual void modifyFood(double& value) const;
    virtual void modifyFoodMultiplier(double& value) const;
    virtual void modifyFoodPerTurn(double& value) const;
    virtual void modifyFoodPerTurnMultiplier(double& value) const;
    virtual void modifyFrontierPenalty(double& value) const;
    virtual void modifyFrontierPenaltyMultiplier(double& value) const;
    virtual void modifyGrowth(double& value) const;
    virtual void modifyGrowthMultiplier(double& value) const;
    virtual void modifyHabitat(double& value) const;
    virtual void modifyHabitatMultiplier(double& value) const;
    virtual void modifyHealingRate(double& value) const;
    virtual void modifyHealingRateMultiplier(double& value) const;
    virtual void modifyMinerals(double& value) const;
    virtual void modifyMineralsMultiplier(double& value) const;
    virtual void modifyMineralsPerTurn(double& value) const;
    virtual void modifyMineralsPerTurnMultiplier(double& value) const;
    virtual void modifyMorale(double& value) const;
    virtual void modifyMoraleMultiplier(double& value) const;
    virtual void modifyMovement(double& value) const;
    virtual void modifyMovementMultiplier(double& value) const;
    virtual void modifyMovementCost(double& value) const;
    virtual void modifyMovementCostMultiplier(double& value) const;
    // Acts on the player's world and has no value to hand back. The city and the building type are
    // passed on as plain pointers to each operation made, and the effect doesn't own them.
    virtual void modifyOperations(Player& player, City* city, BuildingType* buildingType) const;
    virtual void modifyPollution(double& value) const;
    virtual void modifyPollutionMultiplier(double& value) const;
    virtual void modifyPower(double& value) const;
    virtual void modifyPowerDamage(double& value) const;
    virtual void modifyPowerDamageMultiplier(double& value) const;
    virtual void modifyPowerMultiplier(double& value) const;
    virtual void modifyPurchaseCost(double& value) const;
    virtual void modifyPurchaseCostMultiplier(double& value) const;
    virtual void modifyProductionPerTurn(double& value) const;
    virtual void modifyProductionPerTurnMultiplier(double& value) const;
    virtual void modifyRefitCost(double& value) const;
    virtual void modifyRefitCostMultiplier(double& value) const;
    virtual void modifyResearchPerTurn(double& value) const;
    virtual void modifyResearchPerTurnMultiplier(double& value) const;
    // The one numeric change that needs further input: the weights by strategy name, from which an
    // effect picks the entry it names.
    virtual void modifyScore(double& value, const Modifiers::Weights& weights) const;
    virtual void modifySight(double& value) const;
    virtual void modifySightMultiplier(double& value) const;
    virtual void modifyStanding(double& value) const;
    // Takes no amount and returns nothing; the effect itself holds the name of the technology to
    // give.
    virtual void modifyTechnologies(Player& player) const;
    virtual void modifyLandscapeDuration(double& value) const;
    virtual void modifyLandscapePriority(double& value) const;
    // The player supplies the world in which the unit spec is looked up and the unit is created,
    // and the territory is where the unit is placed. Both are references, so a caller must have
    // both at hand.
    virtual void modifyUnits(Player& player, Territory& territory) const;
    virtual void modifyUnitExperienceGain(double& value) const;
    virtual void modifyUnitExperienceGainMultiplier(double& value) const;
    virtual void modifyUnitRank(double& value) const;
    virtual void modifyUnitRankMultiplier(double& value) const;
    virtual void modifyUnitUpkeep(double& value) const;
    virtual void modifyUnitUpkeepMultiplier(double& value) const;
};

namespace effects {

// The numeric effects: a value effect applied through one change operation.
class AlienAggressionEffect : public Modifiers::Effect, public ValueEffect {
public:
    // Hands the element to ValueEffect and leaves Effect to its default constructor, as all the
    // numeric classes below do. The factory template in the source file calls exactly this form of
    // constructor, so a class with other parameters couldn't be listed in its table.
    explicit AlienAggressionEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    // The override keyword makes the compiler reject a method that matches no operation of Effect.
    // Without it a misspelt name would still compile, and calls would go on reaching the empty
    // version in the base class.
    void modifyAlienAggression(double& value) const override { apply(value); }
};

// Base power and power are separate changes: this class ignores modifyPower, and PowerEffect
// ignores modifyBasePower.
class BasePowerEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit BasePowerEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyBasePower(double& value) const override { apply(value); }
};

class BasePowerMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit BasePowerMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyBasePowerMultiplier(double& value) const override { apply(value); }
};

// Covers buildings only. Unit upkeep has its own pair of classes further down, so an element meant
// to change both kinds of upkeep has to be written as two effects.
class BuildingUpkeepEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit BuildingUpkeepEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyBuildingUpkeep(double& value) const override { apply(value); }
};

class BuildingUpkeepMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit BuildingUpkeepMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyBuildingUpkeepMultiplier(double& value) const override { apply(value); }
};

// The class behind the tag "cost". Unit cost, purchase cost and refit cost are three separate
// changes with a class each, so an effect on one leaves the other two as they are.
class UnitCostEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitCostEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitCost(double& value) const override { apply(value); }
};

class UnitCostMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitCostMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitCostMultiplier(double& value) const override { apply(value); }
};

// The first of a family of four: the plain value, its multiplier, the value per turn and the
// multiplier of that. Food and minerals repeat the pattern.
class CreditsEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit CreditsEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyCredits(double& value) const override { apply(value); }
};

class CreditsMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit CreditsMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyCreditsMultiplier(double& value) const override { apply(value); }
};

// Reacts only to the value per turn; a number passed to modifyCredits comes back unchanged.
class CreditsPerTurnEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit CreditsPerTurnEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyCreditsPerTurn(double& value) const override { apply(value); }
};

class CreditsPerTurnMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit CreditsPerTurnMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyCreditsPerTurnMultiplier(double& value) const override { apply(value); }
};

// Not to be confused with PowerDamageEffect: the tag "damage" leads here and "powerDamage" leads
// there, and neither effect touches the other's value.
class DamageEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit DamageEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyDamage(double& value) const override { apply(value); }
};

class FoodEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FoodEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFood(double& value) const override { apply(value); }
};

class FoodMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FoodMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFoodMultiplier(double& value) const override { apply(value); }
};

class FoodPerTurnEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FoodPerTurnEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFoodPerTurn(double& value) const override { apply(value); }
};

class FoodPerTurnMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FoodPerTurnMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFoodPerTurnMultiplier(double& value) const override { apply(value); }
};

// The class gives the word penalty no special treatment. The value goes through apply like any
// other, so whether a larger number is good or bad for the player is decided where the result is
// used.
class FrontierPenaltyEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FrontierPenaltyEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFrontierPenalty(double& value) const override { apply(value); }
};

class FrontierPenaltyMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit FrontierPenaltyMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyFrontierPenaltyMultiplier(double& value) const override { apply(value); }
};

class GrowthEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit GrowthEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyGrowth(double& value) const override { apply(value); }
};

// Shows the rule for all the pairs: the multiplier is a class of its own, not a setting of the
// plain effect. An element that should change both growth and its multiplier becomes two effects.
class GrowthMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit GrowthMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyGrowthMultiplier(double& value) const override { apply(value); }
};

class HabitatEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit HabitatEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyHabitat(double& value) const override { apply(value); }
};

class HabitatMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit HabitatMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyHabitatMultiplier(double& value) const override { apply(value); }
};

// Adds no limit of its own to the rate. If the result has to stay within a range, this class can't
// be relied on to keep it there.
class HealingRateEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit HealingRateEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyHealingRate(double& value) const override { apply(value); }
};

class HealingRateMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit HealingRateMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyHealingRateMultiplier(double& value) const override { apply(value); }
};

class MineralsEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MineralsEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMinerals(double& value) const override { apply(value); }
};

class MineralsMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MineralsMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMineralsMultiplier(double& value) const override { apply(value); }
};

class MineralsPerTurnEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MineralsPerTurnEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMineralsPerTurn(double& value) const override { apply(value); }
};

// Overrides the last of the four mineral operations. Each of the four has to be offered
// separately, as no effect passes a change on from one operation to another.
class MineralsPerTurnMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MineralsPerTurnMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMineralsPerTurnMultiplier(double& value) const override { apply(value); }
};

class MoraleEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MoraleEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMorale(double& value) const override { apply(value); }
};

class MoraleMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MoraleMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMoraleMultiplier(double& value) const override { apply(value); }
};

// Movement and movement cost are different operations with different tags, so changing how far
// something moves doesn't change what the move costs.
class MovementEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MovementEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMovement(double& value) const override { apply(value); }
};

class MovementMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MovementMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMovementMultiplier(double& value) const override { apply(value); }
};

class MovementCostEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MovementCostEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMovementCost(double& value) const override { apply(value); }
};

class MovementCostMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit MovementCostMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyMovementCostMultiplier(double& value) const override { apply(value); }
};

class PollutionEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PollutionEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPollution(double& value) const override { apply(value); }
};

class PollutionMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PollutionMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPollutionMultiplier(double& value) const override { apply(value); }
};

// Power, base power and power damage each have a plain class and a multiplier class, six in all.
// The tag has to name the wanted one exactly.
class PowerEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PowerEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPower(double& value) const override { apply(value); }
};

class PowerDamageEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PowerDamageEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPowerDamage(double& value) const override { apply(value); }
};

class PowerDamageMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PowerDamageMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPowerDamageMultiplier(double& value) const override { apply(value); }
};

class PowerMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PowerMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPowerMultiplier(double& value) const override { apply(value); }
};

// Production exists only as a value per turn, and so does research. There is no plain counterpart
// as there is for credits, food and minerals.
class ProductionPerTurnEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit ProductionPerTurnEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyProductionPerTurn(double& value) const override { apply(value); }
};

class ProductionPerTurnMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit ProductionPerTurnMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyProductionPerTurnMultiplier(double& value) const override { apply(value); }
};

// The tag is "purchaseCost"; the shorter "cost" belongs to UnitCostEffect.
class PurchaseCostEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PurchaseCostEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPurchaseCost(double& value) const override { apply(value); }
};

class PurchaseCostMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit PurchaseCostMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyPurchaseCostMultiplier(double& value) const override { apply(value); }
};

class RefitCostEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit RefitCostEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyRefitCost(double& value) const override { apply(value); }
};

class RefitCostMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit RefitCostMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyRefitCostMultiplier(double& value) const override { apply(value); }
};

class ResearchPerTurnEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit ResearchPerTurnEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyResearchPerTurn(double& value) const override { apply(value); }
};

class ResearchPerTurnMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit ResearchPerTurnMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyResearchPerTurnMultiplier(double& value) const override { apply(value); }
};

// Works on a double like the other numeric effects, so any rounding to whole steps is left to the
// caller.
class SightEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit SightEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifySight(double& value) const override { apply(value); }
};

class SightMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit SightMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifySightMultiplier(double& value) const override { apply(value); }
};

class StandingEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit StandingEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyStanding(double& value) const override { apply(value); }
};

// The two landscape effects are independent: one element sets the duration, another the priority,
// and neither has a multiplier.
class LandscapeDurationEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit LandscapeDurationEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyLandscapeDuration(double& value) const override { apply(value); }
};

class LandscapePriorityEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit LandscapePriorityEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyLandscapePriority(double& value) const override { apply(value); }
};

class UnitExperienceGainEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitExperienceGainEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitExperienceGain(double& value) const override { apply(value); }
};

class UnitExperienceGainMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitExperienceGainMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitExperienceGainMultiplier(double& value) const override { apply(value); }
};

// Rank and experience gain are changed through separate operations, so this effect doesn't alter a
// value passed to modifyUnitExperienceGain.
class UnitRankEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitRankEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitRank(double& value) const override { apply(value); }
};

class UnitRankMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitRankMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitRankMultiplier(double& value) const override { apply(value); }
};

class UnitUpkeepEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitUpkeepEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitUpkeep(double& value) const override { apply(value); }
};

// The last of the numeric effects. A further one follows the same form: both bases, the element
// passed to ValueEffect, and one override that calls apply.
class UnitUpkeepMultiplierEffect : public Modifiers::Effect, public ValueEffect {
public:
    explicit UnitUpkeepMultiplierEffect(const boost::property_tree::ptree& element) : ValueEffect(element) {}
    void modifyUnitUpkeepMultiplier(double& value) const override { apply(value); }
};

// "attribute": removes one name from an attribute set, then adds another.
class AttributesEffect : public Modifiers::Effect {
public:
    explicit AttributesEffect(const boost::property_tree::ptree& element);
    // Can serve as a replacement: with "light" to remove and "heavy" to add, the set {"fast",
    // "light"} becomes {"fast", "heavy"}. The new name is added even if the old one wasn't there.
    void modifyAttributes(std::set<std::string>& attributes) const override;

private:
    // Inserted after the removal; when empty, nothing is added.
    std::string attributeToAdd;
    // Erased first; when empty, nothing is removed.
    std::string attributeToRemove;
};

// "operations": grants operations of a type to a player.
class OperationsEffect : public Modifiers::Effect {
public:
    explicit OperationsEffect(const boost::property_tree::ptree& element);
    // Grants count operations of the type, each added to the world's
    // operation table and announced with OPERATION_CREATED.
    void modifyOperations(Player& player, City* city, BuildingType* buildingType) const override;
    unsigned int getCount() const { return count; }
    // Read by checkNames to find an unknown operation type before a grant needs it. The reference
    // is valid only as long as the effect exists.
    const std::string& getName() const { return name; }

private:
    // How many operations one call creates. Being unsigned it can be 0, which grants nothing, but
    // not negative.
    unsigned int count;
    // Looked up in the player's world at each grant, so no pointer to an operation type is kept
    // here.
    std::string name;
};

// "score": adds to a computer player's score per unit of a strategy's weight.
class ScoreEffect : public Modifiers::Effect {
public:
    explicit ScoreEffect(const boost::property_tree::ptree& element);
    // Adds to the score it is given and doesn't replace it, so the amounts of several score
    // effects sum up.
    void modifyScore(double& value, const Modifiers::Weights& weights) const override;

private:
    // Points per unit of weight: with 4 here, weights of 0, 0.5 and 2 add 0, 2 and 8 points. A
    // negative number lowers the score wherever the weight is positive.
    double add;
    // The key into the weights. If they have no entry under this name, the effect adds nothing.
    std::string strategy;
};

// "technologies": gives a player a technology.
class TechnologiesEffect : public Modifiers::Effect {
public:
    explicit TechnologiesEffect(const boost::property_tree::ptree& element);
    // Gives the single technology named by the effect; granting two takes two effects.
    void modifyTechnologies(Player& player) const override;
    // Lets checkNames look the technology up ahead of the grant.
    const std::string& getName() const { return name; }

private:
    std::string name;
};

// "units": spawns a unit of a spec for a player on a territory.
class UnitsEffect : public Modifiers::Effect {
public:
    // Reads four required attributes and throws if one is missing, so no effect is built with only
    // part of a unit spec.
    explicit UnitsEffect(const boost::property_tree::ptree& element);
    // A new unit of the unit spec on the territory, in the state Appear, added to
    // the world's unit table and announced with UNIT_CREATED.
    void modifyUnits(Player& player, Territory& territory) const override;
    // The four getters let checkNames build the unit spec's key without making a unit.
    const std::string& getArmorTypeName() const { return armorTypeName; }
    const std::string& getDeviceTypeName() const { return deviceTypeName; }
    const std::string& getUnitTypeName() const { return unitTypeName; }
    const std::string& getWeaponTypeName() const { return weaponTypeName; }

private:
    // This name and the three below are used only together, joined into the key of one unit spec.
    // None of them is looked up by itself.
    std::string armorTypeName;
    std::string deviceTypeName;
    std::string weaponTypeName;
    // Comes first when the key is built although it is declared last, so the order of the fields
    // must not be taken for the order of the key.
    std::string unitTypeName;
};

} // namespace effects

} // namespace tarsune::world
