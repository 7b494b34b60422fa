/*
 * Orders weak or threatened units to the closest city on their side. The threat test reads the
 * threat agent's field by territory ID, so it is only as recent as that agent's last run. A unit
 * that passes both tests, or has no city to go to, keeps the order it had.
 */
#include "game/World/AI/RetreatAgent.h"

#include "game/World/AI/AI.h"
#include "game/World/AI/Threat.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/City.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"

namespace tarsune::world::ai {

RetreatAgent::RetreatAgent(AI& ai) : Agent(ai), threatField(&ai.getThreatAgent().getThreatField()) {
    appliedToHumans = true;
}

RetreatAgent::~RetreatAgent() = default;

void RetreatAgent::process() {
    if (player.isNative()) {
        return;
    }
    for (Unit* unit : player.getUnits()) {
        // An AI player's units are all tested, another player's only when automated.
        if (player.isAIControlled() || unit->isAutomatized()) {
            processUnit(*unit);
        }
    }
}

void RetreatAgent::processUnit(Unit& unit) {
    const Territory* territory = unit.getTerritory();
    const UnitType* type = unit.getType();
    const bool exposed = (type != nullptr && type->isCivilian()) || unit.isTransport();
    // The size check keeps the lookup in bounds while the field is still empty.
    const bool threatened = exposed && territory != nullptr && territory->getID() < threatField->size() &&
                            (*threatField)[territory->getID()].totalPower[NEARBY] > 0.0;
    // Health of exactly 0.33 stays. A healthy combat unit that is no transport stays even under
    // threat.
    if (!threatened && unit.getHealth() >= MIN_HEALTH) {
        return;
    }
    City* city = unit.getClosestAlliedCityByPathLength();
    if (city == nullptr || city->getTerritory() == nullptr) {
        return;
    }
    unit.setOrderByName(Order::MOVE, true);
    unit.setTarget(city->getTerritory(), true);
}

} // namespace tarsune::world::ai
