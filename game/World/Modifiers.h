#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

class BuildingType;
class City;
class Faction;
class Operation;
class Player;
class Territory;
class Unit;
class UnitSpec;

// The data-driven rule list that changes game quantities on demand. A
// definition's list (filled by load) owns the modifiers it read; aggregate
// lists (players, territories, cities, unit specs) share the definitions'
// modifiers through addModifiers and own none. A value handed to a modify
// operation runs through the effects of every modifier that takes part:
// without context only unconditional ones, in a context those whose
// conditions all match it. Where a quantity has a multiplier form, every
// multiplier effect first acts on a factor starting at 1, the value is
// multiplied by it, and then the additive effects act.
class Modifiers {
public:
    class Modifier;
    class Condition;
    class FactionCondition;
    class OperationCondition;
    class TerritoryCondition;
    class UnitCondition;
    class UnitSpecCondition;
    class AttributesCondition;
    class ArmorTypeCondition;
    class DeviceTypeCondition;
    class UnitTypeCondition;
    class WeaponTypeCondition;
    class Effect;

    // Strategy name to weight, for the computer players' scores.
    using Weights = std::map<std::string, double>;

    Modifiers();
    // A copy shares the modifiers and owns none of them.
    Modifiers(const Modifiers& other);
    Modifiers& operator=(const Modifiers& other);
    ~Modifiers();

    // Drops what the list held, then reads one modifier per "modifier" child.
    // Any other child (attributes included) throws "Invalid tag: ". On a
    // failure the modifiers read before it stay, owned by the list.
    void load(const boost::property_tree::ptree& element);
    // Deletes the modifiers this list read itself and empties the list.
    void unload();
    // Empties the list without deleting anything.
    void clear();
    // Appends the other list's modifiers, shared, after this list's own.
    void addModifiers(const Modifiers& other);

    const std::vector<Modifier*>& getModifiers() const { return modifiers; }
    // The effects of every modifier, in list order.
    std::vector<const Effect*> getEffects() const;
    bool isEmpty() const { return modifiers.empty(); }

    // Without context: unconditional modifiers only.
    void modifyAlienAggression(double& value) const;
    void modifyAttributes(std::set<std::string>& attributes) const;
    void modifyBasePower(double& value) const;
    void modifyBasePowerMultiplier(double& value) const;
    void modifyBuildingUpkeep(double& value) const;
    void modifyCredits(double& value) const;
    void modifyCreditsPerTurn(double& value) const;
    void modifyFood(double& value) const;
    void modifyFrontierPenalty(double& value) const;
    void modifyGrowth(double& value) const;
    void modifyHabitat(double& value) const;
    void modifyLandscapeDuration(double& value) const;
    void modifyMinerals(double& value) const;
    void modifyMorale(double& value) const;
    void modifyOperations(Player& player, City* city, BuildingType* buildingType) const;
    void modifyPollution(double& value) const;
    void modifyPower(double& value) const;
    void modifyPowerDamage(double& value) const;
    void modifyPowerMultiplier(double& value) const;
    void modifyProductionPerTurn(double& value) const;
    void modifyProductionPerTurnCoefficient(double& value) const;
    void modifyProductionPerTurnConstant(double& value) const;
    void modifyPurchaseCost(double& value) const;
    void modifyRefitCost(double& value) const;
    void modifyResearchPerTurn(double& value) const;
    void modifyResearchPerTurnCoefficient(double& value) const;
    void modifyResearchPerTurnConstant(double& value) const;
    void modifyScore(double& value, const Weights& weights) const;
    void modifyTechnologies(Player& player) const;
    void modifyUnitCost(double& value) const;
    void modifyUnitCostMultiplier(double& value) const;
    void modifyUnitRank(double& value) const;
    void modifyUnits(Player& player, Territory& territory) const;

    // A faction.
    void modifyStanding(double& value, const Faction& faction) const;

    // An operation.
    void modifyBasePower(double& value, const Operation& operation) const;
    void modifyBasePowerMultiplier(double& value, const Operation& operation) const;
    void modifyPower(double& value, const Operation& operation) const;
    void modifyPowerMultiplier(double& value, const Operation& operation) const;

    // A territory.
    void modifyLandscapePriority(double& value, const Territory& territory) const;

    // A territory or none: unconditional modifiers, and with a territory
    // also those matching it.
    void modifyFoodPerTurn(double& value, const Territory* territory) const;
    void modifyFoodPerTurnCoefficient(double& value, const Territory* territory) const;
    void modifyFoodPerTurnConstant(double& value, const Territory* territory) const;
    void modifyMineralsPerTurn(double& value, const Territory* territory) const;
    void modifyMineralsPerTurnCoefficient(double& value, const Territory* territory) const;
    void modifyMineralsPerTurnConstant(double& value, const Territory* territory) const;

    // A unit without an opponent.
    void modifyDamage(double& value, const Unit& unit) const;
    void modifyMovementCost(double& value, const Unit& unit) const;

    // A unit and its opponent (may be null): modifiers matching the unit
    // against the opponent, or else matching the unit's spec.
    void modifyBasePower(double& value, const Unit& unit, const Unit* opponent) const;
    void modifyBasePowerMultiplier(double& value, const Unit& unit, const Unit* opponent) const;
    void modifyPower(double& value, const Unit& unit, const Unit* opponent) const;
    void modifyPowerMultiplier(double& value, const Unit& unit, const Unit* opponent) const;

    // A unit spec.
    void modifyBasePower(double& value, const UnitSpec& spec) const;
    void modifyBasePowerMultiplier(double& value, const UnitSpec& spec) const;
    void modifyHealingRate(double& value, const UnitSpec& spec) const;
    void modifyMovement(double& value, const UnitSpec& spec) const;
    void modifyPower(double& value, const UnitSpec& spec) const;
    void modifyPowerMultiplier(double& value, const UnitSpec& spec) const;
    void modifySight(double& value, const UnitSpec& spec) const;
    void modifyUnitCost(double& value, const UnitSpec& spec) const;
    void modifyUnitCostMultiplier(double& value, const UnitSpec& spec) const;
    void modifyUnitExperienceGain(double& value, const UnitSpec& spec) const;
    void modifyUnitUpkeep(double& value, const UnitSpec& spec) const;

private:
    // The leading entries that load created; everything after them was
    // appended and belongs to other lists.
    std::size_t owned;
    bool owns;
    std::vector<Modifier*> modifiers;
};

} // namespace tarsune::world
