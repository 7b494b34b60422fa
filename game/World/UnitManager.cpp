/*
 * Runs the world's units through their turn and their orders, and delays the deletion of units
 * that leave. A unit handed over for deletion is first unlinked from the others, then kept in a
 * buffer until the next unit step or the manager's end, so pointers in a running list stay usable.
 * Order execution sorts units by a numeric key, lowest first, and may run in one or two rounds.
 */
#include "game/World/UnitManager.h"

#include <algorithm>
#include <utility>

#include "engine/Core/Rand.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

const std::string NATIVE = "Native";
constexpr double ATTACK_PRECEDENCE = 1000.0;
constexpr double JITTER = 0.001;

using Keyed = std::vector<std::pair<double, Unit*>>;

bool isMilitary(const Unit& unit, const Player& player) {
    return unit.getPlayer() == &player && unit.getType() != nullptr && !unit.getType()->isCivilian();
}

bool isComputerControlled(const Unit& unit) {
    return unit.getPlayer() != nullptr && unit.getPlayer()->isAIControlled();
}

double keyOf(const Unit& unit, double base) {
    // The jitter only shuffles units whose bases lie less than 0.001 apart. With base 3 the key
    // lands just below 3, or near -997 for an attack, which puts attacks in front.
    double key = base - orvek::core::getThreadRand()._get(0.0, JITTER);
    if (unit.getOrderName() == Order::ATTACK) {
        key -= ATTACK_PRECEDENCE;
    }
    return key;
}

// Ascending by key, equal keys by the units' IDs.
void sortKeyed(Keyed& list) {
    std::sort(list.begin(), list.end(), [](const auto& first, const auto& second) {
        // The ID settles equal keys, so the result does not depend on how std::sort treats ties.
        if (first.first != second.first) {
            return first.first < second.first;
        }
        return first.second->getID() < second.second->getID();
    });
}

} // namespace

UnitManager::UnitManager() = default;

UnitManager::~UnitManager() {
    resolveBuffers();
}

unsigned int UnitManager::getMilitaryUnitCount(const Player& player) const {
    unsigned int count = 0;
    for (const Unit* unit : entities) {
        if (unit != nullptr && isMilitary(*unit, player)) {
            ++count;
        }
    }
    return count;
}

std::vector<Unit*> UnitManager::getMilitaryUnits(const Player& player) const {
    std::vector<Unit*> result;
    for (Unit* unit : entities) {
        if (unit != nullptr && isMilitary(*unit, player)) {
            result.push_back(unit);
        }
    }
    return result;
}

bool UnitManager::hasNativeUnits() const {
    for (const Unit* unit : entities) {
        if (unit == nullptr) {
            continue;
        }
        if ((unit->getPlayer() != nullptr && unit->getPlayer()->isNative()) || unit->getSpec().hasAttribute(NATIVE)) {
            return true;
        }
    }
    return false;
}

bool UnitManager::hasUnitWithStallingState() const {
    return std::any_of(entities.begin(), entities.end(),
                       [](const Unit* unit) { return unit != nullptr && unit->hasStallingState(); });
}

void UnitManager::release(Unit& unit) {
    for (Unit* other : entities) {
        if (other != nullptr && other != &unit && other->forget(unit)) {
            other->getWorld().sendMessage(WorldMessage::UNIT_CHANGED, other);
        }
    }
    unit.dropLinks();
}

void UnitManager::deleteBuffered(Unit* unit) {
    // The search keeps a unit from entering twice, which would delete it twice.
    if (unit == nullptr || std::find(deletionBuffer.begin(), deletionBuffer.end(), unit) != deletionBuffer.end()) {
        return;
    }
    release(*unit);
    deletionBuffer.push_back(unit);
}

void UnitManager::resolveBuffers() {
    // The buffer is emptied before the first delete, so a unit buffered by a destructor would wait
    // for the next call instead of changing the list being walked.
    const std::vector<Unit*> units = std::move(deletionBuffer);
    deletionBuffer.clear();
    for (Unit* unit : units) {
        delete unit;
    }
}

void UnitManager::process(const Step& step) {
    resolveBuffers();
    // The copy also keeps the loops valid if a step makes the table grow. A unit removed by a step
    // remains in it, so a step must not resolve the buffer.
    const std::vector<Unit*> units = entities;
    for (Unit* unit : units) {
        if (unit != nullptr) {
            step(*unit);
        }
    }
    // Announced in a second loop, after the last step, so the messages go out when the whole
    // round's changes are in place.
    for (Unit* unit : units) {
        if (unit != nullptr) {
            unit->getWorld().sendMessage(WorldMessage::UNIT_CHANGED, unit);
        }
    }
}

void UnitManager::executeOrders(const Step& step, const MovePredicate& stillMoving) const {
    Keyed list;
    for (Unit* unit : entities) {
        if (unit != nullptr && isComputerControlled(*unit)) {
            list.emplace_back(keyOf(*unit, unit->getMoveEfficiency()), unit);
        }
    }
    sortKeyed(list);
    bool moving = false;
    for (const auto& entry : list) {
        Unit& unit = *entry.second;
        step(unit);
        if (stillMoving(unit)) {
            moving = true;
        }
    }
    if (moving) {
        return;
    }
    for (Unit* unit : entities) {
        if (unit != nullptr && !isComputerControlled(*unit)) {
            list.emplace_back(keyOf(*unit, 0.0), unit);
        }
    }
    // The computer units keep their keys from the first round. Human attackers land near -1000,
    // computer attackers with efficiency 3 near -997, other human units near 0 and other computer
    // units near their efficiency.
    sortKeyed(list);
    for (const auto& entry : list) {
        step(*entry.second);
    }
}

void UnitManager::process() {
    process([](Unit& unit) { unit.process(); });
}

bool UnitManager::isStillMoving(const Unit& unit) {
    // Standing on the target counts as finished, even with an order and moves left.
    return unit.getOrder() != nullptr && unit.getTarget() != nullptr && unit.getTerritory() != unit.getTarget() &&
           unit.canMove();
}

void UnitManager::executeOrders() const {
    executeOrders([](Unit& unit) { unit.executeOrder(); }, &UnitManager::isStillMoving);
}

} // namespace tarsune::world
