#include "game/World/AI/ThreatAgent.h"

#include <algorithm>
#include <vector>

#include "game/World/AI/AIPass.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

namespace {

// Adds the territory values of one record into one scope of another.
void fold(Threat& into, unsigned int scope, const Threat& from) {
    into.maxPower[scope] = std::max(into.maxPower[scope], from.maxPower[TERRITORY]);
    into.totalPower[scope] += from.totalPower[TERRITORY];
    into.unitCount[scope] += from.unitCount[TERRITORY];
    into.neutralPower[scope] += from.neutralPower[TERRITORY];
}

} // namespace

ThreatAgent::ThreatAgent(AI& ai) : Agent(ai) {
    appliedToHumans = true;
}

ThreatAgent::~ThreatAgent() = default;

// The unit's power is asked last: it is the dearest of these questions.
bool ThreatAgent::isHostile(const Unit& unit) const {
    const Player* other = unit.getPlayer();
    if (other == nullptr || other == &player || !player.getDiplomacy().hasEnemy(*other)) {
        return false;
    }
    if (other->isNative() && !other->getDiplomacy().hasAggressionAgainst(player) && unit.getHome() != nullptr) {
        return false;
    }
    return !unit.isDestroyed();
}

bool ThreatAgent::isNeutral(const Unit& unit) const {
    const Player* other = unit.getPlayer();
    if (other == nullptr || other == &player || other->isNative()) {
        return false;
    }
    const Diplomacy& diplomacy = player.getDiplomacy();
    return !diplomacy.hasEnemy(*other) && !diplomacy.hasAlly(*other) && !unit.isDestroyed();
}

void ThreatAgent::process() {
    const auto& table = world.getTerritoryManager().getItems();
    const std::size_t count = table.size();
    threatField.assign(count, Threat());
    explored.assign(count, 0);
    // Spreading from the tiles that hold power (below) meets each tile's
    // sources in its own list's order only when every explored tile is the
    // table's own and the neighbourhoods are mutual.
    bool fromSources = world.getTerritoryManager().areNeighborsMutual();
    const bool computer = player.isAIControlled();
    for (const Territory* territory : player.getExploredTerritories()) {
        if (territory == nullptr || territory->getID() >= count) {
            continue;
        }
        explored[territory->getID()] = 1;
        fromSources = fromSources && table[territory->getID()] == territory;
        if (!computer && !player.hasSightedTerritory(*territory)) {
            continue;
        }
        Threat& threat = threatField[territory->getID()];
        for (const Unit* unit : territory->getUnits()) {
            if (unit == nullptr) {
                continue;
            }
            if (isHostile(*unit)) {
                const double power = unit->getPower();
                threat.totalPower[TERRITORY] += power;
                threat.unitCount[TERRITORY] += 1;
                threat.maxPower[TERRITORY] = std::max(threat.maxPower[TERRITORY], power);
            } else if (isNeutral(*unit)) {
                threat.neutralPower[TERRITORY] += unit->getPower();
            }
        }
        for (unsigned int scope : {NEIGHBORS, AREA, NEARBY}) {
            threat.maxPower[scope] = threat.maxPower[TERRITORY];
            threat.totalPower[scope] = threat.totalPower[TERRITORY];
            threat.unitCount[scope] = threat.unitCount[TERRITORY];
            threat.neutralPower[scope] = threat.neutralPower[TERRITORY];
        }
    }
    // Spreading reads only the territory scope, which it never writes, so
    // the order of the territories does not matter. A tile without power or
    // units adds nothing to any scope (the sums and maxima here are never
    // negative), and most tiles are such: only the others are folded in.
    sources.clear();
    for (std::size_t id = 0; id < count; ++id) {
        const Threat& from = threatField[id];
        if (from.unitCount[TERRITORY] != 0 || from.maxPower[TERRITORY] != 0.0 ||
            from.totalPower[TERRITORY] != 0.0 || from.neutralPower[TERRITORY] != 0.0) {
            sources.push_back(static_cast<unsigned int>(id));
        }
    }
    const auto spread = [this, &table](const Territory& into, unsigned int source) {
        Threat& threat = threatField[into.getID()];
        const Threat& from = threatField[source];
        const unsigned int distance = world.getTileDistance(into, *table[source]);
        if (distance <= 1) {
            fold(threat, NEIGHBORS, from);
        }
        if (distance <= 2) {
            fold(threat, NEARBY, from);
        }
        fold(threat, AREA, from);
    };
    if (fromSources) {
        // Each source reaches the explored tiles of its area, the sources
        // taken in ID order: every tile meets its sources in the order of its
        // own area's list, which is in ID order, as the walk below does.
        for (const unsigned int source : sources) {
            for (const unsigned int id : table[source]->getNeighborIDsInTheArea()) {
                if (id < count && explored[id] != 0) {
                    spread(*table[id], source);
                }
            }
        }
        return;
    }
    holdsPower.assign(count, 0);
    for (const unsigned int source : sources) {
        holdsPower[source] = 1;
    }
    for (const Territory* territory : player.getExploredTerritories()) {
        if (territory == nullptr || territory->getID() >= count) {
            continue;
        }
        for (const unsigned int id : territory->getNeighborIDsInTheArea()) {
            if (id < count && holdsPower[id] != 0 && table[id] != nullptr) {
                spread(*territory, id);
            }
        }
    }
}

} // namespace tarsune::world::ai
