/*
 * Sums or averages what the units standing on a tile, and optionally its city's population, bring
 * to a battle. The four totals share one pattern: a loop over the non-moving units, then a
 * population term that counts when the caller asks for it and the city has a non-native owner. The
 * text lines follow the same rule, so the list matches the totals. Choosing one opponent for an
 * attacker works differently: it walks the whole stack and filters by ownership, transport and
 * diplomacy. Nothing here changes the tile.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Core/Formatter.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/Combat.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world {

// A tile's defence: the power, efficiency and casualties of its defenders and the chances of a battle on
// it.

namespace {

// The comparison is exact, so yellow needs identical values: 5 against 4 is green, 3 against 4
// red, 4 against 4 yellow.
std::string colorFor(double power, double base) {
    if (power > base) {
        return "<style color='Green'/>";
    }
    if (power < base) {
        return "<style color='Red'/>";
    }
    return "<style color='Yellow'/>";
}

} // namespace

// Defence values.

double Territory::getPower(bool withCity) const {
    // Plain power without regard to an attacker or operation; getDefendingPower is the variant
    // that takes both into account.
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        sum += defender->getPower();
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += city->getPopulationBasePower();
    }
    return sum;
}

// The units' share depends on both attacker and operation, while the population's share depends on
// the operation alone.
double Territory::getDefendingPower(const Unit* attacker, const Operation* operation, bool withCity) const {
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        sum += defender->getDefendingPower(attacker, operation);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += city->getPopulationDefendingPower(operation);
    }
    return sum;
}

// The result is a sum over the defenders, not a mean, so each further defender adds its own term.
// The attacker may be null; the health scaling below is then off.
double Territory::getEfficiency(double attackPower, double strength, const Unit* attacker,
                                const Operation* operation, bool withCity) const {
    const bool scaled = attacker != nullptr && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        // With the attribute, a damaged unit faces less strength: strength 2 against a unit at
        // health 0.5 counts as 1. The population term below takes the full strength in either
        // case.
        const double share = scaled ? strength * defender->getHealth() : strength;
        sum += Combat::getEfficiency(attackPower, share, defender->getPower(),
                                     defender->getDefendingPower(attacker, operation), true);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += Combat::getEfficiency(attackPower, strength, city->getPopulationBasePower(),
                                     city->getPopulationDefendingPower(operation), true);
    }
    return sum;
}

double Territory::getCasualties(double strength, const Unit* attacker, const Operation* operation,
                                bool withCity) const {
    const bool scaled = attacker != nullptr && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    const std::vector<Unit*> defenders = getNonMovingUnits();
    std::size_t count = defenders.size();
    double sum = 0.0;
    for (const Unit* defender : defenders) {
        const double share = scaled ? strength * defender->getHealth() : strength;
        sum += Combat::getCasualties(defender->getDefendingPower(attacker, operation), share);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += Combat::getCasualties(city->getPopulationDefendingPower(operation), strength);
        ++count;
    }
    // An undefended tile gives 0 here instead of dividing 0 by 0.
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double Territory::getHealth() const {
    double weighted = 0.0;
    double weights = 0.0;
    for (const Unit* unit : units) {
        if (unit->hasState(Unit::MOVE) || unit->hasState(Unit::DISAPPEAR)) {
            continue;
        }
        const double weight = unit->getMaxPower();
        weighted += unit->getHealth() * weight;
        weights += weight;
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

// One line per defender: icon markup, name, then the current power with the base in brackets. The
// colour compares the two, so green means that the defender gains from the situation.
std::vector<Territory::DefenderLine> Territory::getDefendersString(const Unit* attacker, const Operation* operation,
                                                                  bool withCity) const {
    const auto powers = [](double power, double base) {
        return " <icon texture='Attributes/Power'/>" + colorFor(power, base) +
               orvek::core::Formatter::formatDecimal(power, 1, false) + "<style color='Default'/> (" +
               orvek::core::Formatter::formatDecimal(base, 1, false) + ")";
    };
    const auto factionIcon = [](const Player* owner) {
        // An owner without a faction yields an empty string, so the line simply lacks the icon.
        const Faction* faction = owner == nullptr ? nullptr : owner->getFaction();
        return faction == nullptr ? std::string() : faction->getIconTag(16);
    };
    std::vector<DefenderLine> lines;
    for (const Unit* defender : getNonMovingUnits()) {
        const double base = defender->getDefendingBasePower(attacker, operation);
        const double power = defender->getDefendingPower(attacker, operation);
        lines.push_back({defender->getType()->getIconTag(16) + " " + factionIcon(defender->getPlayer()) + " ",
                         defender->getName(), powers(power, base)});
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        const double base = city->getPopulationBasePower();
        const double power = city->getPopulationDefendingPower(operation);
        lines.push_back({"<icon texture='Icons/City' width='16'/> " + factionIcon(city->getPlayer()) + " ",
                         city->getName(), powers(power, base)});
    }
    return lines;
}

// Finds the defender against which the attacker has the smallest power share, that is, the hardest
// opponent. When nobody qualifies the pair is (0.0, nullptr), so test the pointer before reading
// the number as a chance.
std::pair<double, Unit*> Territory::getDefenderAndAttackerVictoryChance(const Unit& attacker) const {
    const Player* owner = attacker.getPlayer();
    std::pair<double, Unit*> best(0.0, nullptr);
    if (owner == nullptr) {
        return best;
    }
    // Candidates must be owned by an enemy of the attacker's owner, alive and not carried in a
    // transport. Cargo is therefore never picked ahead of its carrier.
    for (Unit* defender : units) {
        if (defender->getPlayer() == nullptr || defender->getPlayer() == owner || defender->isDestroyed() ||
            defender->getTransport() != nullptr || !owner->getDiplomacy().hasEnemy(*defender->getPlayer())) {
            continue;
        }
        const double share =
            Combat::getPowerShare(attacker.getAttackingPower(defender), defender->getDefendingPower(&attacker, nullptr));
        // The smallest share wins; among equal shares the first in the stack.
        if (best.second == nullptr || share < best.first) {
            best = {share, defender};
        }
    }
    return best;
}

// Null when no enemy unit on the tile qualifies.
Unit* Territory::getDefender(const Unit& attacker) const {
    return getDefenderAndAttackerVictoryChance(attacker).second;
}

} // namespace tarsune::world
