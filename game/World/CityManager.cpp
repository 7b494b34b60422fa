/*
 * Checks who owns a city, and passes refreshes from a player or a finished load on to the cities;
 * the loops skip null entries.
 */
#include "game/World/CityManager.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"

namespace tarsune::world {

CityManager::CityManager() = default;

CityManager::~CityManager() = default;

// An empty result means the city exists and belongs to that player; otherwise the text says why
// not. A city without an owner is refused like a foreign one.
std::optional<std::string> CityManager::checkOwnCity(unsigned int id, unsigned int playerID) const {
    const City* city = contains(id);
    if (city == nullptr) {
        return "City with ID " + orvek::core::toString(id) + " does not exist.";
    }
    if (city->getPlayer() == nullptr || city->getPlayer()->getID() != playerID) {
        return "the city belongs to another player.";
    }
    return std::nullopt;
}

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

void CityManager::refreshAfterLoad(const PlayerManager& players) const {
    for (City* city : entities) {
        if (city != nullptr) {
            city->refreshAfterLoad();
        }
    }
    // Players come after the cities: City::refreshAfterLoad places the harvesting colonists
    // without refreshing its player, so each player's output is refreshed once, with every city's
    // harvests in place.
    for (Player* player : players.getItems()) {
        if (player != nullptr) {
            player->refreshResourceOutput();
        }
    }
}

} // namespace tarsune::world
