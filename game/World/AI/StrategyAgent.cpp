/*
 * Turns the state of the player and the known world into a map of named weights that other
 * planners read, such as the choice of research. Each run empties the map and then lets the build,
 * expand, fight and landscape steps add their entries, so readers see one turn's picture only
 * after process has finished. The static factor functions turn raw figures into weights from 0 to
 * 1, while weights computed directly in the steps can leave that range. Native players get no
 * weights.
 */
#include "game/World/AI/StrategyAgent.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "engine/Core/Rand.h"
#include "game/World/AI/AIPass.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/TieredEntity.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world::ai {

const std::string StrategyAgent::BUILD = "Build";
const std::string StrategyAgent::FIGHT = "Fight";
const std::string StrategyAgent::IMPROVE_HABITAT = "ImproveHabitat";
const std::string StrategyAgent::IMPROVE_MORALE = "ImproveMorale";
const std::string StrategyAgent::IMPROVE_POLLUTION = "ImprovePollution";
const std::string StrategyAgent::OPERATIONS = "Operations";

namespace {

// NaN needs its own test because std::clamp would hand it back, and one NaN would spoil the weight
// it is added to.
double clamp01(double value) {
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

StrategyAgent::StrategyAgent(AI& ai) : Agent(ai) {}

StrategyAgent::~StrategyAgent() = default;

void StrategyAgent::addStrategy(const std::string& name, double weight) {
    if (player.isHumanControlled()) {
        std::cout << "StrategyAgent: " << name << " " << weight << std::endl;
    }
    // Adds to what is there, with a missing name starting at 0. Two calls with the same name
    // therefore sum up, which is why process clears the map first.
    strategies[name] += weight;
}

void StrategyAgent::process() {
    if (player.isNative()) {
        return;
    }
    strategies.clear();
    addStrategy(player.getFactionName(), 1.0);
    build();
    expand();
    fight();
    landscape();
}

void StrategyAgent::build() {
    if (player.getCities().empty()) {
        return;
    }
    addStrategy(BUILD, getBuildFactor(player.getStatistics().getEconomyScoreAgainstOthers()));
    // Not clamped: food of 4 gives 0.6, 10 gives 0, and 25 gives -1.5. Minerals follow the same
    // line.
    addStrategy("ImproveFood", 1.0 - 0.1 * player.getFood());
    addStrategy("ImproveMinerals", 1.0 - 0.1 * player.getMinerals());
    addStrategy(IMPROVE_HABITAT, getImproveHabitatFactor(player.getHabitatMin()));
    addStrategy(IMPROVE_POLLUTION, getImprovePollutionFactor(player.getPollutionMax()));
    addStrategy(IMPROVE_MORALE, getImproveMoraleFactor(player.getMoraleMin()));
}

void StrategyAgent::expand() {
    const std::size_t territories = world.getTerritoryManager().getItems().size();
    // A world without territories leaves nothing to explore.
    const double explored =
        territories == 0 ? 1.0
                         : static_cast<double>(player.getExploredTerritories().size()) / static_cast<double>(territories);
    addStrategy("Explore", 1.0 - explored);
    if (!player.hasTravelOnWater()) {
        // Grows without a cap while the player cannot travel on water: 0.2 on turn 10, 1 on turn
        // 50, 2 on turn 100.
        addStrategy("Transport", 0.02 * static_cast<double>(world.getParameters().getTurn()));
    }
    if (player.hasRoomToExpand()) {
        double habitat = 0.0;
        for (const City* city : player.getCities()) {
            habitat += city->getHabitat();
        }
        // A colonizer counts as 8 habitat, and the factor reaches 0 at a total of 4. A single
        // colonizer thus ends the wish to expand, unless the cities sum to less than -4.
        habitat += 8.0 * static_cast<double>(player.getUnits(UnitType::COLONIZER).size());
        addStrategy("Expand", getImproveHabitatFactor(habitat));
    } else {
        // Adding 0 still creates the entry, so the name is present in both cases.
        addStrategy("Expand", 0.0);
    }
}

void StrategyAgent::fight() {
    const auto military = static_cast<unsigned int>(world.getUnitManager().getMilitaryUnits(player).size());
    unsigned int needed = 0;
    for (const City* city : player.getCities()) {
        // One unit beyond the recommended defenders is asked for per city: three cities that
        // recommend 2 each need 9.
        needed += city->getRecommendedDefenderCount() + 1;
    }
    const double fightFactor =
        getFightFactor(player.getStatistics().getMilitaryScoreAgainstOthers(), military, needed);
    addStrategy(FIGHT, fightFactor);
    addStrategy(OPERATIONS, getOperationsFactor(military, needed));

    for (const Player* other : world.getPlayerManager().getItems()) {
        if (other == nullptr || other == &player || other->isNative()) {
            continue;
        }
        const auto& technologies = other->getTechnologies();
        const bool wmd = std::any_of(technologies.begin(), technologies.end(), [](const Technology* technology) {
            return technology != nullptr && technology->getAttributes().count(Attribute::WMD) != 0;
        });
        if (wmd) {
            addStrategy("AntiWMD", 1.0);
            // One such player is enough; further ones do not raise the weight.
            break;
        }
    }

    // The census walks the explored territories by ID, so the sums come out
    // the same on every run.
    static const std::string* const ATTRIBUTES[6] = {&Attribute::AIRBORNE,       &Attribute::BIOLOGICAL,
                                                     &Attribute::MECHANICAL,     &Attribute::ANTI_AIRBORNE,
                                                     &Attribute::ANTI_BIOLOGICAL, &Attribute::ANTI_MECHANICAL};
    double ownPower = 0.0;
    double ownWaterborne = 0.0;
    double foreignPower = 0.0;
    // The slots follow ATTRIBUTES: 0 to 2 hold airborne, biological and mechanical power, 3 to 5
    // the matching counters. The weights below use these numbers, so the two orders must change
    // together.
    double sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const auto& table = world.getTerritoryManager().getItems();
    for (const Territory* explored : player.getExploredTerritories()) {
        const unsigned int id = explored->getID();
        if (id >= table.size() || table[id] == nullptr) {
            continue;
        }
        // Units are read from the world's own table, with the explored entry supplying just the
        // ID.
        for (const Unit* unit : table[id]->getUnits()) {
            if (unit == nullptr || unit->isDestroyed() || unit->getPlayer() == nullptr ||
                unit->getPlayer()->isNative() || unit->isTransport() || unit->getType() == nullptr ||
                unit->getType()->isCivilian()) {
                continue;
            }
            const double power = unit->getPower();
            const Player& owner = *unit->getPlayer();
            if (&owner == &player) {
                ownPower += power;
                if (unit->hasAttribute(Attribute::WATERBORNE)) {
                    ownWaterborne += power;
                }
                // Own units feed only the waterborne share and stay out of the foreign sums.
                continue;
            }
            double weight = 2.0 * power;
            // Being an enemy is tested first, so the factor of 8 applies whatever the standing.
            // The plain factor of 2 is left for players who are neither enemies nor run by the AI.
            if (player.getDiplomacy().hasEnemy(owner)) {
                weight = 8.0 * power;
            } else if (owner.isAIControlled()) {
                // The cooler side decides: standings of 0.5 and -1 give -1, so the unit counts
                // three times its power.
                const double standing =
                    std::min(owner.getDiplomacy().getStanding(player), player.getDiplomacy().getStanding(owner));
                weight = (2.0 - standing) * power;
            }
            foreignPower += weight;
            for (int i = 0; i < 6; ++i) {
                // A unit with several of the attributes is added to several sums, so the shares
                // need not add up to 1.
                if (unit->hasAttribute(*ATTRIBUTES[i])) {
                    sums[i] += weight;
                }
            }
        }
    }

    // The share of waterborne power that the map's shape asks for: three
    // quarters on an archipelago, a half on continents, a quarter on one land.
    const double wanted = 0.75 - 0.25 * static_cast<double>(world.getParameters().getShape());
    if (ownPower > 0.0 && wanted > 0.0) {
        // With half wanted, 50 waterborne out of 200 gives (0.5 - 0.25) / 0.5 = 0.5. A fleet that
        // is all waterborne gives -1, so a surplus pushes the weight below 0. The test on wanted
        // above avoids dividing by 0.
        addStrategy(Attribute::WATERBORNE, (wanted - ownWaterborne / ownPower) / wanted);
    } else {
        addStrategy(Attribute::WATERBORNE, fightFactor);
    }
    if (foreignPower > 0.0) {
        // Own types lose weight as foreign counters to them grow, and airborne falls four times as
        // fast: a quarter of the foreign power being anti-airborne already brings it to 0, where
        // the other two would stand at 0.75.
        addStrategy(Attribute::AIRBORNE, 1.0 - 4.0 * sums[3] / foreignPower);
        addStrategy(Attribute::BIOLOGICAL, 1.0 - sums[4] / foreignPower);
        addStrategy(Attribute::MECHANICAL, 1.0 - sums[5] / foreignPower);
        // Counters gain weight in step with the share of foreign power they answer.
        addStrategy(Attribute::ANTI_AIRBORNE, sums[0] / foreignPower);
        addStrategy(Attribute::ANTI_BIOLOGICAL, sums[1] / foreignPower);
        addStrategy(Attribute::ANTI_MECHANICAL, sums[2] / foreignPower);
    } else {
        for (const std::string* name : {&Attribute::AIRBORNE, &Attribute::BIOLOGICAL, &Attribute::MECHANICAL,
                                        &Attribute::ANTI_AIRBORNE, &Attribute::ANTI_BIOLOGICAL,
                                        &Attribute::ANTI_MECHANICAL}) {
            // With no foreign power seen there are no shares to compute, so the general need to
            // fight stands in for all six.
            addStrategy(*name, fightFactor);
        }
    }
}

void StrategyAgent::landscape() {
    const std::size_t cities = player.getCities().size();
    if (cities == 0) {
        return;
    }
    const double formers = static_cast<double>(player.getUnits(UnitType::FORMER).size());
    // One former per two cities is the goal: with four cities, one former gives 0.5, two give 0
    // and four give -1.
    addStrategy("Landscape", 1.0 - formers / (0.5 * static_cast<double>(cities)));
}

double StrategyAgent::getBuildFactor(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    // A score of 0.5 or less gives the full weight, 1 gives 0.5 and 2 gives 0.25.
    return clamp01(0.5 / x);
}

double StrategyAgent::getFightFactor(double x, unsigned int units, unsigned int needed) {
    // Too few units for the cities' needs gives full weight, however good the military score is.
    if (units < needed || x == 0.0) {
        return 1.0;
    }
    return clamp01(0.5 / x);
}

double StrategyAgent::getImproveHabitatFactor(double x) {
    // Falls from 1 at habitat 0 to 0 at 4 and above.
    return clamp01(1.0 - 0.25 * x);
}

double StrategyAgent::getImproveMoraleFactor(double x) {
    // Only negative morale counts: -2 gives 0.5, -4 or lower gives 1.
    return clamp01(-0.25 * x);
}

double StrategyAgent::getImprovePollutionFactor(double x) {
    // Pollution up to 2 is tolerated; 4 gives 0.5 and 6 or more gives 1.
    return clamp01(0.25 * (x - 2.0));
}

double StrategyAgent::getOperationsFactor(unsigned int units, unsigned int needed) {
    // Has to come before the subtraction below, which is unsigned and would wrap to a huge number.
    if (units <= needed) {
        return 0.0;
    }
    if (needed == 0) {
        return 1.0;
    }
    // The surplus is measured against the need: 6 units where 4 are needed give 0.5, and 8 or more
    // give 1.
    return clamp01(static_cast<double>(units - needed) / static_cast<double>(needed));
}

double StrategyAgent::getScoreModifier(double remaining, double rate, double tier) {
    const double tiers = static_cast<double>(TieredEntity::TOTAL_TIER_COUNT - 1);
    // Lies between 1 and about 1.2: up to 0.1 by chance, plus up to 0.1 that grows with the tier.
    const double modifier = 1.0 + orvek::core::getThreadRand()._get(0.0, 0.1) + 0.1 * tier / tiers;
    double turns = 0.0;
    if (rate == 0.0) {
        // Decided by hand because dividing by a rate of 0 would give NaN when nothing remains.
        turns = remaining > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else {
        turns = remaining / rate;
    }
    // A stock above the cost makes the turns negative and also lands here, without a bonus for the
    // excess.
    if (std::isnan(turns) || turns <= 6.0) {
        return modifier;
    }
    if (std::isinf(turns)) {
        return 0.0;
    }
    // Joins the flat part without a jump, as 6 turns give a factor of 1. With 100 remaining at a
    // rate of 5, 20 turns scale the modifier by 0.3.
    return modifier * 6.0 / turns;
}

} // namespace tarsune::world::ai
