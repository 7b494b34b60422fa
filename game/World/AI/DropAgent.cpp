/*
 * Spends the player's drop pods on the units with the longest way to go: process sorts a copy of
 * the unit list by distance and takes units from its far end until pods, units or distances run
 * out.
 */
#include "game/World/AI/DropAgent.h"

#include <algorithm>
#include <vector>

#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"

namespace tarsune::world::ai {

DropAgent::DropAgent(AI& ai) : Agent(ai) {}

DropAgent::~DropAgent() = default;

bool DropAgent::compareUnits(const Unit* a, const Unit* b) {
    return a->getTargetTileDistance() < b->getTargetTileDistance();
}

void DropAgent::process() {
    std::size_t pods = player.getOperationsWithCategory(OperationType::DROP_POD).size();
    std::vector<Unit*> units = player.getUnits();
    // Stable, so that units of equal distance keep their table order.
    std::stable_sort(units.begin(), units.end(), &DropAgent::compareUnits);
    while (pods > 0 && !units.empty()) {
        Unit* unit = units.back();
        units.pop_back();
        // The rest of the list is no farther away, so the search can stop.
        if (unit->getTargetTileDistance() < MIN_DROP_DISTANCE) {
            break;
        }
        Territory* target = unit->getDropTarget();
        if (target == nullptr) {
            // A unit without a drop target is passed over without using up a pod.
            continue;
        }
        unit->setTarget(target, true);
        unit->setOrderByName(Order::DROP, true);
        --pods;
    }
}

} // namespace tarsune::world::ai
