/*
 * Chooses where satellites go by first settling on one of two search modes for the whole run. The
 * mode flag steers buildTargets, which fills a table of random negative values by territory ID;
 * evaluateDeploy only reads that table, and executeDeploy clears the used entry. Targets must
 * therefore be built before anything is scored.
 */
#include "game/World/AI/ScanAgent.h"

#include "engine/Core/Rand.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

ScanAgent::ScanAgent(AI& ai) : DeployAgent(ai), searchUnexplored(false) {}

ScanAgent::~ScanAgent() = default;

void ScanAgent::process() {
    bool hitter = false;
    bool candidate = false;
    for (const Operation* operation : world.getOperationManager().getItems()) {
        if (operation == nullptr || operation->getPlayer() != &player || !operation->hasType()) {
            continue;
        }
        // An offensive hitter is never counted as a candidate here, even if isCandidate would
        // accept it.
        if (operation->getType().isOffensiveHitter()) {
            hitter = true;
        } else if (isCandidate(*operation)) {
            candidate = true;
        }
    }
    // With nothing to deploy the run ends early, and the mode and values of the previous run
    // remain readable.
    if (!candidate) {
        return;
    }
    // Must be set before the planning starts, because buildTargets reads it.
    searchUnexplored = !hitter;
    DeployAgent::process();
}

bool ScanAgent::isCandidate(const Operation& operation) const {
    return operation.hasType() && operation.getType().getCategory() == OperationType::SATELLITE;
}

void ScanAgent::buildTargets(std::vector<Territory*>& targets) {
    scanValues.assign(getMaxTargetCount(), 0.0);
    if (searchUnexplored) {
        // Deep in the unknown: the border of the explored region is left out.
        for (Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory == nullptr || player.hasExploredTerritory(*territory)) {
                continue;
            }
            bool border = false;
            for (const Territory* neighbor : territory->getNeighbors()) {
                border = border || player.hasExploredTerritory(*neighbor);
            }
            // One explored neighbour rules a territory out, so unexplored strips a single tile
            // wide give no targets.
            if (!border) {
                // Negative because only scores below 0 are wanted; the random size shuffles which
                // targets are served first.
                scanValues[territory->getID()] = -orvek::core::getThreadRand()._get(0.0, 1.0);
                targets.push_back(territory);
            }
        }
        return;
    }
    for (Territory* territory : player.getExploredTerritories()) {
        // Only cities on explored land that is currently out of sight qualify.
        if (!player.hasSightedTerritory(*territory) && territory->hasEnemyCity(player)) {
            scanValues[territory->getID()] = -orvek::core::getThreadRand()._get(0.0, 5.0);
            targets.push_back(territory);
        }
    }
}

// The operation plays no part, so satellites tie on a target and the lower index goes first. With
// values -0.9 and -0.4, the first satellite takes the -0.9 target and the second the other.
double ScanAgent::evaluateDeploy(const Operation&, const Territory& territory) const {
    return scanValues[territory.getID()];
}

bool ScanAgent::executeDeploy(Operation& operation, Territory& territory) {
    operation.setTerritory(&territory);
    operation.setOrderByName(Order::DEPLOY);
    scanValues[territory.getID()] = 0.0;
    return true;
}

} // namespace tarsune::world::ai
