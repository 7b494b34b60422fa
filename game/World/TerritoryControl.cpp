/*
 * Moves tiles between cities, decides whether a city may take or harvest a tile, founds cities,
 * and names the obstacle when a city or feature can't be placed. A change of control flows from
 * the tile to the cities it concerns: they refresh their harvestable tiles, then allocate idle
 * colonists, and are then announced through the world. The obstacle texts rest on supportsFeature,
 * which makes the decision, while the tests after it only choose which reason to show. A new
 * placement rule there therefore still yields a refusal here, but a general one until a matching
 * test is added.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// A tile under the control of cities: who controls it, whether a city may take or harvest it, and founding
// a city on it.

// Control by cities.

void Territory::transferControl(City* value) {
    // Read before setControllingCity overwrites the link, since the losing city must still be
    // refreshed afterwards. By then the tile no longer names it as controller, so
    // canBeHarvestedByCity refuses the tile to it.
    City* previous = controllingCity;
    setControllingCity(value);
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
    if (previous != nullptr) {
        previous->refreshHarvestableTerritories();
        previous->allocateIdleColonists();
        world.sendMessage(WorldMessage::CITY_CHANGED, previous);
    }
    if (value != nullptr) {
        refreshControllingCity();
    }
}

// A client's city keeps the harvestable territories the server sent: it may
// not see what keeps a tile from being harvested, and the server's record of
// the refreshed city follows.
void Territory::refreshControllingCity() {
    if (controllingCity == nullptr || !world.isServer()) {
        return;
    }
    controllingCity->refreshHarvestableTerritories();
    controllingCity->allocateIdleColonists();
    world.sendMessage(WorldMessage::CITY_CHANGED, controllingCity);
}

void Territory::refreshControllingCity(const Unit& unit) {
    // The null tests must precede the enemy test, which dereferences the controlling city's owner.
    // A unit that is no enemy of that owner causes no refresh.
    if (!world.isServer() || city != nullptr || controllingCity == nullptr || controllingCity->getPlayer() == nullptr ||
        !unit.hasEnemy(*controllingCity->getPlayer())) {
        return;
    }
    controllingCity->refreshHarvestableTerritories();
    controllingCity->allocateIdleColonists();
    world.sendMessage(WorldMessage::CITY_CHANGED, controllingCity);
}

bool Territory::canBeAcquiredByCity(const City& value) const {
    // A tile with any controller is refused, even when that controller is the asking city. The
    // null tests also guard the dereferences of the city's territory and owner below.
    if (boundary || controllingCity != nullptr || value.getTerritory() == nullptr || value.getPlayer() == nullptr) {
        return false;
    }
    if (world.getTileDistance(*value.getTerritory(), *this) > static_cast<unsigned int>(City::INFLUENCE_RANGE_MAX)) {
        return false;
    }
    if (!value.getPlayer()->hasExploredTerritory(*this)) {
        return false;
    }
    // Growth is contiguous: a city that controls none of the adjacent tiles can't take this one,
    // however close it lies.
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [&value](const Territory* each) { return each->controllingCity == &value; });
}

bool Territory::canBeHarvestedByCity(const City& value) const {
    if (boundary) {
        return false;
    }
    // A city without an owner skips the enemy test, but pollution and control still count.
    if (value.getPlayer() != nullptr && hasEnemy(*value.getPlayer())) {
        return false;
    }
    if (hasFeature(Feature::POLLUTION)) {
        return false;
    }
    return controllingCity == &value;
}

City* Territory::addCity(const std::string& feature, Player& player) {
    if (city != nullptr) {
        return nullptr;
    }
    // Draws the name first: running out of names leaves the tile as it was.
    auto* founded = new City(world, feature, *this, player);
    // The tile is linked and the city registered before the announcement, so receivers already
    // find the city here. They get it before initialize has run.
    city = founded;
    world.getCityManager().add(founded);
    world.sendMessage(WorldMessage::CITY_CREATED, founded);
    founded->initialize();
    return founded;
}

bool Territory::canAddCity(const Player& player) const {
    // A controlling city without an owner blocks as well, because its null player differs from the
    // given one.
    if (controllingCity != nullptr && controllingCity->getPlayer() != &player) {
        return false;
    }
    const Feature* cityFeature = world.getFeatureManager().contains(Feature::CITY);
    return cityFeature != nullptr && supportsFeature(*cityFeature);
}

std::string Territory::getCityObstacle(const Player& player) const {
    // This test and the feature lookup mirror canAddCity and must change together with it, or the
    // empty result would stop matching its answer.
    if (controllingCity != nullptr && controllingCity->getPlayer() != &player) {
        return "Orders/BuildCityForeignTerritory";
    }
    const Feature* cityFeature = world.getFeatureManager().contains(Feature::CITY);
    if (cityFeature == nullptr) {
        return "Orders/BuildCityNotHere";
    }
    if (supportsFeature(*cityFeature)) {
        return "";
    }
    // The reasons in the order a player looks for them; each one is a rule
    // of supportsFeature for a city.
    if (cityFeature->getType() == Feature::CITY_TYPE) {
        if (!land) {
            return "Orders/BuildCityWater";
        }
        if (hasFeatureWithType(Feature::CITY_TYPE)) {
            return "Orders/BuildCityOccupied";
        }
        for (const Territory* nearby : neighborsNearby) {
            const City* other = nearby->city;
            // Native and ownerless cities don't count as too close.
            if (other != nullptr && other->getPlayer() != nullptr && !other->getPlayer()->isNative()) {
                return "Orders/BuildCityTooClose";
            }
        }
        if (hasFeatureWithType(Feature::RESOURCE_BONUS)) {
            return "Orders/BuildCityResource";
        }
        if (hasFeature(Feature::FUNGUS)) {
            return "Orders/BuildCityFungus";
        }
        if (hasFeature(Feature::MOUNTAINS)) {
            return "Orders/BuildCityMountains";
        }
    }
    // Catches refusals that none of the tests above explain, so a refused tile never returns an
    // empty key.
    return "Orders/BuildCityNotHere";
}

std::string Territory::getFeatureObstacle(const Feature& feature) const {
    if (supportsFeature(feature)) {
        return "";
    }
    // Each reason is a rule of supportsFeature, in the order a player
    // looks for them.
    if (hasFeature(feature.getName())) {
        return "Orders/FeatureThere";
    }
    switch (feature.getType()) {
    case Feature::MODIFICATION:
    case Feature::ROAD:
        if (!land) {
            return "Orders/FeatureWater";
        }
        // Either sign of a city is enough, the city feature or the linked city. Water is tested
        // earlier, so a road on a water tile with a city reports Orders/FeatureWater, not
        // Orders/FeatureRoadCity.
        if (hasFeatureWithType(Feature::CITY_TYPE) || city != nullptr) {
            return feature.getType() == Feature::ROAD ? "Orders/FeatureRoadCity" : "Orders/FeatureCity";
        }
        if (feature.getType() == Feature::ROAD) {
            // Reached on land without a city, for a road whose own name isn't on the tile; without
            // fungus the refusal is still reported as a feature already there.
            return hasFeature(Feature::FUNGUS) ? "Orders/FeatureFungus" : "Orders/FeatureThere";
        }
        if (hasFeatureWithType(Feature::VEGETATION)) {
            return "Orders/FeatureVegetation";
        }
        return "Orders/FeatureOccupied";
    case Feature::WATER_MODIFICATION:
        if (land) {
            return "Orders/FeatureLand";
        }
        return hasFeatureWithType(Feature::CITY_TYPE) || city != nullptr ? "Orders/FeatureCity"
                                                                            : "Orders/FeatureOccupied";
    default:
        break;
    }
    return "Orders/FeatureNotHere";
}

} // namespace tarsune::world
