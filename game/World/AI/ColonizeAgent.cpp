/*
 * Matches colonizers with explored territories where the player can found a city. buildTargets()
 * stores the priority of each accepted site by territory ID, evaluateMove() weighs it against
 * travel time, and executeMove() gives the order to build. Priorities must therefore be filled
 * before orderMoves() runs. Native players do not colonize.
 */
#include "game/World/AI/ColonizeAgent.h"

#include <algorithm>

#include "game/World/AI/AI.h"
#include "game/World/AI/MoveTurns.h"
#include "game/World/AI/Threat.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"

namespace tarsune::world::ai {

ColonizeAgent::ColonizeAgent(AI& ai) : MoveAgent(ai) {}

ColonizeAgent::~ColonizeAgent() = default;

void ColonizeAgent::process() {
    if (player.isNative()) {
        return;
    }
    const std::vector<Unit*> units = player.getUnits(UnitType::COLONIZER);
    if (units.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    orderMoves(units, targets);
}

bool ColonizeAgent::isCandidate(const Unit& unit) const {
    // Colonizers already on their way to found a city stay available, so a better site can replace
    // the old one.
    return !unit.isDestroyed() && (unit.getOrder() == nullptr || unit.getOrderName() == Order::BUILD_CITY);
}

void ColonizeAgent::buildTargets(std::vector<Territory*>& targets) {
    priorities.assign(getMaxTargetCount(), 0.0);
    const std::vector<Threat>& threats = player.getAI().getThreatAgent().getThreatField();
    // By ID, so that equal sites are offered in the same order on every run.
    std::vector<Territory*> explored(player.getExploredTerritories().begin(), player.getExploredTerritories().end());
    std::sort(explored.begin(), explored.end(), Territory::LessByID());
    for (Territory* territory : explored) {
        const unsigned int id = territory->getID();
        if (id >= priorities.size()) {
            continue;
        }
        // A site beyond the end of the threat field counts as unthreatened.
        if (id < threats.size() && threats[id].totalPower[NEIGHBORS] > 0.0) {
            continue;
        }
        if (!territory->canAddCity(player)) {
            continue;
        }
        const double priority = territory->getColonizationPriority();
        // Only negative priorities are worth a city; 0 would also be the score of a move that is
        // not wanted.
        if (!(priority < 0.0)) {
            continue;
        }
        priorities[id] = priority;
        targets.push_back(territory);
    }
}

// Adding 3 to the turns softens the pull of nearby sites: priority -8 scores -2 at one turn and -1
// at five.
double ColonizeAgent::evaluateMove(const Unit& unit, const Territory& territory) const {
    if (unit.getTerritory() == nullptr || territory.getID() >= priorities.size()) {
        return 0.0;
    }
    const int distance = player.getPathfinder().getEstimatedDistance(*unit.getTerritory(), territory, &unit);
    if (distance < 0) {
        return 0.0;
    }
    // A unit without movement never arrives: the score goes to 0.
    return priorities[territory.getID()] / (getMoveTurns(distance, unit.getMovementMax()) + 3.0);
}

bool ColonizeAgent::executeMove(Unit& unit, Territory& territory) {
    unit.setOrderByName(Order::BUILD_CITY, true);
    unit.setTarget(&territory, true);
    // One colonizer completes a site.
    return true;
}

} // namespace tarsune::world::ai
