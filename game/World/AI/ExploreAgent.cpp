/*
 * Sends military units to explore. process first stores the player's units, because buildTargets
 * takes their average position to rank the territories; the values it leaves in explorationValues
 * are then read by evaluateMove and reset by executeMove. Values are negative, the lowest being
 * the most wanted, and 0 means no interest.
 */
#include "game/World/AI/ExploreAgent.h"

#include <algorithm>
#include <utility>

#include "engine/Core/Vector.h"
#include "game/World/AI/MoveTurns.h"
#include "game/World/Feature.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

ExploreAgent::ExploreAgent(AI& ai) : MoveAgent(ai) {}

ExploreAgent::~ExploreAgent() = default;

void ExploreAgent::process() {
    if (player.isNative()) {
        return;
    }
    units = world.getUnitManager().getMilitaryUnits(player);
    if (units.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    orderMoves(units, targets);
}

bool ExploreAgent::isCandidate(const Unit& unit) const {
    return unit.getHealth() > 0.75 && unit.getOrder() == nullptr;
}

void ExploreAgent::buildTargets(std::vector<Territory*>& targets) {
    orvek::core::Vector centre(0.0f, 0.0f, 0.0f, 1.0f);
    std::size_t placed = 0;
    for (const Unit* unit : units) {
        if (unit->getTerritory() != nullptr) {
            centre = centre + unit->getTerritory()->getCoordinates();
            ++placed;
        }
    }
    // With no unit on the map the centre stays at the origin, which avoids dividing by zero.
    if (placed > 0) {
        centre = centre / static_cast<float>(placed);
    }
    centre.roundComponents();

    // Indexed by territory ID, so it needs a slot for each territory and is reset before new
    // targets are chosen.
    explorationValues.assign(getMaxTargetCount(), 0.0);
    std::vector<std::pair<double, Territory*>> candidates;
    for (Territory* territory : player.getExploredTerritories()) {
        if (!player.canEnterTerritory(*territory) || territory->hasNonAllied(player)) {
            continue;
        }
        double value =
            territory->hasFeature(Feature::RUIN) || territory->hasFeature(Feature::SUNKEN_RUIN) ? RUIN_VALUE : 0.0;
        unsigned int unexplored = 0;
        for (const Territory* neighbor : territory->getNeighbors()) {
            unexplored += player.hasExploredTerritory(*neighbor) ? 0 : 1;
        }
        if (unexplored > 0) {
            // A target on the centre itself is worth most: minus infinity.
            const double square = (territory->getCoordinates() - centre).getSquareLength();
            // Three unexplored neighbors at a squared distance of 4 give -(3 / 6) / 4 = -0.125, so
            // a ruin's -100 far outweighs such an edge. A ruin with no unexplored neighbor still
            // qualifies.
            value -= (unexplored / 6.0) / square;
        }
        if (value < 0.0) {
            candidates.emplace_back(value, territory);
        }
    }
    // Equal values rank by territory ID: the explored set's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < candidates.size() && i < MAX_TARGETS; ++i) {
        targets.push_back(candidates[i].second);
        explorationValues[candidates[i].second->getID()] = candidates[i].first;
    }
}

double ExploreAgent::evaluateMove(const Unit& unit, const Territory& territory) const {
    const UnitType* type = unit.getType();
    const Territory* from = unit.getTerritory();
    if (type == nullptr || from == nullptr || type->getCategory() == UnitType::TRANSPORT) {
        return 0.0;
    }
    // The tile distance and terrain checks come before the pathfinder, so no path is estimated for
    // a pair they rule out.
    if (world.getTileDistance(*from, territory) > MAX_DISTANCE) {
        return 0.0;
    }
    // Land units need the player's travel on water to enter water, and water units cannot go
    // ashore; units of another field pass both tests.
    if ((type->getField() == UnitType::LAND && territory.isWater() && !player.hasTravelOnWater()) ||
        (type->getField() == UnitType::WATER && territory.isLand())) {
        return 0.0;
    }
    const int distance = player.getPathfinder().getEstimatedDistance(*from, territory, &unit);
    if (distance == -1) {
        return 0.0;
    }
    // Adding 1 keeps the divisor above zero for a target reached in no turns. A ruin scores -100
    // at 0 turns and -100 / 4 = -25 at 3 turns.
    return explorationValues[territory.getID()] / (getMoveTurns(distance, unit.getMovementMax()) + 1.0);
}

bool ExploreAgent::executeMove(Unit& unit, Territory& territory) {
    unit.setOrderByName(Order::MOVE, true);
    unit.setTarget(&territory, true);
    // Clearing the value and returning true both close the target, so a second unit is not sent
    // there.
    explorationValues[territory.getID()] = 0.0;
    return true;
}

} // namespace tarsune::world::ai
