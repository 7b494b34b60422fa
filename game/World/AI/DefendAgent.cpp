/*
 * Assigns idle military units to guard the player's cities and the sites its colonizers are
 * heading for. For each such place setAllocation() works out the number and power of defenders
 * needed and first uses the units already standing there; only places still short become targets
 * for orderMoves(). Both routes assign through executeMove(), so the allocations table counts
 * local and arriving defenders alike. Lower scores are better, and 0 means the unit cannot or
 * should not go.
 */
#include "game/World/AI/DefendAgent.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "game/World/AI/AI.h"
#include "game/World/AI/MoveTurns.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

// The address of the threat field is kept, not a copy, so later changes to the field are seen
// here. The threat agent must exist before this one is constructed and must outlive its use.
DefendAgent::DefendAgent(AI& ai) : MoveAgent(ai), threats(&ai.getThreatAgent().getThreatField()) {}

DefendAgent::~DefendAgent() = default;

void DefendAgent::process() {
    const std::vector<Unit*> units = world.getUnitManager().getMilitaryUnits(player);
    if (units.empty()) {
        return;
    }
    std::vector<Territory*> targets;
    buildTargets(targets);
    orderMoves(units, targets);
}

// Only units without an order are taken, which leaves alone those that already have something to
// do. Native units must also have a home, the one place they defend.
bool DefendAgent::isCandidate(const Unit& unit) const {
    const UnitType* type = unit.getType();
    if (unit.isDestroyed() || unit.getOrder() != nullptr || type == nullptr || type->isCivilian()) {
        return false;
    }
    return !player.isNative() || unit.getHome() != nullptr;
}

void DefendAgent::buildTargets(std::vector<Territory*>& targets) {
    // Must precede the calls to setAllocation(), which add to these entries.
    allocations.assign(getMaxTargetCount(), Allocation());
    for (City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == &player && city->getTerritory() != nullptr) {
            setAllocation(*city->getTerritory(), targets);
        }
    }
    for (Unit* unit : player.getUnits(UnitType::COLONIZER)) {
        if (unit->getOrderName() == Order::BUILD_CITY && unit->getTarget() != nullptr) {
            setAllocation(*unit->getTarget(), targets);
        }
    }
}

void DefendAgent::setAllocation(Territory& territory, std::vector<Territory*>& targets) {
    if (territory.getID() >= allocations.size()) {
        return;
    }
    Allocation& allocation = allocations[territory.getID()];
    const City* city = territory.getCity();
    // A site without a city asks for one defender, a city for the number it recommends.
    allocation.requiredCount = city == nullptr ? 1u : city->getRecommendedDefenderCount();
    if (threats != nullptr && territory.getID() < threats->size()) {
        const Threat& threat = (*threats)[territory.getID()];
        // The larger demand wins, and neutral power counts half: a total of 3 and a neutral power
        // of 10 require 5.
        allocation.requiredPower = std::max(allocation.requiredPower, threat.totalPower[AREA]);
        allocation.requiredPower = std::max(allocation.requiredPower, 0.5 * threat.neutralPower[AREA]);
    }
    // The idle units already standing here come first, best score first;
    // equal scores go by unit ID so that every run assigns alike.
    std::vector<std::pair<double, Unit*>> present;
    for (Unit* unit : territory.getUnits()) {
        // On a second visit to the same territory, the units assigned the first time have an order
        // and fail this test, so they are not counted twice.
        if (unit->getPlayer() != &player || !isCandidate(*unit)) {
            continue;
        }
        const Territory* target = unit->getTarget() != nullptr ? unit->getTarget() : &territory;
        present.emplace_back(evaluateMove(*unit, *target), unit);
    }
    std::sort(present.begin(), present.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.first, a.second->getID()) < std::make_pair(b.first, b.second->getID());
    });
    for (const auto& [score, unit] : present) {
        (void)score;
        // The unit is assigned before completeness is tested, so the best one present is given an
        // order even where no more power is needed.
        if (executeMove(*unit, territory)) {
            break;
        }
    }
    // A territory reached twice (a city a colonizer also heads for) is
    // listed once.
    if (!allocation.isComplete() && std::find(targets.begin(), targets.end(), &territory) == targets.end()) {
        targets.push_back(&territory);
    }
}

double DefendAgent::evaluateMove(const Unit& unit, const Territory& territory) const {
    const UnitType* type = unit.getType();
    if (type == nullptr || unit.getTerritory() == nullptr) {
        return 0.0;
    }
    const bool native = player.isNative();
    // Natives return to their own home and guard no other place.
    if (native && unit.getHome() != &territory) {
        return 0.0;
    }
    // Ships can defend only where they can harbor.
    if (type->getField() == UnitType::WATER && !unit.canHarborInTerritory(territory)) {
        return 0.0;
    }
    const int distance = player.getPathfinder().getEstimatedDistance(*unit.getTerritory(), territory, &unit);
    if (distance < 0) {
        return 0.0;
    }
    // A unit without movement never arrives: the score goes to 0.
    const double weight = native && type->getAttributes().count(Attribute::NO_ATTACKER) != 0 ? -100.0 : -1.0;
    // At equal distance a native unit with the NO_ATTACKER attribute goes far ahead of the rest:
    // three turns away it scores -100 / 4 = -25, while another on the spot scores -1.
    return weight / (getMoveTurns(distance, unit.getMovementMax()) + 1.0);
}

bool DefendAgent::executeMove(Unit& unit, Territory& territory) {
    if (territory.getID() >= allocations.size()) {
        return true;
    }
    Allocation& allocation = allocations[territory.getID()];
    // The count is read before it is raised, so the first defender holds the position and later
    // ones merely move there. AttackAgent limits a holding unit to targets in its attack range,
    // which keeps that first defender in place.
    unit.setOrderByName(allocation.allocatedCount == 0 ? Order::HOLD_POSITION : Order::MOVE, true);
    unit.setTarget(&territory, true);
    allocation.allocatedPower += unit.getPower();
    allocation.allocatedCount += 1;
    return allocation.isComplete();
}

} // namespace tarsune::world::ai
