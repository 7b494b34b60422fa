#include "game/World/CityManager.h"

#include "game/World/Player.h"

namespace tarsune::world {

CityManager::CityManager() = default;

CityManager::~CityManager() = default;

std::vector<City*> CityManager::getNonNative() const {
    std::vector<City*> result;
    for (City* city : entities) {
        if (city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
            result.push_back(city);
        }
    }
    return result;
}

void CityManager::refreshResourceOutput(const Player& player, unsigned int pass) const {
    for (City* city : entities) {
        if (city != nullptr && city->getPlayer() == &player) {
            city->refreshResourceOutput(pass);
        }
    }
}

} // namespace tarsune::world
