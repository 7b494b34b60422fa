/*
 * Computes a city's yields, morale and growth, and stores beside each result the share that each
 * source gave. The refresh runs in two passes: pass 0 works out what the city yields by itself and
 * enters it in its owner's growth pool, and pass 1 applies what the owner's totals decide, namely
 * migration, shortages and credits. Pass 0 therefore has to be done for all of an owner's cities
 * before pass 1 starts. Inside a pass the order counts too, since habitat and pollution feed
 * morale and morale scales the output. Afterwards grow turns the stored growth into births and
 * deaths.
 */
#include "game/World/City.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/CityHelpers.h"
#include "game/World/Event.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Operation.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldParameters.h"
#include "game/World/Modifiers.h"
#include "game/World/Player.h"
#include "game/World/BuildingType.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/Producable.h"

namespace tarsune::world {

// Yields per turn.

namespace {

// What a modifier operation makes of 0.
template <typename Operation>
double fromZero(Operation operation) {
    // Starting at 0 isolates what one list adds, independent of the lists before it.
    double value = 0.0;
    operation(value);
    return value;
}

// The change a modifier operation makes to the running value.
template <typename Operation>
double sequential(double& value, Operation operation) {
    // The change depends on what earlier operations left: one that doubles counts 10 for a running
    // value of 10, but 12 after another list has added 2.
    const double before = value;
    operation(value);
    return value - before;
}

const Modifiers& noModifiers() {
    // The static object outlives every caller, so the reference stays valid and a city without an
    // owner can go through the same sums as the others.
    static const Modifiers none;
    return none;
}

const Modifiers& factionModifiersOf(const Player* owner) {
    return owner == nullptr ? noModifiers() : owner->getFactionModifiers();
}

const Modifiers& advancementModifiersOf(const Player* owner) {
    return owner == nullptr ? noModifiers() : owner->getAdvancementModifiers();
}

using ModifierOperation = void (Modifiers::*)(double&) const;

// One list that shapes a yield and the member that keeps what it gave.
struct YieldStep {
    // Both members are references: a step lives only for the call it is written in, and setting
    // its part writes straight into the city's field.
    const Modifiers& modifiers;
    double& part;
};

// Passes the running value through each list in turn; each part is the
// change its list made.
void passThrough(double& value, ModifierOperation operation, std::initializer_list<YieldStep> steps) {
    // The list order is part of the result, because each list works on the value the previous one
    // left. The parts sum to the total change.
    for (const YieldStep& step : steps) {
        step.part = sequential(value, [&step, operation](double& v) { (step.modifiers.*operation)(v); });
    }
}

// One list of a coefficient-and-constant yield and the members that keep its
// coefficient, its constant and its part.
struct YieldSource {
    const Modifiers& modifiers;
    double& coefficient;
    double& constant;
    double& part;
};

// A coefficient-and-constant yield of the colonists' base output: the base
// after morale (the change kept in fromMorale), then each list's coefficient
// and constant, both from 0, stored and summed into the totals (from 1 and
// 0); a list's part is its constant plus the output after morale times its
// coefficient. The yield is the total constant plus that output times the
// total coefficient.
double coefficientYield(const City& city, double base, double& fromMorale, std::initializer_list<YieldSource> sources,
                        ModifierOperation coefficientOf, ModifierOperation constantOf, double& coefficient,
                        double& constant) {
    // A base of 10 at morale 4 becomes 12, so fromMorale is 2. One list with coefficient 0.5 and
    // constant 3 then has the part 3 + 12 * 0.5 = 9, and the yield is 3 + 12 * 1.5 = 21, which is
    // 10 + 2 + 9.
    double output = base;
    city.applyMorale(output);
    fromMorale = output - base;
    coefficient = 1.0;
    constant = 0.0;
    for (const YieldSource& source : sources) {
        // Coefficients are added and not compounded: two lists of 0.5 give 2.0 in total, not 2.25.
        // The order of the sources thus does not shape the yield.
        source.coefficient = fromZero([&source, coefficientOf](double& v) { (source.modifiers.*coefficientOf)(v); });
        source.constant = fromZero([&source, constantOf](double& v) { (source.modifiers.*constantOf)(v); });
        coefficient += source.coefficient;
        constant += source.constant;
        source.part = source.constant + output * source.coefficient;
    }
    return constant + output * coefficient;
}

} // namespace

void City::refreshResourceOutput(unsigned int pass) {
    if (pass == 0) {
        // Habitat and pollution must be fresh before morale, which reads both, and morale before
        // the growth weight and the outputs. Minerals precede production, which takes its use of
        // minerals from the gross figure.
        refreshHabitat();
        refreshPollutionPerTurn();
        refreshMorale();
        refreshGrowthPerTurn(0);
        refreshFoodPerTurn();
        refreshMineralsPerTurn();
        refreshProductionPerTurn(0);
        refreshResearchPerTurn();
    } else if (pass == 1) {
        // Growth still reads the production of pass 0. Credits come last, so that production
        // turned into credits is what remains after a mineral shortage.
        refreshGrowthPerTurn(1);
        refreshProductionPerTurn(1);
        refreshCreditsPerTurn();
    }
}

void City::refreshHabitat() {
    const Modifiers& faction = factionModifiersOf(player);
    const Modifiers& advancements = advancementModifiersOf(player);
    // With no modifiers a city has room for 8: a population of 10 gives a habitat of -2, which
    // lowers both morale and the growth weight.
    habitatFromCity = 8.0;
    habitatFromBuildings = fromZero([this](double& v) { buildingModifiers.modifyHabitat(v); });
    habitatFromFaction = fromZero([&faction](double& v) { faction.modifyHabitat(v); });
    habitatFromAdvancements = fromZero([&advancements](double& v) { advancements.modifyHabitat(v); });
    habitatFromPopulation = -static_cast<double>(population);
    habitat = habitatFromCity + habitatFromBuildings + habitatFromFaction + habitatFromAdvancements +
              habitatFromPopulation;
}

void City::refreshPollutionPerTurn() {
    // Each occupation has its own weight per colonist: five of each give 2 + 3 + 4 + 1 = 10.
    pollutionPerTurnFromFood = farmers * 0.4;
    pollutionPerTurnFromMinerals = miners * 0.6;
    pollutionPerTurnFromProduction = workers * 0.8;
    pollutionPerTurnFromResearch = scientists * 0.2;
    double value = pollutionPerTurnFromFood + pollutionPerTurnFromMinerals + pollutionPerTurnFromProduction +
                   pollutionPerTurnFromResearch;
    // Faction and advancements act on the colonists' pollution alone, before the land's share is
    // added. The buildings come last and so act on the whole sum.
    passThrough(value, &Modifiers::modifyPollution,
                {{factionModifiersOf(player), pollutionPerTurnFromFaction},
                 {advancementModifiersOf(player), pollutionPerTurnFromAdvancements}});
    // Only the land around the city pollutes through its features.
    double fromTerritories = 0.0;
    for (const Territory* each : controlledTerritories) {
        if (each != territory) {
            each->getModifiers().modifyPollution(fromTerritories);
        }
    }
    pollutionPerTurnFromTerritories = fromTerritories;
    value += fromTerritories;
    passThrough(value, &Modifiers::modifyPollution, {{buildingModifiers, pollutionPerTurnFromBuildings}});
    // Only the total is held at 0 or above, so the stored parts may add up to less than it.
    pollutionPerTurn = std::max(value, 0.0);
}

void City::refreshMorale() {
    const Modifiers& faction = factionModifiersOf(player);
    const Modifiers& advancements = advancementModifiersOf(player);
    double value = player == nullptr ? 0.0 : player->getMoraleFromTaxes();
    moraleFromFaction = fromZero([&faction](double& v) { faction.modifyMorale(v); });
    moraleFromAdvancements = fromZero([&advancements](double& v) { advancements.modifyMorale(v); });
    moraleFromTerritories = fromZero([this](double& v) { territoryModifiers.modifyMorale(v); });
    moraleFromBuildings = fromZero([this](double& v) { buildingModifiers.modifyMorale(v); });
    value += moraleFromFaction + moraleFromAdvancements + moraleFromTerritories;
    // Reads the stored pollution, so refreshPollutionPerTurn has to run first. Each point of
    // pollution costs a point of morale.
    moraleFromPollution = -pollutionPerTurn;
    // Only a lack of room counts: a habitat of 3 adds nothing, one of -2 takes 2.
    moraleFromHabitat = std::min(habitat, 0.0);
    value += moraleFromBuildings + moraleFromTakeover + moraleFromPollution + moraleFromHabitat;
    if (growthPolicy == CityGrowthPolicy::Raze) {
        // Razing takes at least 20 and brings the value to -20 or lower: 5 loses 25 and ends at
        // -20, while -10 loses 20 and ends at -30.
        moraleFromRazing = std::min(-20.0 - value, -20.0);
        value += moraleFromRazing;
    } else {
        moraleFromRazing = 0.0;
    }
    // The difficulty's share is added after the razing cut, which therefore does not take it into
    // account.
    morale = value + (player == nullptr ? 0.0 : player->getMoraleFromDifficulty());
}

void City::applyMorale(double& value) const {
    // Each point of morale changes the value by 5 percent: 10 gives 1.5 times, -10 gives half, and
    // -20 or less gives nothing. Going through getMorale leaves the output of a native owner's
    // city unscaled, since its morale reads as 0.
    value = std::max(0.0, value * (1.0 + 0.05 * std::max(getMorale(), -20.0)));
}

void City::refreshFoodPerTurn() {
    foodPerTurnFromFarmers = 0.0;
    // The farmers' output is read from the tiles they harvest, so the harvest map has to be up to
    // date before this runs.
    for (const auto& [each, harvest] : foodHarvestingTerritories) {
        foodPerTurnFromFarmers += harvest.yield;
    }
    double output = foodPerTurnFromFarmers;
    applyMorale(output);
    foodPerTurnFromMorale = output - foodPerTurnFromFarmers;
    foodPerTurnFromBuildingsCoefficient =
        fromZero([this](double& v) { buildingModifiers.modifyFoodPerTurnCoefficient(v, nullptr); });
    foodPerTurnFromBuildingsConstant =
        fromZero([this](double& v) { buildingModifiers.modifyFoodPerTurnConstant(v, nullptr); });
    // Only the buildings shape food at city level. A harvest of 12 at morale 0 with coefficient
    // 0.5 and constant 2 gives 2 + 12 * 1.5 = 20 gross; a population of 6 then leaves 14.
    foodPerTurnCoefficient = 1.0 + foodPerTurnFromBuildingsCoefficient;
    foodPerTurnConstant = foodPerTurnFromBuildingsConstant;
    foodPerTurnFromBuildings = foodPerTurnFromBuildingsConstant + output * foodPerTurnFromBuildingsCoefficient;
    grossFoodPerTurn = foodPerTurnConstant + output * foodPerTurnCoefficient;
    // Each colonist eats one unit of food, except in a city being razed, which eats none. The net
    // figure may be negative.
    foodPerTurnFromPopulation = growthPolicy == CityGrowthPolicy::Raze ? 0.0 : -static_cast<double>(population);
    foodPerTurn = grossFoodPerTurn + foodPerTurnFromPopulation;
}

void City::refreshMineralsPerTurn() {
    mineralsPerTurnFromMiners = 0.0;
    for (const auto& [each, harvest] : mineralHarvestingTerritories) {
        mineralsPerTurnFromMiners += harvest.yield;
    }
    double output = mineralsPerTurnFromMiners;
    applyMorale(output);
    mineralsPerTurnFromMorale = output - mineralsPerTurnFromMiners;
    mineralsPerTurnFromBuildingsCoefficient =
        fromZero([this](double& v) { buildingModifiers.modifyMineralsPerTurnCoefficient(v, nullptr); });
    mineralsPerTurnFromBuildingsConstant =
        fromZero([this](double& v) { buildingModifiers.modifyMineralsPerTurnConstant(v, nullptr); });
    mineralsPerTurnCoefficient = 1.0 + mineralsPerTurnFromBuildingsCoefficient;
    mineralsPerTurnConstant = mineralsPerTurnFromBuildingsConstant;
    mineralsPerTurnFromBuildings =
        mineralsPerTurnFromBuildingsConstant + output * mineralsPerTurnFromBuildingsCoefficient;
    grossMineralsPerTurn = mineralsPerTurnConstant + output * mineralsPerTurnCoefficient;
    // Provisional: pass 0 of the production refresh replaces it with the gross figure less the
    // minerals used. Keeping the gross apart lets that subtraction be repeated without adding up.
    mineralsPerTurn = grossMineralsPerTurn;
}

void City::refreshProductionPerTurn(unsigned int pass) {
    // The penalty is a fraction of the production: 0.25 of 20 takes 5 and leaves 15. It cuts the
    // stored figure in place, so this pass may run only once after each pass 0; a second run would
    // cut the 15 again.
    if (pass == 1) {
        const double penalty = player == nullptr ? 0.0 : player->getMineralsPenalty();
        if (penalty > 0.0) {
            productionPerTurnFromMineralShortage = -penalty * productionPerTurn;
            productionPerTurn += productionPerTurnFromMineralShortage;
        } else {
            productionPerTurnFromMineralShortage = 0.0;
        }
        return;
    }
    if (pass != 0) {
        return;
    }
    productionPerTurnFromWorkers = workers * PRODUCTION_PER_WORKER;
    productionPerTurn = coefficientYield(
        *this, productionPerTurnFromWorkers, productionPerTurnFromMorale,
        {{factionModifiersOf(player), productionPerTurnFromFactionCoefficient, productionPerTurnFromFactionConstant,
          productionPerTurnFromFaction},
         {advancementModifiersOf(player), productionPerTurnFromAdvancementsCoefficient,
          productionPerTurnFromAdvancementsConstant, productionPerTurnFromAdvancements},
         {territoryModifiers, productionPerTurnFromTerritoriesCoefficient, productionPerTurnFromTerritoriesConstant,
          productionPerTurnFromTerritories},
         {buildingModifiers, productionPerTurnFromBuildingsCoefficient, productionPerTurnFromBuildingsConstant,
          productionPerTurnFromBuildings}},
        &Modifiers::modifyProductionPerTurnCoefficient, &Modifiers::modifyProductionPerTurnConstant,
        productionPerTurnCoefficient, productionPerTurnConstant);
    // Keeps the production as it was before pass 1 cuts it for a mineral shortage.
    grossProductionPerTurn = productionPerTurn;
    // Every point of production uses up one mineral.
    mineralsPerTurn = grossMineralsPerTurn - productionPerTurn;
}

void City::refreshResearchPerTurn() {
    // Follows the same scheme as production, but has no second pass: no shortage of the owner's
    // reduces it here.
    researchPerTurnFromScientists = scientists * RESEARCH_PER_SCIENTIST;
    researchPerTurn = coefficientYield(
        *this, researchPerTurnFromScientists, researchPerTurnFromMorale,
        {{factionModifiersOf(player), researchPerTurnFromFactionCoefficient, researchPerTurnFromFactionConstant,
          researchPerTurnFromFaction},
         {advancementModifiersOf(player), researchPerTurnFromAdvancementsCoefficient,
          researchPerTurnFromAdvancementsConstant, researchPerTurnFromAdvancements},
         {territoryModifiers, researchPerTurnFromTerritoriesCoefficient, researchPerTurnFromTerritoriesConstant,
          researchPerTurnFromTerritories},
         {buildingModifiers, researchPerTurnFromBuildingsCoefficient, researchPerTurnFromBuildingsConstant,
          researchPerTurnFromBuildings}},
        &Modifiers::modifyResearchPerTurnCoefficient, &Modifiers::modifyResearchPerTurnConstant,
        researchPerTurnCoefficient, researchPerTurnConstant);
}

void City::refreshCreditsPerTurn() {
    const double taxRate = player == nullptr ? 0.0 : static_cast<double>(player->getTaxRate());
    // A population of 10 at a tax rate of 5 gives 20 * 0.1 * 5 = 10 credits before morale.
    creditsPerTurnFromTaxes = (2.0 * population) * 0.1 * taxRate;
    double value = creditsPerTurnFromTaxes;
    // Morale scales the taxes only; the lists after it work on the scaled amount, and the
    // production turned into credits is added unscaled.
    creditsPerTurnFromMorale = sequential(value, [this](double& v) { applyMorale(v); });
    passThrough(value, &Modifiers::modifyCreditsPerTurn,
                {{factionModifiersOf(player), creditsPerTurnFromFaction},
                 {advancementModifiersOf(player), creditsPerTurnFromAdvancements},
                 {territoryModifiers, creditsPerTurnFromTerritories},
                 {buildingModifiers, creditsPerTurnFromBuildings}});
    creditsPerTurnFromProduction = 0.0;
    if (!productionQueue.empty()) {
        const Producable& head = productionQueue.at(0).getProducable();
        // With this standing item at the head the turn's production becomes credits here, while
        // produce discards the points themselves. The item's own modifiers then shape the amount
        // before it joins the total.
        if (head.getTranslatedName(player) == "CreditsInf") {
            creditsPerTurnFromProduction = getProductionPerTurn() * CREDITS_PER_PRODUCTION;
            head.getModifiers().modifyCreditsPerTurn(creditsPerTurnFromProduction);
            value += creditsPerTurnFromProduction;
        }
    }
    double upkeep = 0.0;
    for (const BuildingType* building : buildings) {
        upkeep += building->getUpkeep(player);
    }
    // The sign is turned before the modifiers run, so they see upkeep as a negative amount, and
    // one that adds a positive number makes the buildings cheaper. The buildings' list acts first,
    // then the player's.
    upkeep = -upkeep;
    buildingModifiers.modifyBuildingUpkeep(upkeep);
    if (player != nullptr) {
        player->getModifiers().modifyBuildingUpkeep(upkeep);
    }
    creditsPerTurnFromBuildingUpkeep = upkeep;
    value += upkeep;
    creditsPerTurn = value;
}

// A native owner's city ignores the stored figure. It makes a fixed amount from the world's
// parameters until its home units reach twice the recommended number: with 2 recommended, the
// fourth unit brings it to 0.
double City::getProductionPerTurn() const {
    if (!isNativeOwner(player)) {
        return productionPerTurn;
    }
    unsigned int defenders = 0;
    for (const Unit* unit : world.getUnitManager().getMilitaryUnits(*player)) {
        if (territory != nullptr && unit->getHome() == territory) {
            ++defenders;
        }
    }
    if (defenders >= 2 * getRecommendedDefenderCount()) {
        return 0.0;
    }
    return world.getParameters().getAlienAggressionModifier();
}

double City::getMorale() const {
    // The stored value is still computed for a native owner's city; readers that need the
    // effective one have to go through this getter.
    return isNativeOwner(player) ? 0.0 : morale;
}

double City::getPollutionPerTurn() const {
    return isNativeOwner(player) ? 0.0 : pollutionPerTurn;
}

double City::getResearchPerTurn() const {
    return isNativeOwner(player) ? 0.0 : researchPerTurn;
}

double City::getFrontierPenalty() const {
    if (player == nullptr || player->getHeadquarters() == nullptr || player->getHeadquarters()->territory == nullptr ||
        territory == nullptr) {
        return 0.0;
    }
    // The penalty approaches 1 with distance from the headquarters: 0 at no distance, 0.5 at 16
    // tiles and 0.75 at 32. The modifiers change the distance, not the penalty. Without a
    // headquarters or a territory on either side there is none.
    double distance = world.getTileDistance(*player->getHeadquarters()->territory, *territory);
    player->getModifiers().modifyFrontierPenalty(distance);
    return 1.0 - std::pow(0.5, distance / 16.0);
}

// Growth.

double City::getGrowthWeight() const {
    // Every 8 points of morale and habitat together double the weight: a sum of 8 gives 2, 0 gives
    // 1 and -8 gives 0.5. It stays positive, however bad the city.
    return std::pow(2.0, (getMorale() + getHabitat()) / 8.0);
}

double City::getGrowthPerTurn() const {
    return player != nullptr && player->isNative() ? 0.0 : growthPerTurn;
}

void City::refreshGrowthPerTurn(unsigned int pass) {
    if (pass == 0) {
        // Natural growth is one point per colonist. It is stored even for a city that is razed or
        // has no owner, though such a city puts nothing into the pool.
        growthPerTurnFromNaturalGrowth = static_cast<double>(population);
        growthPerTurn = static_cast<double>(population);
        if (growthPolicy == CityGrowthPolicy::Raze || player == nullptr) {
            return;
        }
        player->getGrowthPool().addGrowth(static_cast<double>(population), getGrowthWeight());
        return;
    }
    if (pass != 1) {
        return;
    }
    const bool razing = growthPolicy == CityGrowthPolicy::Raze;
    double g = growthPerTurn;
    // The pool hands back a share by weight, and migration is how far it departs from what the
    // city put in: a population of 6 that receives 7.5 has gained 1.5.
    growthPerTurnFromMigration =
        razing || player == nullptr ? 0.0
                                    : player->getGrowthPool().getGrowth(getGrowthWeight()) - growthPerTurnFromNaturalGrowth;
    g += growthPerTurnFromMigration;
    passThrough(g, &Modifiers::modifyGrowth,
                {{factionModifiersOf(player), growthPerTurnFromFaction},
                 {advancementModifiersOf(player), growthPerTurnFromAdvancements},
                 {territoryModifiers, growthPerTurnFromTerritories},
                 {buildingModifiers, growthPerTurnFromBuildings}});
    growthPerTurnFromProduction = 0.0;
    if (!productionQueue.empty() &&
        productionQueue.at(0).getProducable().getTranslatedName(player) == InfiniteProducable::GROWTH) {
        const double before = g;
        // Each 16 points of production add the whole growth once more: 8 points make it 1.5 times
        // as large.
        g *= 1.0 + getProductionPerTurn() / 16.0;
        growthPerTurnFromProduction = g - before;
    }
    const double threshold = player != nullptr ? player->getGrowthThreshold() : 0.0;
    growthPerTurnFromStarvation = 0.0;
    if (player != nullptr && player->getFoodPenalty() > 0.0) {
        // Hunger replaces the growth instead of reducing it. A food penalty of 0.5 with a
        // population of 12 gives -1 threshold, the worth of one colonist. The stored part is the
        // difference, so that the parts still add up to the result.
        const double starving = -(player->getFoodPenalty() * static_cast<double>(population) / 6.0) * threshold;
        growthPerTurnFromStarvation = starving - g;
        g = starving;
    }
    growthPerTurnFromRazing = 0.0;
    // Razing pushes the growth down to one threshold lost per turn, and leaves it alone when
    // hunger already takes more. At a threshold of 30 a growth of 4 gets -34. With no colonists
    // left the cut is limited to the growth still stored.
    if (razing && g > -threshold) {
        double r = -threshold - g;
        if (population == 0) {
            r = std::max(r, -growth);
        }
        g += r;
        growthPerTurnFromRazing = r;
    }
    growthPerTurn = g;
}

void City::grow() {
    if (player == nullptr) {
        return;
    }
    const unsigned int before = population;
    // Uses the figure pass 1 stored, so the refresh has to come first.
    growth += growthPerTurn;
    // A threshold of 0 or less would never stop the births.
    while (player->getGrowthThreshold() > 0.0 && growth >= player->getGrowthThreshold()) {
        // Several births can come from one turn, each with its own event: 70 stored at a threshold
        // of 30 gives two colonists and leaves 10.
        growth -= player->getGrowthThreshold();
        setPopulation(population + 1);
        const orvek::core::Packet data = eventData({{getID(), 2}, {territory != nullptr ? territory->getID() : 0u, 4}});
        raiseEvent(Event::CityGrown, *player, {name}, &data);
    }
    if (growth < 0.0) {
        if (population == 0) {
            growth = 0.0;
        }
        // Each colonist lost pays one threshold toward the debt: -40 at a threshold of 30 costs
        // two and leaves 20. The population falls each round, so the loop ends even at a threshold
        // of 0, and when the last colonist goes the remaining debt is cancelled.
        while (population > 0 && growth < 0.0) {
            setPopulation(population - 1);
            growth += player->getGrowthThreshold();
            if (population == 0) {
                growth = 0.0;
            }
        }
    }
    // Births or losses that leave the count where it started do not mark the territory.
    if (population != before) {
        territoryChanged = true;
    }
    // A city that lost colonists to hunger, or will in its next turn, is
    // reported to its owner.
    if (growthPerTurnFromStarvation < 0.0 && (population < before || growth + growthPerTurn < 0.0)) {
        const orvek::core::Packet data = eventData({{getID(), 2}, {territory != nullptr ? territory->getID() : 0u, 4}});
        raiseEvent(Event::CityStarving, *player, {name}, &data);
    }
}

// Gives 0 when the size is steady, otherwise 1 to 99 turns until the next birth or loss.
unsigned int City::getGrowthTurnsLeft() const {
    const double g = getGrowthPerTurn();
    if (g == 0.0) {
        return 0;
    }
    const double threshold = player != nullptr ? player->getGrowthThreshold() : 0.0;
    // With 10 stored and a threshold of 30, a growth of 6 needs 20 / 6, rounded up to 4 turns; a
    // growth of -3 uses up the 10 in 4 turns as well.
    const double turns = g > 0.0 ? std::ceil(std::max(threshold - growth, 0.0) / g) : std::ceil(growth / -g);
    // Written as a negation so that a result that is not a number also ends as 1 and does not
    // reach the cast.
    if (!(turns >= 1.0)) {
        return 1;
    }
    return turns >= 100.0 ? 99 : static_cast<unsigned int>(turns);
}

std::string City::getGrowthTurnsLeftCaption() const {
    const unsigned int turns = getGrowthTurnsLeft();
    if (turns == 0) {
        return "-";
    }
    // The number of turns carries no sign, so a shrinking city is told apart by the red style put
    // in front.
    return (getGrowthPerTurn() < 0.0 ? "<style color='Red'/>" : "") + orvek::core::toString(turns);
}

} // namespace tarsune::world
