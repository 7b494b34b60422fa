/*
 * Gives leftover idle units a random short move. The outer process filters the player's units and
 * the inner one draws a random key for each place that fits, then orders a move to the highest.
 * Since a unit with any order is skipped, this has to run after the agents that give real work, or
 * it would take their units.
 */
#include "game/World/AI/RoamAgent.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Core/Rand.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

RoamAgent::RoamAgent(AI& ai) : Agent(ai) {}

RoamAgent::~RoamAgent() = default;

void RoamAgent::process() {
    // A copy: ordering units adds none, but the table is walked as it was.
    const std::vector<Unit*> table = world.getUnitManager().getItems();
    for (Unit* unit : table) {
        if (unit == nullptr || unit->getPlayer() != &player || unit->isDestroyed() || unit->getOrder() != nullptr ||
            unit->getFreight() != nullptr || unit->getType() == nullptr || unit->getType()->isCivilian() ||
            unit->getTerritory() == nullptr) {
            continue;
        }
        // A damaged unit that can heal where it stands stays.
        if (unit->getHealth() > 0.75 || !unit->canHealInTerritory(*unit->getTerritory())) {
            process(*unit);
        }
    }
}

void RoamAgent::process(Unit& unit) {
    Territory* from = unit.getTerritory();
    if (from == nullptr) {
        return;
    }
    Territory::Set places(from->getNeighborsNearby().begin(), from->getNeighborsNearby().end());
    // The unit's own place competes too, if it passes the tests below, so the draw can end in
    // staying put.
    places.insert(from);
    Pathfinder& pathfinder = player.getPathfinder();
    std::vector<std::pair<double, Territory*>> keys;
    // The path search comes last in the test, so it runs only for places the unit may enter and
    // can heal in.
    for (Territory* place : places) {
        if (!unit.canEnterTerritory(*place) || !unit.canHealInTerritory(*place) ||
            pathfinder.getPath(*from, *place, &unit, Pathfinder::DEFAULT_MAX_LENGTH).empty()) {
            continue;
        }
        double key = orvek::core::getThreadRand()._get(0.0, 1.0);
        const Player* controller = place->getControllingPlayer();
        if (controller != nullptr && controller != &player) {
            // Applies to land of any other player, friend or foe. A draw of 0.9 shrinks to 0.009
            // and loses to a free place that drew 0.01 or more, so foreign land wins mainly when
            // nothing else fits.
            key *= FOREIGN_KEY_FACTOR;
        }
        keys.emplace_back(key, place);
    }
    if (keys.empty()) {
        return;
    }
    // The largest key wins; equal keys fall to the higher territory ID.
    const auto best = std::max_element(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->getID() < b.second->getID();
    });
    unit.setOrderByName(Order::MOVE, true);
    unit.setTarget(best->second, true);
}

} // namespace tarsune::world::ai
