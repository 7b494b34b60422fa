/*
 * Plans a turn of attacks: it gathers the player's available combat units, lists enemy territories
 * with the power they call for, picks a few cities to concentrate on, and lets the inherited
 * orderMoves() match units to targets. Worthwhile attacks score below 0, lower being better, and 0
 * stands for no attack. The allocations table, indexed by territory ID, links the steps:
 * buildTargets() resets it and writes the required power, executeMove() adds what has been sent,
 * and the final withdrawal compares the two. Native players take a simpler path without focus,
 * power sums or withdrawal.
 */
#include "game/World/AI/AttackAgent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Core/Rand.h"
#include "engine/Core/Vector.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Combat.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

const double AttackAgent::FOCUSED_POWER_FACTOR = 5.0;
const unsigned int AttackAgent::FOCUSED_TARGET_COUNT_MAX = 3;

namespace {

// Natives beyond this many tiles of every city of a computer faction are
// left alone.
constexpr unsigned int NATIVE_TARGET_DISTANCE_MAX = 8;
// Attacks farther than this are never withdrawn.
constexpr unsigned int WITHDRAWAL_DISTANCE_MAX = 4;

// The explored territories by ID.
std::vector<Territory*> sortedByID(const SetByID<Territory>& territories) {
    std::vector<Territory*> result(territories.begin(), territories.end());
    std::sort(result.begin(), result.end(), Territory::LessByID());
    return result;
}

} // namespace

AttackAgent::AttackAgent(AI& ai) : MoveAgent(ai) {}

AttackAgent::~AttackAgent() = default;

// The order of the steps matters. Targets and focus must stand before orderMoves(), because
// scoring reads the focus and execution reads the required power, and the withdrawal needs the
// final sums of power sent.
void AttackAgent::process() {
    std::vector<Unit*> units;
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer() == &player && isCandidate(*unit)) {
            units.push_back(unit);
        }
    }
    if (units.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    buildFocusedTargets(units);
    orderMoves(units, targets);
    cancelMovesAgainstOverwhelmingForce(units);
}

// A unit qualifies without an order or with one of the four orders named here, which this plan may
// then replace. With another order it is left to finish what it is doing.
bool AttackAgent::isCandidate(const Unit& unit) const {
    const UnitType* type = unit.getType();
    if (unit.isDestroyed() || type == nullptr || type->isCivilian() || type->getCategory() == UnitType::TRANSPORT) {
        return false;
    }
    const Order* order = unit.getOrder();
    if (order == nullptr) {
        return true;
    }
    const std::string& name = order->getName();
    return name == Order::ATTACK || name == Order::HOLD_POSITION || name == Order::MOVE ||
           name == Order::DESTROY_IMPROVEMENT;
}

void AttackAgent::buildTargets(std::vector<Territory*>& targets) {
    // Fresh entries for the whole ID range wipe the sums of the previous plan. A territory skipped
    // below keeps a required power of 0.
    allocations.assign(getMaxTargetCount(), Allocation());
    const bool native = player.isNative();
    const Faction* faction = player.getFaction();
    const bool skipLand = native && faction != nullptr && !faction->hasAttackTargetsOnLand();
    const std::vector<City*> cities = player.getCities();
    for (Territory* territory : sortedByID(player.getExploredTerritories())) {
        if (skipLand && territory->isLand()) {
            continue;
        }
        // An enemy city counts once its territory is explored, even out of sight, whereas enemy
        // units count only while the territory is sighted.
        if (!territory->hasEnemyCity(player) &&
            !(player.hasSightedTerritory(*territory) && territory->hasEnemyUnits(player))) {
            continue;
        }
        if (territory->getID() >= allocations.size()) {
            continue;
        }
        Allocation& allocation = allocations[territory->getID()];
        if (native) {
            // A nominal value: for natives executeMove() returns before it reads the table, and
            // the withdrawal step does nothing.
            allocation.requiredPower = 1.0;
            targets.push_back(territory);
            continue;
        }
        const Player* owner = territory->getPlayer();
        if (owner != nullptr && owner->isNative()) {
            // The closest of the player's cities decides, so a single city within 8 tiles is
            // enough, and exactly 8 still counts. Without such a city the native target is
            // dropped.
            const City* closest = territory->getClosestCityByTileDistance(cities);
            if (closest == nullptr || closest->getTerritory() == nullptr ||
                world.getTileDistance(*territory, *closest->getTerritory()) > NATIVE_TARGET_DISTANCE_MAX) {
                continue;
            }
        }
        // A quarter more than the defence is asked for: a defending power of 8 wants 10. The floor
        // keeps the requirement of an undefended target above 0.
        allocation.requiredPower = std::max(1.25 * territory->getDefendingPower(nullptr, nullptr, true), 0.01);
        targets.push_back(territory);
    }
}

void AttackAgent::buildFocusedTargets(const std::vector<Unit*>& units) {
    if (player.isNative()) {
        return;
    }
    // Cleared before the power check, so that a plan without a centre does not inherit the focus
    // of the one before.
    focusedTargets.clear();
    double x = 0.0;
    double y = 0.0;
    double power = 0.0;
    for (const Unit* unit : units) {
        if (unit->getTerritory() == nullptr) {
            continue;
        }
        // Power is the weight, so strong units pull the centre toward them: power 1 at x = 2 and
        // power 3 at x = 6 give (2 + 18) / 4 = 5.
        const double p = unit->getPower();
        x += unit->getTerritory()->getCoordinates().getX() * p;
        y += unit->getTerritory()->getCoordinates().getY() * p;
        power += p;
    }
    // Without power there is no centre to gather around: nothing is focused.
    if (!(power > 0.0)) {
        return;
    }
    orvek::core::Vector centre(x / power, y / power, 0.0);
    centre.roundComponents();
    std::vector<std::pair<double, Territory*>> keyed;
    for (City* city : world.getCityManager().getItems()) {
        if (city == nullptr || city->getTerritory() == nullptr) {
            continue;
        }
        Player* owner = city->getPlayer();
        if (owner == nullptr || owner == &player || owner->isNative() || !player.getDiplomacy().hasEnemy(*owner) ||
            player.getExploredTerritories().count(city->getTerritory()) == 0) {
            continue;
        }
        // The small random part shuffles cities at the same distance, yet is too small to move a
        // city past one that is a whole tile closer.
        const double key = static_cast<double>(world.getTileDistance(centre, city->getTerritory()->getCoordinates())) +
                           orvek::core::getThreadRand()._get(0.0, 0.1);
        keyed.emplace_back(key, city->getTerritory());
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->getID() < b.second->getID();
    });
    for (std::size_t i = 0; i < keyed.size() && i < FOCUSED_TARGET_COUNT_MAX; ++i) {
        focusedTargets.insert(keyed[i].second);
    }
}

// The base is minus five times the attacker's power share in the ordinary case, divided by the
// turns to arrive plus one. A share of 0.8 at distance 5 with movement 2 gives -4 / (3 + 1) = -1.
// Focus turns that into -1.25, and an enemy city without enemy units doubles it to -2.5.
double AttackAgent::evaluateMove(const Unit& unit, const Territory& territory) const {
    const UnitType* type = unit.getType();
    if (type == nullptr || unit.getTerritory() == nullptr) {
        return 0.0;
    }
    const bool native = player.isNative();
    // Natives raid only the players they are aggressive against. At rest, a
    // unit without a home (one that was hit) fights back where it stands: it
    // strikes what is in its attack range, never a city and nothing inside
    // the borders of a player it rests toward.
    if (native) {
        const Player* owner = territory.getPlayer();
        if (owner == nullptr) {
            return 0.0;
        }
        const Player* controller = territory.getControllingPlayer();
        if (!player.getDiplomacy().hasAggressionAgainst(*owner) &&
            (unit.getHome() != nullptr || territory.getCity() != nullptr || !unit.isInAttackRange(territory) ||
             (controller != nullptr && !controller->isNative() &&
              !player.getDiplomacy().hasAggressionAgainst(*controller)))) {
            return 0.0;
        }
    }
    // The leash of native units with a home.
    if (native && unit.getHome() != nullptr) {
        // The leash is measured from home, not from where the unit stands, and weapon range
        // extends it: leash 3 with weapon range 2 allows targets up to 5 tiles from home.
        const unsigned int range =
            unit.getLeashRange() + (unit.getWeaponType() == nullptr ? 0u : unit.getWeaponType()->getRangeMax());
        if (world.getTileDistance(*unit.getHome(), territory) > range) {
            return 0.0;
        }
    }
    const bool holding = unit.getOrder() != nullptr && unit.getOrder()->getName() == Order::HOLD_POSITION;
    // A unit holding its position may strike what it already reaches but is not drawn away from
    // its post.
    if (holding && !unit.isInAttackRange(territory)) {
        return 0.0;
    }
    // Land units consider a water target only if it touches land.
    if (type->getField() == UnitType::LAND && territory.isWater() && !territory.hasLandNeighbor()) {
        return 0.0;
    }
    // The estimate swaps the unit's own order for a moment and restores it;
    // the unit is this player's, planned on this thread alone.
    const int distance = const_cast<Unit&>(unit).getEstimatedAttackDistance(territory);
    if (distance < 0) {
        return 0.0;
    }
    const Combat::Outcome outcome = Combat::getQuickOutcome(unit, territory);
    double base = 0.0;
    if (unit.hasAttribute(Attribute::NO_ENEMY_RETALIATION)) {
        base = -5.0 * (outcome.efficiency - 5.0);
    } else if (outcome.defender == nullptr) {
        // An empty target counts as much as a power share of 1.
        base = -5.0;
    } else {
        const Player* defender = outcome.defender->getPlayer();
        if (defender != nullptr && defender->isNative() && outcome.defender->getHome() != nullptr &&
            defender->getDiplomacy().getAggression(player) > 10.0) {
            return 0.0;
        }
        // A badly damaged unit attacks only if it brings at least half of the power; a holding
        // unit, whatever its health, needs three quarters.
        if (unit.getHealth() < 0.33 && outcome.attackerPowerShare < 0.5) {
            return 0.0;
        }
        if (holding && outcome.attackerPowerShare < 0.75) {
            return 0.0;
        }
        base = -5.0 * outcome.attackerPowerShare;
    }
    const unsigned int movement = unit.getMovementMax();
    if (movement == 0) {
        // The target is never reached.
        return 0.0;
    }
    // The cast keeps the fraction for the rounding up: 5 / 2 becomes 3 turns, where integer
    // division would give 2.
    const double turns = std::ceil(static_cast<double>(distance) / movement);
    double score = base / (turns + 1.0);
    if (native) {
        return score;
    }
    // Scores are negative here, so a factor above 1 makes the target more attractive.
    if (territory.getControllingPlayer() == &player ||
        focusedTargets.count(const_cast<Territory*>(&territory)) != 0) {
        score *= 1.25;
    }
    if (territory.hasEnemyCity(player) && !territory.hasEnemyUnits(player)) {
        const City* city = territory.getCity();
        if (type->getField() == UnitType::WATER && city->getPlayer()->isNative()) {
            return 0.0;
        }
        score *= 2.0;
    }
    return score;
}

// The result tells whether the target has drawn enough. Natives return true after the first unit,
// which limits them to one unit per target.
bool AttackAgent::executeMove(Unit& unit, Territory& territory) {
    if (player.isNative()) {
        unit.setOrderByName(territory.hasEnemy(player) ? Order::ATTACK : Order::DESTROY_IMPROVEMENT, true);
        unit.setTarget(&territory, true);
        return true;
    }
    unit.setOrderByName(Order::ATTACK, true);
    unit.setTarget(&territory, true);
    if (territory.getID() >= allocations.size()) {
        return true;
    }
    Allocation& allocation = allocations[territory.getID()];
    allocation.allocatedPower += unit.getPower();
    const bool focused = focusedTargets.count(&territory) != 0;
    // With a required power of 10, units of 6 and 4 complete an ordinary target, while a focused
    // one goes on drawing until 50.
    return allocation.allocatedPower >= (focused ? FOCUSED_POWER_FACTOR : 1.0) * allocation.requiredPower;
}

void AttackAgent::cancelMovesAgainstOverwhelmingForce(const std::vector<Unit*>& units) {
    if (player.isNative()) {
        return;
    }
    for (Unit* unit : units) {
        Territory* target = unit->getTarget();
        if (unit->getOrderName() != Order::ATTACK || target == nullptr || unit->getTerritory() == nullptr ||
            target->getID() >= allocations.size()) {
            continue;
        }
        const Allocation& allocation = allocations[target->getID()];
        // The plain requirement is used here, without the focus factor: a focused city that wants
        // 50 but has drawn 12 against a requirement of 10 is not short, and its attackers stay.
        if (!(allocation.requiredPower > allocation.allocatedPower) ||
            world.getTileDistance(*unit->getTerritory(), *target) > WITHDRAWAL_DISTANCE_MAX) {
            continue;
        }
        const Combat::Outcome outcome = Combat::getOutcome(*unit, *target);
        // Only an attack that is certain to win at an efficiency of 0.75 or more goes ahead
        // despite the shortage; a chance of 0.9 is withdrawn.
        if (outcome.victoryChance < 1.0 || outcome.efficiency < 0.75) {
            // Order and target are both read before either is set, so that setting one cannot
            // change what is restored for the other.
            const Order* order = unit->getPreviousOrder();
            Territory* previous = unit->getPreviousTarget();
            unit->setOrder(order, true);
            unit->setTarget(previous, true);
        }
    }
}

} // namespace tarsune::world::ai
