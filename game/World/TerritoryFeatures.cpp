/*
 * Keeps the tile's feature list in display order and derives the yields, movement cost, texts,
 * sound and render data from it. Each derived value is a fold: a start value passes through the
 * modifiers of one feature after another, so the order of the list can matter. Changes go through
 * addFeature and removeFeature, which refresh the modifiers, announce the tile and refresh the
 * controlling city. Timed features also have an entry in featureDurations, which process counts
 * down.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Serializer.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// A tile's features, pollution and their durations, its yields and movement cost and what the map views
// show of it.

// Features, pollution and their durations.

bool Territory::compareFeatures(const Feature* a, const Feature* b) {
    // Must stay a strict less-than, as the sort requires; equal priorities then keep the order in
    // which they were added.
    return a->getDisplayPriority() < b->getDisplayPriority();
}

bool Territory::hasFeatureWithType(unsigned int type) const {
    return getFeatureWithType(type) != nullptr;
}

// Returns the first match in display order, or null.
Feature* Territory::getFeatureWithType(unsigned int type) const {
    for (Feature* feature : features) {
        if (feature->getType() == type) {
            return feature;
        }
    }
    return nullptr;
}

// Decides by type whether the feature may join those already here. Vegetation, modifications and
// cities exclude one another through the occupied flag, except that a city may be placed on
// vegetation other than fungus.
bool Territory::supportsFeature(const Feature& feature) const {
    const bool occupied = hasFeatureWithType(Feature::VEGETATION) || hasFeatureWithType(Feature::MODIFICATION) ||
                          hasFeatureWithType(Feature::CITY_TYPE);
    switch (feature.getType()) {
    case Feature::VEGETATION: {
        // Fungus and roads exclude each other; the road case below holds the other half of this
        // rule.
        if (feature.getName() == Feature::FUNGUS && hasFeatureWithType(Feature::ROAD)) {
            return false;
        }
        // The features already here are merged to see whether vegetation can occur at all; a
        // modifier of zero or less forbids it.
        Feature::Vegetation merged;
        modifyVegetation(merged);
        return merged.getOccurrenceModifier() > 0.0 && !occupied && !hasFeatureWithType(Feature::RESOURCE_BONUS);
    }
    case Feature::MODIFICATION:
        return land && !occupied;
    case Feature::WATER_MODIFICATION:
        return !land && !occupied;
    case Feature::ROAD:
        return land && !hasFeature(Feature::FUNGUS) && !hasFeatureWithType(Feature::ROAD) &&
               !hasFeatureWithType(Feature::CITY_TYPE);
    case Feature::CITY_TYPE:
        // A city needs distance from others: one nearby city with a non-native owner is enough to
        // refuse.
        for (const Territory* nearby : neighborsNearby) {
            const City* other = nearby->city;
            if (other != nullptr && other->getPlayer() != nullptr && !other->getPlayer()->isNative()) {
                return false;
            }
        }
        return land && !hasFeatureWithType(Feature::RESOURCE_BONUS) && !hasFeature(Feature::FUNGUS) &&
               !hasFeature(Feature::MOUNTAINS) && !hasFeatureWithType(Feature::CITY_TYPE);
    default:
        return true;
    }
}

bool Territory::canBePolluted() const {
    return !hasFeature(Feature::POLLUTION) && city == nullptr && land && !boundary;
}

// This tile is always announced; a positive radius adds the tiles around it, for features whose
// effect on the map reaches further.
void Territory::announceAround(unsigned int radius) {
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
    if (radius == 0) {
        return;
    }
    for (Territory* territory : getNeighborsInRange(radius)) {
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    }
}

// The pass is a setting on the shared serializer, so FULL has to be set again after the message,
// or later messages would still go out as partial ones.
void Territory::announceCountdowns() {
    Serializer& serializer = world.getSerializer();
    serializer.setPass(Serializer::Pass::PARTIAL);
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
    serializer.setPass(Serializer::Pass::FULL);
}

// Does nothing, without an error, when the feature is present or not allowed. Adding a present
// feature again therefore does not extend its countdown. A turns value of 0 means no countdown.
void Territory::addFeature(const std::string& name, unsigned int turns) {
    if (hasFeature(name)) {
        return;
    }
    Feature& feature = world.getFeatureManager().get(name);
    if (name == Feature::POLLUTION && !canBePolluted()) {
        return;
    }
    if (!supportsFeature(feature)) {
        return;
    }
    features.push_back(&feature);
    // Sort and refresh before announcing, so that the messages go out when the tile is already
    // consistent.
    std::stable_sort(features.begin(), features.end(), compareFeatures);
    refreshModifiers();
    announceAround(feature.getUpdateRadius());
    if (turns > 0) {
        featureDurations[&feature] = turns;
        announceCountdowns();
    }
    refreshControllingCity();
}

void Territory::pollute() {
    addFeature(Feature::POLLUTION, 0);
}

void Territory::removeFeature(const std::string& name) {
    const auto found =
        std::find_if(features.begin(), features.end(), [&name](const Feature* f) { return f->getName() == name; });
    if (found == features.end()) {
        return;
    }
    // Read before the erase, which invalidates the iterator.
    const unsigned int radius = (*found)->getUpdateRadius();
    features.erase(found);
    refreshModifiers();
    announceAround(radius);
    refreshControllingCity();
}

// Removes only the first feature of the type.
void Territory::removeFeatureWithType(unsigned int type) {
    if (const Feature* feature = getFeatureWithType(type)) {
        removeFeature(feature->getName());
    }
}

void Territory::process() {
    proceedFeatureDurations();
}

// Counts every timed feature down by one and removes those that reach zero. A feature added with 2
// turns survives the first call and goes in the second.
void Territory::proceedFeatureDurations() {
    // Expired features are collected first, because erasing from the map inside the loop would
    // invalidate its iterator.
    std::vector<Feature*> expired;
    for (auto& [feature, turns] : featureDurations) {
        // Testing for 0 first keeps the unsigned counter from wrapping around.
        if (turns == 0 || --turns == 0) {
            expired.push_back(feature);
        }
    }
    if (!featureDurations.empty()) {
        announceCountdowns();
    }
    for (Feature* feature : expired) {
        removeFeature(feature->getName());
        // removeFeature only edits the feature list, so the countdown entry is dropped here.
        featureDurations.erase(feature);
    }
    if (!expired.empty()) {
        refreshModifiers();
    }
}

// Yields and movement cost.

double Territory::getFood(const Player* player) const {
    double value = 0.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyFoodPerTurn(value, this);
    }
    if (player != nullptr) {
        player->getModifiers().modifyFoodPerTurn(value, this);
    }
    return value;
}

double Territory::getMinerals(const Player* player) const {
    double value = 0.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyMineralsPerTurn(value, this);
    }
    if (player != nullptr) {
        player->getModifiers().modifyMineralsPerTurn(value, this);
    }
    // Availability scales the finished sum, player modifiers included, so at 0 the tile yields no
    // minerals whatever the bonuses.
    return value * mineralsAvailable;
}

// Credits, production and research start from 1.0, so a tile without modifiers returns 1.0;
// growth, morale and pollution start from 0.0.
double Territory::getCredits() const {
    double value = 1.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyCreditsPerTurn(value);
    }
    return value;
}

double Territory::getProduction() const {
    double value = 1.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyProductionPerTurn(value);
    }
    return value;
}

double Territory::getResearch() const {
    double value = 1.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyResearchPerTurn(value);
    }
    return value;
}

double Territory::getGrowth() const {
    double value = 0.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyGrowth(value);
    }
    return value;
}

double Territory::getMorale() const {
    double value = 0.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyMorale(value);
    }
    return value;
}

double Territory::getPollution() const {
    double value = 0.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyPollution(value);
    }
    return value;
}

// The base cost is 1.0, and the unit is passed along so that a feature can treat units
// differently.
double Territory::getMovementCost(const Unit& unit) const {
    double value = 1.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyMovementCost(value, unit);
    }
    return value;
}

// What the map views show.

std::string Territory::getProperties() const {
    std::string text;
    for (const Feature* feature : features) {
        // The break goes in front of every entry but the first.
        if (!text.empty()) {
            text += "<br/><br/>";
        }
        text += "<style name='Large'/>" + feature->getDisplayName() + "<br/><style name='Default'/>" +
                feature->getProperties();
    }
    return text;
}

std::string Territory::getAmbientSound() const {
    std::string sound;
    unsigned int best = 0;
    for (const Feature* feature : features) {
        // The highest type with a sound wins, and the later one among equals: types 1, 3 and 3
        // give the sound of the second 3.
        if (!feature->getAmbientSound().empty() && feature->getType() >= best) {
            sound = feature->getAmbientSound();
            best = feature->getType();
        }
    }
    return sound;
}

namespace {

// Merges the render data of one kind, in feature order.
template <typename Data, typename Get>
void mergeRenderData(const std::vector<Feature*>& features, Data& combined, Get get) {
    for (const Feature* feature : features) {
        // A null result means that the feature has no data of this kind. Each one modifies what
        // the earlier features left in the combined data.
        if (const Data* data = (feature->*get)()) {
            data->modify(combined);
        }
    }
}

} // namespace

void Territory::modifyBuildings(Feature::Buildings& combined) const {
    mergeRenderData(features, combined, &Feature::getBuildings);
}

void Territory::modifyGround(Feature::Ground& combined) const {
    mergeRenderData(features, combined, &Feature::getGround);
}

void Territory::modifyRocks(Feature::Rocks& combined) const {
    mergeRenderData(features, combined, &Feature::getRocks);
}

void Territory::modifyRoads(Feature::Roads& combined) const {
    mergeRenderData(features, combined, &Feature::getRoads);
}

void Territory::modifyVegetation(Feature::Vegetation& combined) const {
    mergeRenderData(features, combined, &Feature::getVegetation);
}

// Asks the merged render data and not the feature types, so it can differ from testing for a
// vegetation feature.
bool Territory::hasVegetation() const {
    Feature::Vegetation merged;
    modifyVegetation(merged);
    return merged.exists();
}

} // namespace tarsune::world
