#pragma once

#include <algorithm>

namespace tarsune::world {

class Operation;
class Territory;
class Unit;

// The combat formulas and the estimates of an attack that the battle preview
// shows and the computer players weigh. A battle is one step of formulas: the
// attacking power is multiplied by a factor drawn uniformly from
// [RANDOM_MIN, RANDOM_MAX) and turned into lost health. No state, no lock.
//
// The formulas are inline: they run for every candidate attack of every
// computer-controlled unit each turn. None of them returns NaN or infinity;
// a power of 0 or below where the formula would divide by it gives the value
// the limit suggests (noted at each formula).
class Combat {
public:
    static constexpr double RANDOM_MIN = 0.75;
    static constexpr double RANDOM_MAX = 1.25;
    // A unit whose power falls below this is destroyed, in a battle and
    // in its estimate alike.
    static constexpr double DESTROYED_POWER = 0.1;

    static bool isDestroyed(double power) { return power < DESTROYED_POWER; }

    // The estimate of one attack. Every measure starts at 0 and the defender
    // at none; each estimate fills only the fields it is told to.
    struct Outcome {
        double attackerBasePower = 0.0;
        double attackerCasualties = 0.0;
        double attackerPower = 0.0;
        double attackingPower = 0.0;
        double attackerPowerShare = 0.0;
        const Unit* defender = nullptr;
        double defenderBasePower = 0.0;
        double defenderCasualties = 0.0;
        double defenderPower = 0.0;
        double defendingPower = 0.0;
        double defenderPowerShare = 0.0;
        double efficiency = 0.0;
        double victoryChance = 0.0;
    };

    Combat() = delete;

    // The share of a side of power p that an opposing power q destroys:
    // min(q / p, 1). A side without power is lost entirely to any opposing
    // power and loses nothing to none.
    static double getCasualties(double p, double q) {
        if (p <= 0.0) {
            return q > 0.0 ? 1.0 : 0.0;
        }
        return std::min(q / p, 1.0);
    }

    // The health a unit of health h and power p loses to a hit of power q:
    // h x q / p, at most h when capped. A unit without power loses all of its
    // health to any hit.
    static double getDamage(double h, double p, double q, bool capped) {
        if (q <= 0.0) {
            return 0.0;
        }
        if (p <= 0.0) {
            return h;
        }
        const double damage = h * q / p;
        return capped ? std::min(damage, h) : damage;
    }

    // The enemy power destroyed per unit of the attacker's own power a, when
    // attacking power x meets a target of power t and defending power d:
    // max(0, D / a) with D = t x x / d, D at most t when capped. A target
    // without defending power falls entirely (D = t); an attacker without
    // power of its own has no efficiency (0).
    static double getEfficiency(double a, double x, double t, double d, bool capped) {
        if (a <= 0.0) {
            return 0.0;
        }
        double destroyed = d > 0.0 ? t * x / d : t;
        if (capped) {
            destroyed = std::min(destroyed, t);
        }
        return std::max(0.0, destroyed / a);
    }

    // p / (p + q); two sides without power stand even (0.5).
    static double getPowerShare(double p, double q) {
        const double sum = p + q;
        return sum > 0.0 ? p / sum : 0.5;
    }

    // The chance that a factor drawn from [RANDOM_MIN, RANDOM_MAX] destroys a
    // target of power t and defending power d hit with attacking power x:
    // with h = t x x / d (at most t when capped), the target falls when the
    // factor times h leaves it less than DESTROYED_POWER, so the chance is
    // (RANDOM_MAX h - (t - DESTROYED_POWER)) / ((RANDOM_MAX - RANDOM_MIN) h),
    // cut to at most 1, then to at least 0. A target without defending power,
    // or with less power than DESTROYED_POWER already, is certain to fall
    // (1); otherwise an attack without power never wins (0).
    static double getVictoryChance(double x, double t, double d, bool capped) {
        if (isDestroyed(t) || d <= 0.0) {
            return 1.0;
        }
        if (x <= 0.0) {
            return 0.0;
        }
        double h = t * x / d;
        if (capped) {
            h = std::min(h, t);
        }
        const double chance = (RANDOM_MAX * h - (t - DESTROYED_POWER)) / ((RANDOM_MAX - RANDOM_MIN) * h);
        return std::max(std::min(chance, 1.0), 0.0);
    }

    // The share of its power each side of a battle is expected to lose over
    // the factors f drawn from [RANDOM_MIN, RANDOM_MAX), as the battle takes
    // it: the attacker of power p and attacking power x loses min(d / (f x),
    // 1) to a defending power d (nothing when it strikes first and f x >= d),
    // the defender of power t loses min(f x / d, 1), and a side left with
    // less than DESTROYED_POWER is lost whole. An attack without power loses
    // all to any defence and takes nothing; a defence without power takes
    // nothing and loses all.
    static double getAttackerCasualties(double p, double x, double d, bool firstStrike);
    static double getDefenderCasualties(double t, double x, double d);

    // Full estimates for the battle preview.
    static Outcome getOutcome(const Unit& attacker, const Unit& defender);
    static Outcome getOutcome(const Unit& attacker, const Territory& territory);
    static Outcome getOutcome(const Operation& operation, const Territory& territory);

    // What a strike hits: every defender of the target and of the territories
    // within its blast radius (the city when it damages cities), each hit by
    // the operation's power over its own territory. The efficiency counts the
    // owner's own units and city as losses; the casualties are the mean share
    // over everything hit.
    struct Blast {
        double power = 0.0;
        double defendingPower = 0.0;
        double efficiency = 0.0;
        double casualties = 0.0;
    };
    static Blast getBlast(const Operation& operation, const Territory& target, double attackerPower);

    // What the computer players read: the defender, the attacker's power
    // share and the efficiency; the rest keeps its start value.
    static Outcome getQuickOutcome(const Unit& attacker, const Unit& defender);
    static Outcome getQuickOutcome(const Unit& attacker, const Territory& territory);
    static Outcome getQuickOutcome(const Operation& operation, const Territory& territory);
};

} // namespace tarsune::world
