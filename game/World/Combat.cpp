/*
 * Estimates what an attack achieves, for a unit against a unit or a territory and for an operation
 * against a territory. getOutcome gathers the powers of both sides and runs them through the
 * formulas of the header, while getQuickOutcome works out only a few of the same figures. A unit
 * attacking a territory meets the one defender the territory picks, unless it is a splash attack,
 * which uses the territory's totals. Both operation estimates rest on getBlast, which adds up
 * everything hit.
 */
#include "game/World/Combat.h"

#include <algorithm>
#include <cmath>

#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

namespace {

// Both shares use the attacking power without any health factor.
void setShares(Combat::Outcome& outcome) {
    outcome.attackerPowerShare = Combat::getPowerShare(outcome.attackingPower, outcome.defendingPower);
    outcome.defenderPowerShare = Combat::getPowerShare(outcome.defendingPower, outcome.attackingPower);
}

// The factor at which something changes, kept inside the factors' range.
double clampFactor(double factor) {
    return std::clamp(factor, Combat::RANDOM_MIN, Combat::RANDOM_MAX);
}

} // namespace

// Integrates the loss over the uniform factor f and divides by the span, which gives the mean.
// With p, x and d all 10, k is 0.99, whole is about 1.01 and the result about 0.95; with a first
// strike it is 0.5.
double Combat::getAttackerCasualties(double p, double x, double d, bool firstStrike) {
    if (d <= 0.0) {
        return 0.0;
    }
    if (x <= 0.0 || isDestroyed(p)) {
        return 1.0;
    }
    const double span = RANDOM_MAX - RANDOM_MIN;
    const double c = d / x;
    if (firstStrike) {
        // Below the factor c the defender strikes back with at least the
        // attacker's whole power; from it on it does not strike at all.
        return (clampFactor(c) - RANDOM_MIN) / span;
    }
    // Below the factor c / k the attacker keeps less than DESTROYED_POWER
    // and is lost whole; above it it loses c / f.
    const double k = 1.0 - DESTROYED_POWER / p;
    // When p is exactly DESTROYED_POWER, k is 0 and c / k infinite; the clamp brings it down to
    // RANDOM_MAX, the logarithm becomes 0 and the result 1.
    const double whole = clampFactor(c / k);
    return ((whole - RANDOM_MIN) + c * std::log(RANDOM_MAX / whole)) / span;
}

// Mirrors the attacker's case, but here a higher factor means a higher loss, so the total loss
// lies above the threshold. With t, x and d all 10, whole is 0.99 and the result about 0.94.
double Combat::getDefenderCasualties(double t, double x, double d) {
    // An attack without power is settled before the defence is looked at, so a target still
    // standing loses nothing even when its defending power is 0.
    if (x <= 0.0) {
        return isDestroyed(t) ? 1.0 : 0.0;
    }
    if (d <= 0.0 || isDestroyed(t)) {
        return 1.0;
    }
    const double span = RANDOM_MAX - RANDOM_MIN;
    const double e = x / d;
    // Above the factor k / e the defender keeps less than DESTROYED_POWER
    // and is lost whole; below it it loses f e.
    const double k = 1.0 - DESTROYED_POWER / t;
    const double whole = clampFactor(k / e);
    return (e * (whole * whole - RANDOM_MIN * RANDOM_MIN) / 2.0 + (RANDOM_MAX - whole)) / span;
}

Combat::Outcome Combat::getOutcome(const Unit& attacker, const Unit& defender) {
    Outcome outcome;
    const bool noRetaliation = attacker.hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    outcome.attackerPower = attacker.getPower();
    outcome.attackingPower = attacker.getAttackingPower(&defender);
    outcome.defenderPower = defender.getPower();
    outcome.defendingPower = defender.getDefendingPower(&attacker, nullptr);
    if (noRetaliation) {
        // The defender does not strike back; what it loses falls with its
        // health.
        const double striking = outcome.attackingPower * defender.getHealth();
        outcome.efficiency =
            getEfficiency(outcome.attackerPower, striking, outcome.defenderPower, outcome.defendingPower, false);
        // With an attacking power of 8, a health of 0.5 and a defending power of 10, striking is 4
        // and the casualties are 0.4. No random factor enters here.
        outcome.defenderCasualties = getCasualties(outcome.defendingPower, striking);
        outcome.attackerCasualties = 0.0;
        outcome.victoryChance = 1.0;
    } else {
        outcome.victoryChance =
            getVictoryChance(outcome.attackingPower, outcome.defenderPower, outcome.defendingPower, false);
        // Uncapped, so power beyond what the target needs still raises the efficiency: attacking
        // power 20 from an attacker of power 10, against a defender with 10 in both powers, gives
        // 2, not 1.
        outcome.efficiency = getEfficiency(outcome.attackerPower, outcome.attackingPower, outcome.defenderPower,
                                           outcome.defendingPower, false);
        outcome.attackerCasualties =
            getAttackerCasualties(outcome.attackerPower, outcome.attackingPower, outcome.defendingPower,
                                  attacker.hasAttribute(Attribute::FIRST_STRIKE));
        outcome.defenderCasualties =
            getDefenderCasualties(outcome.defenderPower, outcome.attackingPower, outcome.defendingPower);
    }
    outcome.attackerBasePower = attacker.getAttackingBasePower();
    // The estimate keeps only a pointer to the unit, so it must not be followed once the unit is
    // gone.
    outcome.defender = &defender;
    outcome.defenderBasePower = defender.getDefendingBasePower(&attacker, nullptr);
    setShares(outcome);
    return outcome;
}

Combat::Outcome Combat::getOutcome(const Unit& attacker, const Territory& territory) {
    if (!attacker.hasAttribute(Attribute::SPLASH_ATTACK)) {
        const Unit* defender = territory.getDefender(attacker);
        if (defender == nullptr) {
            return Outcome();
        }
        return getOutcome(attacker, *defender);
    }
    // A splash attack hits every unit on the territory; the city's
    // population is left out.
    Outcome outcome;
    outcome.attackerPower = attacker.getPower();
    outcome.attackingPower = attacker.getAttackingPower(nullptr);
    outcome.defenderPower = territory.getPower(false);
    outcome.defendingPower = territory.getDefendingPower(&attacker, nullptr, false);
    outcome.efficiency =
        territory.getEfficiency(outcome.attackerPower, outcome.attackingPower, &attacker, nullptr, false);
    outcome.defenderCasualties = territory.getCasualties(outcome.attackingPower, &attacker, nullptr, false);
    outcome.attackerBasePower = attacker.getAttackingBasePower();
    outcome.attackerCasualties = 0.0;
    // No single unit defends, so the base power is set to -1, distinct from the 0 of an unfilled
    // estimate, and defender stays null.
    outcome.defenderBasePower = -1.0;
    outcome.victoryChance = 1.0;
    setShares(outcome);
    return outcome;
}

Combat::Outcome Combat::getOutcome(const Operation& operation, const Territory& territory) {
    Outcome outcome;
    outcome.attackerPower = operation.getPower(nullptr);
    outcome.attackingPower = operation.getPower(&territory);
    const Blast blast = getBlast(operation, territory, outcome.attackerPower);
    outcome.defenderPower = blast.power;
    outcome.defendingPower = blast.defendingPower;
    outcome.efficiency = blast.efficiency;
    outcome.defenderCasualties = blast.casualties;
    outcome.attackerBasePower = operation.getBasePower();
    // An operation is spent by its strike.
    outcome.attackerCasualties = 1.0;
    outcome.defenderBasePower = -1.0;
    outcome.victoryChance = 1.0;
    setShares(outcome);
    return outcome;
}

Combat::Blast Combat::getBlast(const Operation& operation, const Territory& target, double attackerPower) {
    Blast blast;
    // An operation without a type gets radius 0 and does hit the city.
    const unsigned int radius = operation.hasType() ? operation.getType().getBlastRadius() : 0u;
    const bool withCity = !operation.hasType() || operation.getType().hasDamageCities();
    const Player* owner = operation.getPlayer();
    std::size_t hit = 0;
    double casualties = 0.0;
    for (const Territory* territory : target.getArea(radius)) {
        const double strength = operation.getPower(territory);
        // The owner's own losses count against the strike.
        const auto add = [&](double power, double defendingPower, const Player* side) {
            blast.power += power;
            blast.defendingPower += defendingPower;
            // Without this test a strike of strength 0 would gain from targets without defending
            // power, because getEfficiency counts those as destroyed whatever the attacking power.
            if (strength > 0.0) {
                // Capped for each target, so surplus strength on one adds nothing: with
                // attackerPower 20, strength 30, power 10 and defendingPower 15, the 20 destroyed
                // is cut to 10 and the gain is 0.5.
                const double gain = getEfficiency(attackerPower, strength, power, defendingPower, true);
                // The null test keeps an operation without an owner from taking ownerless units
                // for its own.
                blast.efficiency += side != nullptr && side == owner ? -gain : gain;
            }
            casualties += getCasualties(defendingPower, strength);
            ++hit;
        };
        for (const Unit* defender : territory->getNonMovingUnits()) {
            add(defender->getPower(), defender->getDefendingPower(nullptr, &operation), defender->getPlayer());
        }
        const City* city = territory->getCity();
        // A city without an owner or with a native one is left out, even when the operation
        // damages cities.
        if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
            add(city->getPopulationBasePower(), city->getPopulationDefendingPower(&operation), city->getPlayer());
        }
    }
    // A plain mean over the targets, whatever their size: shares of 1 and 0.5 give 0.75. With
    // nothing hit it is 0, which avoids dividing by 0.
    blast.casualties = hit == 0 ? 0.0 : casualties / static_cast<double>(hit);
    return blast;
}

// Fills either the efficiency or the attacker's power share, never both: the attribute decides
// which, and the other keeps its 0. A caller must read the one that fits the attacker.
Combat::Outcome Combat::getQuickOutcome(const Unit& attacker, const Unit& defender) {
    Outcome outcome;
    const double attackingPower = attacker.getAttackingPower(&defender);
    const double defendingPower = defender.getDefendingPower(&attacker, nullptr);
    outcome.defender = &defender;
    if (attacker.hasAttribute(Attribute::NO_ENEMY_RETALIATION)) {
        outcome.efficiency = getEfficiency(attacker.getPower(), attackingPower * defender.getHealth(),
                                           defender.getPower(), defendingPower, false);
    } else {
        outcome.attackerPowerShare = getPowerShare(attackingPower, defendingPower);
    }
    return outcome;
}

Combat::Outcome Combat::getQuickOutcome(const Unit& attacker, const Territory& territory) {
    if (attacker.hasAttribute(Attribute::SPLASH_ATTACK)) {
        Outcome outcome;
        outcome.efficiency = territory.getEfficiency(attacker.getPower(), attacker.getAttackingPower(nullptr),
                                                     &attacker, nullptr, false);
        return outcome;
    }
    const Unit* defender = territory.getDefender(attacker);
    if (defender == nullptr) {
        return Outcome();
    }
    return getQuickOutcome(attacker, *defender);
}

Combat::Outcome Combat::getQuickOutcome(const Operation& operation, const Territory& territory) {
    Outcome outcome;
    outcome.efficiency = getBlast(operation, territory, operation.getPower(nullptr)).efficiency;
    return outcome;
}

} // namespace tarsune::world
