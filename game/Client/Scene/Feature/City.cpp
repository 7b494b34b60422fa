/*
 * Combines buildings, roads and streets into one city and keeps them in step with the world's city
 * on the territory. The constructor creates the parts and calls refresh, which rebuilds houses and
 * streets only when population or era differ.
 */
#include "game/Client/Scene/Feature/City.h"

#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Feature/Roads.h"
#include "game/Client/Scene/Feature/Streets.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

City::City(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature),
      buildings(new Buildings(scene, territory, DISTANCE_WEIGHT)),
      roads(nullptr),
      streets(nullptr) {
    addChild(buildings);
    roads = new Roads(scene, territory);
    addChild(roads);
    // Streets refer to the buildings, so these must exist first.
    streets = new Streets(scene, territory, *buildings);
    addChild(streets);
    refresh();
}

City::~City() = default;

unsigned int City::getEraOf(const tarsune::world::City& city) {
    if (const tarsune::world::Player* from = city.getPlayerTakenFrom(); from != nullptr) {
        return from->getEra();
    }
    if (const tarsune::world::Player* owner = city.getPlayer(); owner != nullptr) {
        return owner->getEra();
    }
    return 0;
}

void City::refresh() {
    const tarsune::world::City* city = getTerritory().getCity();
    if (city == nullptr) {
        return;
    }
    // An empty city still gets 3 units, and a population of 5 gives 18.
    const unsigned int target = 3 * city->getPopulation() + 3;
    const unsigned int era = getEraOf(*city);
    if (target != buildings->getPopulation() || era != buildings->getEra()) {
        buildings->refresh(target, era);
        // Streets run between the blocks, so they follow once the buildings are up to date.
        streets->refresh();
    }
    roads->refresh();
}

} // namespace tarsune::client::scene::feature
