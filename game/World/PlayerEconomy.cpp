/*
 * Works out a player's economy by summing figures over the cities and units in the world's tables
 * that point to this player, then adding income from pacts with other players. The sums are taken
 * afresh on each call, so they follow what the cities report at that moment. State changes in a
 * few places: credit transfers, pact payouts, the tax rate and the resource refresh. That refresh
 * has a fixed order: empty the growth pool, run city pass 0, derive the food and mineral
 * penalties, run city pass 1.
 */
#include "game/World/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/UnitManager.h"
#include "game/World/Unit.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// Credits and trade.

void Player::transferCredits(Player& receiver, double amount) {
    // A player in debt has nothing to give: nothing negative is moved.
    const double moved = std::max(0.0, std::min(amount, credits));
    // The same clamped amount leaves one side and reaches the other, so the total is kept: a
    // request for 50 from a player with 30 moves 30. A negative amount moves 0, so credits can't
    // be pulled back from the receiver this way.
    credits -= moved;
    receiver.credits += moved;
    // Both balances are final before the first message goes out, so a handler that reads either
    // player sees the finished transfer. The messages are sent even when 0 was moved.
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &receiver);
}

double Player::getCreditsPerTurn(bool withPacts) const {
    // Unit upkeep is already negative, so it is added here, not subtracted.
    double value = sumOverCities(&City::getCreditsPerTurn) + getCreditsPerTurnFromUnitUpkeep();
    if (withPacts) {
        value += getCreditsPerTurnFromTradingPacts();
    }
    return value;
}

// The share is 1% at duration 0 and grows by 1% per step up to 10% from duration 9 on. A partner
// earning 200 at duration 4 yields 200 * 5 * 0.01 = 10. A negative duration counts as no pact.
double Player::getCreditsPerTurnFromTradingPact(const Player& partner) const {
    const int duration = diplomacy->getContractDuration(Diplomacy::TradingPactContract, partner);
    if (duration < 0) {
        return 0.0;
    }
    // Asks for the partner's income without pacts. With pacts included, two partners would keep
    // asking each other and the recursion would not end.
    const double income = partner.getCreditsPerTurn(false) * (std::min(duration, 9) + 1) * 0.01;
    // A partner who is losing credits brings 0, so a trading pact can't cost this player anything.
    return std::max(income, 0.0);
}

double Player::getCreditsPerTurnFromTradingPacts() const {
    double value = 0.0;
    for (const Player* partner : diplomacy->getTradingPartners()) {
        value += getCreditsPerTurnFromTradingPact(*partner);
    }
    // The modifiers act on the total, not on the single pacts, so the per-pact figures need not
    // add up to this result.
    modifiers.modifyCreditsPerTurn(value);
    return value;
}

// Economy.

namespace {

// The player's units that are not destroyed, in table order.
std::vector<const Unit*> unitsOf(const World& world, const Player& player) {
    std::vector<const Unit*> units;
    for (const Unit* unit : world.getUnitManager().getItems()) {
        // Table slots can be null and must be skipped. Ownership is tested by address, so the
        // player passed in has to be the world's own object, not a copy.
        if (unit != nullptr && unit->getPlayer() == &player && !unit->isDestroyed()) {
            units.push_back(unit);
        }
    }
    return units;
}

} // namespace

void Player::GrowthPool::addGrowth(double growthAdded, double weightAdded) {
    growth += growthAdded;
    weight += weightAdded;
}

// Splits the pooled growth in proportion to weight: with growth 40 and weight 8, a share of 2 gets
// 10. An empty pool has weight 0 and gives 0 instead of dividing by zero.
double Player::GrowthPool::getGrowth(double share) const {
    return weight > 0.0 ? share / weight * growth : 0.0;
}

void Player::GrowthPool::clear() {
    growth = 0.0;
    weight = 0.0;
}

Player::GrowthPool& Player::getGrowthPool() {
    return growthPool;
}

// The threshold rises with total population but flattens towards 120 before the pace modifier.
// Population 10 gives (1 - 0.5987) * 120 = 48.15, rounded to 48; population 0 gives 0. Rounding
// comes before the pace modifier, so the result itself need not be whole.
double Player::getGrowthThreshold() const {
    // std::round takes halves away from zero.
    const double base = std::round((1.0 - std::pow(0.95, getPopulation())) * 120.0);
    return base * world.getParameters().getPaceModifier();
}

double Player::getPopulation() const {
    double sum = 0.0;
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == this) {
            sum += city->getPopulation();
        }
    }
    return sum;
}

// Returned as zero or below for positive upkeep, so callers add it to income.
double Player::getCreditsPerTurnFromUnitUpkeep() const {
    double value = 0.0;
    for (const Unit* unit : unitsOf(world, *this)) {
        value -= unit->getUpkeep();
    }
    return value;
}

unsigned int Player::getConversionsCount() const {
    unsigned int count = 0;
    for (const Unit* unit : unitsOf(world, *this)) {
        count += unit->isConverted() ? 1 : 0;
    }
    return count;
}

unsigned int Player::getConversionsCap() const {
    unsigned int cap = 0;
    for (const Unit* unit : unitsOf(world, *this)) {
        cap += unit->hasAttribute(Attribute::CONVERT_NATIVE) ? 1 : 0;
    }
    return cap;
}

// Falls by half a point per step of the tax rate: 7 at rate 0, 0 at rate 14, and negative above
// that.
double Player::getMoraleFromTaxes() const {
    return 7.0 - 0.5 * static_cast<double>(taxRate);
}

// Both counts are cast before subtracting because unsigned arithmetic would wrap. A cap of 1 with
// 3 converted units gives -2, for instance after units that raise the cap are lost.
int Player::getConversionsAvailable() const {
    return static_cast<int>(getConversionsCap()) - static_cast<int>(getConversionsCount());
}

// Economy: the sums of the cities.

namespace {

// The player's cities in table order.
template <typename Visit>
void forEachCity(const World& world, const Player& player, Visit visit) {
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == &player) {
            visit(*city);
        }
    }
}

} // namespace

// Takes a pointer to a const City getter and adds up its result over the player's cities; without
// cities the sum is 0. The getters below differ only in which City method they pass.
double Player::sumOverCities(double (City::*value)() const) const {
    double sum = 0.0;
    forEachCity(world, *this, [&sum, value](const City& city) { sum += (city.*value)(); });
    return sum;
}

double Player::getResearchPerTurnFromTerritories() const {
    return sumOverCities(&City::getResearchPerTurnFromTerritories);
}
double Player::getResearchPerTurnFromScientists() const {
    return sumOverCities(&City::getResearchPerTurnFromScientists);
}
double Player::getResearchPerTurnFromMorale() const {
    return sumOverCities(&City::getResearchPerTurnFromMorale);
}
double Player::getResearchPerTurnFromFaction() const {
    return sumOverCities(&City::getResearchPerTurnFromFaction);
}
double Player::getResearchPerTurnFromBuildings() const {
    return sumOverCities(&City::getResearchPerTurnFromBuildings);
}
double Player::getResearchPerTurnFromAdvancements() const {
    return sumOverCities(&City::getResearchPerTurnFromAdvancements);
}
double Player::getProductionPerTurnFromWorkers() const {
    return sumOverCities(&City::getProductionPerTurnFromWorkers);
}
double Player::getProductionPerTurnFromBuildings() const {
    return sumOverCities(&City::getProductionPerTurnFromBuildings);
}
double Player::getGrossProductionPerTurn() const {
    return sumOverCities(&City::getGrossProductionPerTurn);
}
double Player::getMineralsPerTurnFromMiners() const {
    return sumOverCities(&City::getMineralsPerTurnFromMiners);
}
double Player::getMineralsPerTurnFromMorale() const {
    return sumOverCities(&City::getMineralsPerTurnFromMorale);
}
double Player::getMineralsPerTurnFromBuildings() const {
    return sumOverCities(&City::getMineralsPerTurnFromBuildings);
}
double Player::getMineralsPerTurn() const {
    return sumOverCities(&City::getMineralsPerTurn);
}
double Player::getGrossMineralsPerTurn() const {
    return sumOverCities(&City::getGrossMineralsPerTurn);
}
double Player::getFoodPerTurnFromPopulation() const {
    return sumOverCities(&City::getFoodPerTurnFromPopulation);
}
double Player::getFoodPerTurnFromMorale() const {
    return sumOverCities(&City::getFoodPerTurnFromMorale);
}
double Player::getFoodPerTurnFromFarmers() const {
    return sumOverCities(&City::getFoodPerTurnFromFarmers);
}
double Player::getFoodPerTurnFromBuildings() const {
    return sumOverCities(&City::getFoodPerTurnFromBuildings);
}
double Player::getFoodPerTurn() const {
    return sumOverCities(&City::getFoodPerTurn);
}
double Player::getGrossFoodPerTurn() const {
    return sumOverCities(&City::getGrossFoodPerTurn);
}
double Player::getCreditsPerTurnFromTerritories() const {
    return sumOverCities(&City::getCreditsPerTurnFromTerritories);
}
double Player::getCreditsPerTurnFromTaxes() const {
    return sumOverCities(&City::getCreditsPerTurnFromTaxes);
}
double Player::getCreditsPerTurnFromFaction() const {
    return sumOverCities(&City::getCreditsPerTurnFromFaction);
}
double Player::getCreditsPerTurnFromBuildings() const {
    return sumOverCities(&City::getCreditsPerTurnFromBuildings);
}
double Player::getCreditsPerTurnFromAdvancements() const {
    return sumOverCities(&City::getCreditsPerTurnFromAdvancements);
}
double Player::getCreditsPerTurnFromBuildingUpkeep() const {
    return sumOverCities(&City::getCreditsPerTurnFromBuildingUpkeep);
}
double Player::getMoraleFromBuildings() const {
    return sumOverCities(&City::getMoraleFromBuildings);
}
// This is the sum over the cities, not an average, so it grows with their number; getMoraleMin
// gives the value of the worst city.
double Player::getMorale() const {
    return sumOverCities(&City::getMorale);
}
double Player::getPollution() const {
    return sumOverCities(&City::getPollutionPerTurn);
}


double Player::getMoraleMin() const {
    bool any = false;
    double lowest = 0.0;
    forEachCity(world, *this, [&](const City& city) {
        // The first city sets the value outright. Comparing it with the starting 0.0 would hide a
        // lowest morale above zero.
        lowest = any ? std::min(lowest, city.getMorale()) : city.getMorale();
        any = true;
    });
    return lowest;
}

double Player::getHabitatMin() const {
    bool any = false;
    double lowest = 0.0;
    forEachCity(world, *this, [&](const City& city) {
        lowest = any ? std::min(lowest, city.getHabitat()) : city.getHabitat();
        any = true;
    });
    return lowest;
}

// The search starts at 0, so the result is never below 0, even if every city reports negative
// pollution.
double Player::getPollutionMax() const {
    double highest = 0.0;
    forEachCity(world, *this, [&highest](const City& city) { highest = std::max(highest, city.getPollutionPerTurn()); });
    return highest;
}

double Player::getResearchPerTurn(bool withPacts) const {
    double value = sumOverCities(&City::getResearchPerTurn);
    if (withPacts) {
        value += getResearchPerTurnFromResearchPacts();
    }
    return value;
}



double Player::getResearchPerTurnFromResearchPact(const Player& partner) const {
    const int duration = diplomacy->getContractDuration(Diplomacy::ResearchPactContract, partner);
    if (duration < 0) {
        return 0.0;
    }
    // Same scale as the trading pact, 1% to 10% by duration, and again the partner's own figure
    // without pacts, which stops mutual partners from recursing.
    return partner.getResearchPerTurn(false) * (std::min(duration, 9) + 1) * 0.01;
}

double Player::getResearchPerTurnFromResearchPacts() const {
    double value = 0.0;
    for (const Player* partner : diplomacy->getResearchPartners()) {
        value += getResearchPerTurnFromResearchPact(*partner);
    }
    return value;
}




void Player::setTaxRate(unsigned int value) {
    taxRate = value;
    // On a server only the rate is stored; the output refresh and the change message happen just
    // on the other side. Code that sets the rate on a server must not expect refreshed output from
    // this call.
    if (!world.isServer()) {
        refreshResourceOutput();
        world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    }
}



void Player::refreshPenalties() {
    // Food from population is a negative figure when people eat, so the sign is turned to get the
    // amount needed.
    const double eaten = -getFoodPerTurnFromPopulation();
    // The penalty is the uncovered part of the need: stock 10 plus gross 20 against 40 eaten gives
    // 1 - 0.75 = 0.25. Full cover gives 0, and so does a need of zero, which also avoids the
    // division.
    foodPenalty = eaten > 0.0 ? 1.0 - std::min((food + getGrossFoodPerTurn()) / eaten, 1.0) : 0.0;
    const double used = getGrossProductionPerTurn();
    mineralsPenalty = used > 0.0 ? 1.0 - std::min((minerals + getGrossMineralsPerTurn()) / used, 1.0) : 0.0;
}

void Player::refreshResourceOutput() {
    // Emptied before the city passes so that growth and weight from an earlier refresh are not
    // counted again.
    growthPool.clear();
    world.getCityManager().refreshResourceOutput(*this, 0);
    // Sits between the passes because the penalties read city figures, and pass 1 then runs with
    // the new penalties in place.
    refreshPenalties();
    world.getCityManager().refreshResourceOutput(*this, 1);
}

// Each call pays out a full turn of pact income, so a second call in the same turn would pay
// twice.
void Player::giveResourcesFromPacts() {
    researchLeftOver += getResearchPerTurnFromResearchPacts();
    credits += getCreditsPerTurnFromTradingPacts();
}



double Player::getMoraleFromDifficulty() const {
    if (!aiControlled) {
        return 0.0;
    }
    // Below 1 only while the computer player leads every human in
    // military, economy and research: then it needs less help.
    const double m = statistics->getAIMoraleBonusModifier();
    // With m at 1 the levels 0 to 4 give -2, 0, 4, 8 and 16. With m at 0.5 they give -3, 0, 3, 6
    // and 12, so only level 1 ignores the modifier.
    switch (difficulty) {
    case 0:
        return 2.0 * m - 4.0;
    case 1:
        return 0.0;
    case 2:
        return 2.0 * (m + 1.0);
    case 3:
        return 4.0 * (m + 1.0);
    case 4:
        return 8.0 * (m + 1.0);
    default:
        return 0.0;
    }
}

// Buyout.

double Player::getBuyoutCost() const {
    double sum = 0.0;
    for (const City* city : getCities()) {
        sum += city->getBuyoutCost();
    }
    for (const Unit* unit : getUnits()) {
        sum += unit->getBuyoutCost();
    }
    return sum;
}

// The turns a research takes.

std::string Player::getResearchTurnsRequired(const Technology& technology) const {
    const double perTurn = getResearchPerTurn(true);
    // A rate of nothing or less never gets there.
    if (!(perTurn > 0.0)) {
        const std::string* text = world.getLanguageManager().contains("GUI/INFINITY");
        // Without a translation the key itself is shown.
        return text != nullptr ? *text : std::string("GUI/INFINITY");
    }
    double remaining = technology.getCost(&world.getParameters(), this) - researchLeftOver;
    // The cast only matches the map's non-const key type; the technology serves as a lookup key
    // and is not changed.
    const auto found = researchProgress.find(const_cast<Technology*>(&technology));
    if (found != researchProgress.end()) {
        remaining -= found->second;
    }
    if (remaining <= 0.0) {
        // Research that is already paid for still reports one turn.
        return "1";
    }
    // Part turns count as whole ones: 250 left at 40 per turn is 6.25, shown as 7. The cap of 99
    // is applied before the cast, which keeps a huge quotient from a tiny rate within the unsigned
    // range.
    const double turns = std::min(std::ceil(remaining / perTurn), 99.0);
    return orvek::core::toString(static_cast<unsigned int>(turns));
}

} // namespace tarsune::world
