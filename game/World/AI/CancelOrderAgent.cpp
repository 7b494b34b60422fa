/*
 * Zeroes the move efficiency of the player's surviving units and, for those not at work, removes
 * the order and resets the target.
 */
#include "game/World/AI/CancelOrderAgent.h"

#include "game/World/Player.h"
#include "game/World/Unit.h"

namespace tarsune::world::ai {

CancelOrderAgent::CancelOrderAgent(AI& ai) : Agent(ai) {}

CancelOrderAgent::~CancelOrderAgent() = default;

void CancelOrderAgent::process() {
    for (Unit* unit : player.getUnits()) {
        if (unit->isDestroyed()) {
            continue;
        }
        unit->setMoveEfficiency(0.0);
        if (!unit->hasState(Unit::WORK)) {
            unit->setOrder(nullptr, true);
            // An idle unit's target is its own territory, not null.
            unit->setTarget(unit->getTerritory(), true);
        }
    }
}

} // namespace tarsune::world::ai
