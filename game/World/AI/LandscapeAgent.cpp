/*
 * Puts the player's formers to work on the territories of its cities. process collects the formers
 * it may command, buildTargets fills priorities by territory ID, and the inherited assignment uses
 * evaluateMove and executeMove to match the two. Formers left without landscaping work are sent
 * home afterwards, so that step has to follow the assignment. For a human player only automatized
 * formers are commanded, and the ones ordered by hand keep their territories to themselves.
 */
#include "game/World/AI/LandscapeAgent.h"

#include "game/World/AI/AI.h"
#include "game/World/AI/MoveTurns.h"
#include "game/World/AI/Threat.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/City.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world::ai {

namespace {

// The unit type whose orders are the landscaping orders offered.
const char* const FORMER_TYPE = "Former";

} // namespace

LandscapeAgent::LandscapeAgent(AI& ai) : MoveAgent(ai), sendUpdatesOnReorder(false) {
    appliedToHumans = true;
}

LandscapeAgent::~LandscapeAgent() = default;

void LandscapeAgent::process() {
    if (player.isNative()) {
        return;
    }
    std::vector<Unit*> formers;
    for (Unit* unit : world.getUnitManager().getItems()) {
        // A computer player's formers all qualify if healthy enough, while a human player's must
        // be automatized.
        if (unit != nullptr && unit->getPlayer() == &player && unit->getHealth() > MIN_HEALTH &&
            unit->getType() != nullptr && unit->getType()->getCategory() == UnitType::FORMER &&
            (player.isAIControlled() || unit->isAutomatized())) {
            formers.push_back(unit);
        }
    }
    if (formers.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    orderMoves(formers, targets);
    orderIdleFormersHome(formers);
}

bool LandscapeAgent::isCandidate(const Unit&) const {
    return true;
}

void LandscapeAgent::buildTargets(std::vector<Territory*>& targets) {
    priorities.assign(getMaxTargetCount(), 0.0);
    const std::vector<Threat>& threats = player.getAI().getThreatAgent().getThreatField();
    const UnitType& formerType = world.getUnitTypeManager().get(FORMER_TYPE);
    // Territories where a human player's own formers are already at work are marked first, so that
    // the loop below skips them by their priority above 0.
    if (!player.isAIControlled()) {
        for (const Unit* former : player.getUnits(UnitType::FORMER)) {
            if (!former->isAutomatized() && former->hasLandscapingOrder() && former->getTarget() != nullptr) {
                priorities[former->getTarget()->getID()] = TAKEN;
            }
        }
    }
    for (const City* city : player.getCities()) {
        for (Territory* territory : city->getControlledTerritories()) {
            const unsigned int id = territory->getID();
            if (priorities[id] > 0.0) {
                continue;
            }
            // The size check covers a threat field that is empty or shorter than the ID; such a
            // territory counts as unthreatened. Any threatening power in the neighborhood rules a
            // territory out.
            if (id < threats.size() && threats[id].totalPower[NEIGHBORS] > 0.0) {
                continue;
            }
            if (territory->hasNonAllied(player)) {
                continue;
            }
            const City* controller = territory->getControllingCity();
            if (controller == nullptr || controller->getPlayer() != &player) {
                continue;
            }
            const auto orders = formerType.getLandscapingOrders(player, *territory);
            if (!orders.empty()) {
                // Only the first landscaping order on offer sets the priority, and a territory
                // with none on offer does not become a target.
                priorities[id] += orders.front().first;
                targets.push_back(territory);
            }
        }
    }
}

double LandscapeAgent::evaluateMove(const Unit& unit, const Territory& territory) const {
    const Territory* home = unit.getHome();
    // A former whose home has a city works only on territories controlled by that city. One
    // without a home, or whose home has no city, may work for any of them.
    if (home != nullptr && home->getCity() != nullptr && territory.getControllingCity() != home->getCity()) {
        return 0.0;
    }
    const Territory* from = unit.getTerritory();
    if (from == nullptr) {
        return 0.0;
    }
    const int distance = player.getPathfinder().getEstimatedDistance(*from, territory, &unit);
    if (distance == -1) {
        return 0.0;
    }
    double priority = priorities[territory.getID()];
    // A former that has started its work prefers to finish it.
    if (unit.getOrderDuration() != 0 && unit.getTarget() != &territory) {
        // After 3 turns on an order, any other territory counts for a quarter of its priority. If
        // it also lies 2 turns away, the division below leaves a twelfth.
        priority /= static_cast<double>(unit.getOrderDuration()) + 1.0;
    }
    return priority / (getMoveTurns(distance, unit.getMovementMax()) + 1.0);
}

bool LandscapeAgent::executeMove(Unit& unit, Territory& territory) {
    // The old order and target are read before the setters replace them, since announceIfChanged
    // compares against them.
    const Order* order = unit.getOrder();
    const Territory* target = unit.getTarget();
    // The target is set first because setLandscapingOrder is given no territory of its own.
    unit.setTarget(&territory, true);
    unit.setLandscapingOrder();
    announceIfChanged(unit, order, target);
    return true;
}

void LandscapeAgent::announceIfChanged(Unit& unit, const Order* order, const Territory* target) {
    // Sends nothing while sendUpdatesOnReorder is off, which is how the constructor leaves it, nor
    // when the former ends up with the same order and target.
    if (sendUpdatesOnReorder && (unit.getOrder() != order || unit.getTarget() != target)) {
        world.sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    }
}

void LandscapeAgent::orderIdleFormersHome(const std::vector<Unit*>& formers) {
    for (Unit* former : formers) {
        // This covers work given in this run as well as work kept from earlier, so neither is
        // interrupted.
        if (former->hasLandscapingOrder()) {
            continue;
        }
        // Falls back from the home to the closest allied city, and then to the territory the
        // former stands on, where the move order keeps it in place.
        Territory* destination = former->getHome();
        if (destination == nullptr) {
            if (const City* city = former->getClosestAlliedCityByTileDistance()) {
                destination = city->getTerritory();
            }
        }
        if (destination == nullptr) {
            destination = former->getTerritory();
        }
        const Order* order = former->getOrder();
        const Territory* target = former->getTarget();
        former->setTarget(destination, true);
        former->setOrderByName(Order::MOVE, true);
        announceIfChanged(*former, order, target);
    }
}

} // namespace tarsune::world::ai
