/*
 * Turns a tile's yields, surroundings and occupants into numbers for comparing tiles. The
 * placement priorities run downwards: a better place gives a more negative value, and 0.0 stands
 * for a tile that is ruled out. Scores, enemy power and densities run upwards instead. Yields come
 * from getFood and getMinerals, with a null player where the value should not depend on anyone's
 * bonuses. Start priorities and the feature and unit densities include a random part, so repeated
 * calls on the same tile can differ.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Rand.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world {

// Evaluation: the scores and priorities the computer players weigh tiles by.

double Territory::getScore() const {
    // The null player leaves out player modifiers, so the score is the same for everyone.
    const double food = getFood(nullptr);
    const double minerals = getMinerals(nullptr);
    // The larger yield counts twice before halving: food 2 and minerals 1 give (1 + 2 + 2) * 0.5 =
    // 2.5, and land raises that to 3.5.
    double score = (minerals + food + std::max(minerals, food)) * 0.5;
    if (land) {
        score += 1.0;
    }
    if (hasFeatureWithType(Feature::RESOURCE_BONUS)) {
        // A floor rather than an addition: a bonus tile scoring 3.5 becomes 10, one scoring 12
        // stays at 12.
        score = std::max(score, 10.0);
    }
    return score;
}

// Rates the tile as a city site from its own score and the uncontrolled tiles nearby. A tile that
// cannot take the city feature returns 0.0.
double Territory::getColonizationPriority() const {
    const Feature* cityFeature = world.getFeatureManager().contains(Feature::CITY);
    if (cityFeature == nullptr || !supportsFeature(*cityFeature)) {
        return 0.0;
    }
    double priority = -getScore();
    for (const Territory* each : neighborsNearby) {
        if (each->getControllingPlayer() != nullptr) {
            continue;
        }
        const double d = static_cast<double>(world.getTileDistance(*this, *each));
        // The influence drops with the cube of the distance: a tile scoring 4 lowers the priority
        // by 4 at distance 1 but by 0.5 at distance 2. The distance must not be 0, so the nearby
        // list has to leave this tile out.
        priority -= each->getScore() / (d * d * d);
    }
    return priority;
}

// Measures against both the given tiles and the tiles occupied by non-native players. With neither
// present, the largest 32-bit value comes back, which callers must expect.
unsigned int Territory::getClosestPlayerDistance(const SetByID<Territory>& territories) const {
    unsigned int closest = 0xFFFFFFFFu;
    for (const Territory* each : territories) {
        closest = std::min(closest, world.getTileDistance(*this, *each));
    }
    for (const Territory* each : world.getTerritoryManager().getItems()) {
        // The item list may hold empty slots.
        if (each == nullptr) {
            continue;
        }
        const Player* occupant = each->getPlayer();
        if (occupant != nullptr && !occupant->isNative()) {
            closest = std::min(closest, world.getTileDistance(*this, *each));
        }
    }
    return closest;
}

// Rates the tile as a starting position, given the starts already chosen. Hard requirements are
// tested first and return 0.0; what remains is graded by surroundings, distance from others and
// chance.
double Territory::getStartPriority(const SetByID<Territory>& starts) const {
    const Feature* cityFeature = world.getFeatureManager().contains(Feature::CITY);
    if (boundary || !land || !units.empty() || city != nullptr || hasFeatureWithType(Feature::MODIFICATION) ||
        cityFeature == nullptr || !supportsFeature(*cityFeature)) {
        return 0.0;
    }
    // With no other start or player the distance is the unsigned maximum, so the minimum of 3 is
    // met.
    const unsigned int distance = getClosestPlayerDistance(starts);
    if (distance < 3) {
        return 0.0;
    }
    // Tiles next to the map boundary are ruled out, as are tiles without any neighbour.
    if (neighbors.empty() ||
        std::any_of(neighbors.begin(), neighbors.end(), [](const Territory* each) { return each->boundary; })) {
        return 0.0;
    }
    // The yield sums and the rich counts start with this tile; the land, terrain and fungus counts
    // below cover the neighbours only.
    double foodSum = getFood(nullptr);
    double mineralSum = getMinerals(nullptr);
    unsigned int foodRich = foodSum >= 2.0 ? 1 : 0;
    unsigned int mineralRich = mineralSum >= 2.0 ? 1 : 0;
    unsigned int landCount = 0;
    unsigned int good = 0;
    unsigned int hilly = 0;
    unsigned int fungus = 0;
    bool bonus = false;
    double lastYield = 0.0;
    for (const Territory* each : neighbors) {
        landCount += each->land ? 1 : 0;
        if (each->hasFeature(Feature::COAST) ||
            (each->hasFeature(Feature::PLAINS) && !each->hasFeature("Arctic") && !each->hasFeature("Desert"))) {
            ++good;
        }
        if (each->hasFeature(Feature::HILLS) || each->hasFeature(Feature::MOUNTAINS)) {
            ++hilly;
        }
        if (each->hasFeature(Feature::FUNGUS)) {
            ++fungus;
        }
        const double food = each->getFood(nullptr);
        const double minerals = each->getMinerals(nullptr);
        foodSum += food;
        foodRich += food >= 2.0 ? 1 : 0;
        mineralSum += minerals;
        mineralRich += minerals >= 2.0 ? 1 : 0;
        if (each->hasFeatureWithType(Feature::RESOURCE_BONUS)) {
            bonus = true;
        }
        lastYield = food + minerals;
    }
    // At least three land neighbours are needed, plus 2 food and 2 minerals in total, counting
    // this tile.
    if (landCount <= 2 || foodSum < 2.0 || mineralSum < 2.0) {
        return 0.0;
    }
    double base = lastYield >= 10.0 ? 8.0 : 4.0;
    // Each reduction multiplies the one before. Both counts must be low here, so either suitable
    // terrain or rich food tiles are enough to avoid the cut; the hill test works the same way
    // with minerals.
    if (good <= 1 && foodRich <= 1) {
        base *= 0.5;
    }
    if (hilly <= 1 && mineralRich <= 1) {
        base *= 0.5;
    }
    if (fungus >= 2) {
        base *= 0.5;
    }
    if (!bonus) {
        base *= 0.25;
    }
    const double r = orvek::core::getThreadRand()._get(0.0, 4.0);
    // Distance weighs 0.4 per tile and the random part adds up to 0.8, so luck can outweigh two
    // tiles of distance. Base 0.5, distance 6 and r = 1 give -(6.5 * 0.4 + 0.2) = -2.8.
    return -((base + static_cast<double>(distance)) * 0.4 + r * 0.2);
}

// Compares the player's yields before and after the feature; negative means a gain. The feature's
// own modifiers get the last word on the priority.
double Territory::getLandscapePriorityToAddFeature(const Player& player, const Feature& feature) const {
    if (!supportsFeature(feature)) {
        return 0.0;
    }
    const double food = getFood(&player);
    const double minerals = getMinerals(&player);
    const double current = (food + minerals) * 0.5 + std::max(food, minerals);
    double newFood = food;
    double newMinerals = minerals;
    // The feature is folded onto the finished yields, after the player's modifiers, and not in the
    // place it would take in the feature list.
    feature.getModifiers().modifyFoodPerTurn(newFood, this);
    feature.getModifiers().modifyMineralsPerTurn(newMinerals, this);
    const double next = (newFood + newMinerals) * 0.5 + std::max(newFood, newMinerals);
    double priority = current - next;
    if (priority < 0.0) {
        // Gains are strengthened by the present value, which favours tiles that are already good.
        // Food 2 and minerals 1 are worth 3.5; one more food makes 5.0, so -1.5 becomes -5.0.
        priority -= current;
    }
    feature.getModifiers().modifyLandscapePriority(priority, *this);
    return priority;
}

// Rebuilds the yields without the feature and compares; as with adding, negative speaks for the
// change. A feature that is not on the tile gives 0.0.
double Territory::getLandscapePriorityToRemoveFeature(const Player& player, const Feature& feature) const {
    if (!hasFeature(feature.getName())) {
        return 0.0;
    }
    const double food = getFood(&player);
    const double minerals = getMinerals(&player);
    // The same folds without the feature; minerals without the availability.
    double newFood = 0.0;
    double newMinerals = 0.0;
    for (const Feature* each : features) {
        if (each->getName() == feature.getName()) {
            continue;
        }
        each->getModifiers().modifyFoodPerTurn(newFood, this);
        each->getModifiers().modifyMineralsPerTurn(newMinerals, this);
    }
    player.getModifiers().modifyFoodPerTurn(newFood, this);
    player.getModifiers().modifyMineralsPerTurn(newMinerals, this);
    // The extra 2.0 lowers the result by 1.0 after halving, so removing a feature that changes no
    // yield still comes out at -1.0 before the feature's own adjustment.
    double priority =
        ((minerals + food + std::max(minerals, food)) - (newFood + newMinerals + 2.0 + std::max(newFood, newMinerals))) *
        0.5;
    feature.getModifiers().modifyLandscapePriority(priority, *this);
    return priority;
}

// Returns at most one feature, the best single improvement or vegetation for this tile, and
// nothing unless the player controls it. The trial runs on a scratch tile, so the real one stays
// untouched and no change is announced.
std::vector<Feature*> Territory::getRecommendedImprovements(const Player& player) const {
    std::vector<Feature*> result;
    if (getControllingPlayer() != &player) {
        return result;
    }
    Territory scratch(world);
    scratch.coordinates = coordinates;
    scratch.land = land;
    // Improvements and vegetation are stripped first, so candidates are measured against the bare
    // ground and not against what they would replace.
    std::vector<Feature*> kept;
    for (Feature* each : features) {
        if (each->getType() != Feature::MODIFICATION && each->getType() != Feature::VEGETATION) {
            kept.push_back(each);
        }
    }
    scratch.features = kept;
    const double food = scratch.getFood(&player);
    const double minerals = scratch.getMinerals(&player);
    Feature* best = nullptr;
    double bestScore = 0.0;
    // By name, so that equal scores give the same choice on every run.
    for (Feature* candidate : world.getFeatureManager().getAll()) {
        if (candidate->getType() != Feature::MODIFICATION && candidate->getType() != Feature::VEGETATION) {
            continue;
        }
        // Start again from the bare list, otherwise the gains of earlier candidates would pile up.
        scratch.features = kept;
        scratch.features.push_back(candidate);
        const double deltaFood = scratch.getFood(&player) - food;
        const double deltaMinerals = scratch.getMinerals(&player) - minerals;
        const double score = (deltaFood + deltaMinerals + std::max(deltaFood, deltaMinerals)) * 0.5;
        // The first candidate is taken whatever its score, even a negative one. Two extra food
        // score (2 + 0 + 2) * 0.5 = 2 and beat one food plus one mineral at 1.5.
        if (best == nullptr || score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    scratch.features.clear();
    if (best != nullptr) {
        result.push_back(best);
    }
    return result;
}

// What the player may know limits the answer. A human gets 0 for an unexplored tile and at most
// the city's 1.0 for one explored but not in sight; a computer player skips both checks.
double Territory::getEnemyPower(const Player& player) const {
    const bool computer = player.isAIControlled();
    if (!computer && !player.hasExploredTerritory(*this)) {
        return 0.0;
    }
    double power = hasEnemyCity(player) ? 1.0 : 0.0;
    if (!computer && !player.hasSightedTerritory(*this)) {
        return power;
    }
    const auto& enemies = player.getDiplomacy().getEnemies();
    for (const Unit* unit : units) {
        const Player* owner = unit->getPlayer();
        // Carried units are left out, and so are destroyed ones still in the stack.
        if (owner == nullptr || owner == &player || unit->isDestroyed() || unit->getTransport() != nullptr) {
            continue;
        }
        // The cast only matches the set's key type for the lookup; the owner is not modified.
        if (enemies.count(const_cast<Player*>(owner)) == 0) {
            continue;
        }
        // A computer player ignores natives that are not aggressive toward it.
        if (computer && owner->isNative() && !owner->getDiplomacy().hasAggressionAgainst(player)) {
            continue;
        }
        power += unit->getPower();
    }
    return power;
}

// This tile's own enemies are added to those of its direct neighbours. The three methods after it
// do the same over wider sets, and the visibility rules apply to each tile separately.
double Territory::getAdjacentEnemyPower(const Player& player) const {
    double power = getEnemyPower(player);
    for (const Territory* each : neighbors) {
        power += each->getEnemyPower(player);
    }
    return power;
}

double Territory::getNearbyEnemyPower(const Player& player) const {
    double power = getEnemyPower(player);
    for (const Territory* each : neighborsNearby) {
        power += each->getEnemyPower(player);
    }
    return power;
}

double Territory::getEnemyPowerInTheArea(const Player& player) const {
    double power = getEnemyPower(player);
    for (const Territory* each : neighborsInTheArea) {
        power += each->getEnemyPower(player);
    }
    return power;
}

// Gathers its neighbours on each call, where the other variants use lists held by the tile.
double Territory::getEnemyPowerInRange(const Player& player, unsigned int range) const {
    double power = getEnemyPower(player);
    for (const Territory* each : getNeighborsInRange(range)) {
        power += each->getEnemyPower(player);
    }
    return power;
}

// Looks at the occupant and not at the controller, and tests this tile before the surrounding
// ones.
bool Territory::hasNativeLifeInRange(unsigned int range) const {
    const auto native = [](const Territory* each) {
        const Player* occupant = each->getPlayer();
        return occupant != nullptr && occupant->isNative();
    };
    if (native(this)) {
        return true;
    }
    const Set around = getNeighborsInRange(range);
    return std::any_of(around.begin(), around.end(), native);
}

bool Territory::hasCityInRange(unsigned int range) const {
    // Kept in a local so that both iterators belong to the same set. This tile's own city gets no
    // separate test, unlike in hasNativeLifeInRange.
    const Set around = getNeighborsInRange(range);
    return std::any_of(around.begin(), around.end(), [](const Territory* each) { return each->city != nullptr; });
}

// Averages the weights of matching features over the region, with near tiles counting far more. A
// feature found several times adds its weight once per tile.
double Territory::getFeatureDensity(const std::vector<std::pair<std::string, double>>& weights) const {
    const TerritoryList territoriesInTheRegion = getTerritoriesInTheRegion();
    if (territoriesInTheRegion.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const Territory* each : territoriesInTheRegion) {
        const double d = static_cast<double>(world.getTileDistance(*this, *each));
        for (const auto& [name, weight] : weights) {
            if (each->hasFeature(name)) {
                // The fifth power makes this steep: the factor is 1 on this tile, about 0.59 at
                // distance 1 and about 0.03 at distance 5.
                sum += std::pow(1.0 - 0.1 * d, 5.0) * weight;
            }
        }
    }
    // The tiny random addition separates tiles with equal sums, including those at zero.
    return sum / static_cast<double>(territoriesInTheRegion.size()) + orvek::core::getThreadRand()._get(0.0, 0.001);
}

double Territory::getUnitDensity(const std::map<std::string, double>& weights) const {
    const TerritoryList territoriesInTheRegion = getTerritoriesInTheRegion();
    if (territoriesInTheRegion.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const Territory* each : territoriesInTheRegion) {
        const double d = static_cast<double>(world.getTileDistance(*this, *each));
        for (const Unit* unit : each->units) {
            if (unit->getType() == nullptr) {
                continue;
            }
            const auto found = weights.find(unit->getType()->getName());
            if (found != weights.end()) {
                // Linear falloff, so distance 3 still counts 0.7. Every unit of a listed type
                // counts, and types without a weight add nothing.
                sum += (1.0 - 0.1 * d) * found->second;
            }
        }
    }
    // Here the random part is a factor within one percent, so a region without listed units stays
    // at exactly 0.
    return sum / static_cast<double>(territoriesInTheRegion.size()) * orvek::core::getThreadRand()._get(0.99, 1.01);
}

// Averages the population of hive cities over a square around the tile, weighted by closeness.
double Territory::getHivePopulationDensity(unsigned int range) const {
    // A range of 0 would divide by 0; it counts as 1.
    const int r = static_cast<int>(std::max(range, 1u));
    const int x = static_cast<int>(coordinates.getX());
    const int y = static_cast<int>(coordinates.getY());
    const TerritoryManager& territories = world.getTerritoryManager();
    double sum = 0.0;
    // The radius is signed so that the loops can start at a negative offset.
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const Territory* each = territories.containsByCoordinates(
                orvek::core::Vector(static_cast<float>(x + dx), static_cast<float>(y + dy), 0.0f, 1.0f));
            // Positions without a tile add nothing, yet the divisor below still counts them, which
            // lowers the density at the map's edge.
            if (each == nullptr || each->city == nullptr || !each->hasFeature(Feature::HIVE)) {
                continue;
            }
            const double d = static_cast<double>(world.getTileDistance(*this, *each));
            sum += (1.0 - d / r) * static_cast<double>(each->city->getPopulation());
        }
    }
    // For range 2 the square has 25 positions; a single hive city of population 10 at distance 1
    // adds 0.5 * 10 and gives 5 / 25 = 0.2.
    return sum / static_cast<double>((2 * r + 1) * (2 * r + 1));
}

} // namespace tarsune::world
