#include "game/World/Player.h"

#include <algorithm>

#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

// The player's headquarters: the city that holds the headquarters building.

namespace tarsune::world {

void Player::setHeadquarters(City* city, bool moveBuilding) {
    if (!moveBuilding) {
        headquarters = city;
        return;
    }
    BuildingType& building = world.getBuildingTypeManager().get(BuildingType::HEADQUARTERS);
    if (headquarters != nullptr) {
        headquarters->removeBuilding(building);
    }
    headquarters = city;
    if (city != nullptr) {
        city->addBuilding(building);
    }
}

void Player::relocateHeadquarters() {
    City* best = nullptr;
    double bestScore = 0.0;
    for (City* city : getCities()) {
        if (city == headquarters) {
            continue;
        }
        double score = city->getPopulation() * 0.0625;
        if (headquarters != nullptr && headquarters->getTerritory() != nullptr && city->getTerritory() != nullptr) {
            const unsigned int distance = world.getTileDistance(*headquarters->getTerritory(), *city->getTerritory());
            // Two cities never share a tile; a distance of 0 still gives a
            // defined, greatest bonus.
            score += 8.0 / std::max(distance, 1u);
        }
        // Equal scores keep the first city in table order.
        if (best == nullptr || score > bestScore) {
            best = city;
            bestScore = score;
        }
    }
    if (best == nullptr) {
        setHeadquarters(nullptr, true);
    } else {
        setHeadquarters(best, true);
        world.sendMessage(WorldMessage::CITY_CHANGED, best);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
}

} // namespace tarsune::world
