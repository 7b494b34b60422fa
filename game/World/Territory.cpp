#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/CityManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/WorldMessage.h"
#include "game/World/RecordContext.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const double Territory::WIDTH = 256.0;
const double Territory::HEIGHT = 222.0;
const double Territory::HALF_WIDTH = 128.0;
const double Territory::HALF_HEIGHT = 111.0;
const int Territory::BOUNDARY = 1;

namespace {

constexpr unsigned short NO_CITY = 0xFFFF;

// The visited bits of the water count, shared by all calls of the thread.
thread_local std::vector<bool> visitedWater;

City* cityAt(const World& world, unsigned short id) {
    return world.getCityManager().contains(id);
}

void checkRead(const orvek::core::Packet& packet) {
    if (!packet.isGood()) {
        ORVEK_THROW("Territory record ends early.");
    }
}

} // namespace

bool Territory::LessByFeatureName::operator()(const Feature* a, const Feature* b) const {
    return a->getName() < b->getName();
}

Territory::Territory(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      world(world),
      coordinates(0.0f, 0.0f, 0.0f, 1.0f),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      boundary(false),
      land(false),
      landNeighbor(false),
      waterNeighbor(false),
      mineralsAvailable(1.0),
      obstructingSight(false),
      accessibleWaterTerritories(0),
      city(nullptr),
      controllingCity(nullptr) {}

Territory::~Territory() {
    // No city keeps a pointer to a territory that is gone.
    setControllingCity(nullptr);
    if (city != nullptr && city->getTerritory() == this) {
        city->setTerritory(nullptr);
    }
}

void Territory::setCoordinates(const orvek::core::Vector& value) {
    coordinates = value;
    boundary = false;
    position = world.getPosition(coordinates);
}

bool Territory::hasFeature(const std::string& name) const {
    for (const Feature* feature : features) {
        if (feature->getName() == name) {
            return true;
        }
    }
    return false;
}

unsigned int Territory::getFeatureDuration(const Feature& feature) const {
    const auto entry = featureDurations.find(const_cast<Feature*>(&feature));
    return entry == featureDurations.end() ? 0 : entry->second;
}

void Territory::setFeatures(const std::vector<Feature*>& value) {
    features = value;
    refreshModifiers();
}

void Territory::refreshModifiers() {
    modifiers.clear();
    obstructingSight = false;
    for (const Feature* feature : features) {
        modifiers.addModifiers(feature->getModifiers());
        obstructingSight = obstructingSight || feature->isObstructingSight();
    }
}

void Territory::addNeighbor(Territory& territory) {
    if (&territory != this) {
        neighbors.insert(&territory);
    }
}

void Territory::setDistantNeighborsAndTerritories() {
    neighborsNearby = getNeighborsInRange(2);
    neighborsInTheArea = getNeighborsInRange(4);
    territoriesInTheRegion = getNeighborsInRange(10);
    territoriesInTheRegion.insert(this);
}

Territory& Territory::getNeighbor(unsigned int direction) const {
    // Odd rows lie half a tile further east.
    const int row = static_cast<int>(coordinates.getY());
    const float p = row % 2 == 0 ? -1.0f : 0.0f;
    static const struct {
        float dx;
        float dy;
    } offsets[6] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
    if (direction > 5) {
        return const_cast<Territory&>(*this);
    }
    // Directions 0, 1, 3 and 4 take the row's shift; 2 and 5 stay in the row.
    const bool shifted = direction != 2 && direction != 5;
    const float dx = offsets[direction].dx + (shifted ? p : 0.0f);
    const orvek::core::Vector target(coordinates.getX() + dx, coordinates.getY() + offsets[direction].dy, 0.0f, 1.0f);
    return world.getTerritoryManager().getByCoordinates(target);
}

Territory::Set Territory::getNeighborsInRange(unsigned int range) const {
    Set result;
    if (range == 0) {
        return result;
    }
    const auto& table = world.getTerritoryManager().getItems();
    std::vector<int> distances(table.size(), -1);
    if (getID() >= table.size()) {
        // A territory outside the table reaches only its own neighbours' walk.
        distances.resize(static_cast<std::size_t>(getID()) + 1, -1);
    }
    distances[getID()] = 0;
    std::deque<const Territory*> queue{this};
    while (!queue.empty()) {
        const Territory* current = queue.front();
        queue.pop_front();
        const int next = distances[current->getID()] + 1;
        for (Territory* neighbor : current->neighbors) {
            if (neighbor->getID() >= distances.size()) {
                distances.resize(static_cast<std::size_t>(neighbor->getID()) + 1, -1);
            }
            int& distance = distances[neighbor->getID()];
            if (distance != -1) {
                continue;
            }
            distance = next;
            if (static_cast<unsigned int>(distance) > range) {
                continue;
            }
            queue.push_back(neighbor);
            result.insert(neighbor);
        }
    }
    return result;
}

Territory::Set Territory::getConnectedNeighborsInRange(unsigned int range) const {
    Set result{const_cast<Territory*>(this)};
    for (unsigned int step = 0; step < range; ++step) {
        Set collected;
        for (const Territory* member : result) {
            for (Territory* neighbor : member->neighbors) {
                if (!neighbor->boundary && neighbor->land == land && neighbor != this) {
                    collected.insert(neighbor);
                }
            }
        }
        result.insert(collected.begin(), collected.end());
    }
    return result;
}

void Territory::setAccessibleWaterTerritories() {
    accessibleWaterTerritories = land ? 0 : 1;
    const std::size_t slots = world.getTerritoryManager().getItems().size();
    visitedWater.assign(std::max<std::size_t>(slots, static_cast<std::size_t>(getID()) + 1), false);
    visitedWater[getID()] = true;
    std::vector<const Territory*> stack{this};
    while (!stack.empty()) {
        const Territory* current = stack.back();
        stack.pop_back();
        for (const Territory* neighbor : current->neighbors) {
            if (neighbor->boundary || neighbor->land) {
                continue;
            }
            if (neighbor->getID() >= visitedWater.size()) {
                visitedWater.resize(static_cast<std::size_t>(neighbor->getID()) + 1, false);
            }
            if (visitedWater[neighbor->getID()]) {
                continue;
            }
            visitedWater[neighbor->getID()] = true;
            ++accessibleWaterTerritories;
            stack.push_back(neighbor);
        }
    }
}

orvek::core::Vector Territory::getPositionWrapped(const Territory& other) const {
    const orvek::core::Vector& dimension = world.getParameters().getDimension();
    const float width = dimension.getX();
    const float height = dimension.getY();
    const float dx = coordinates.getX() - other.coordinates.getX();
    const float dy = coordinates.getY() - other.coordinates.getY();
    orvek::core::Vector result = position;
    if (dx >= width / 2.0f) {
        result[0] -= static_cast<float>(width * WIDTH);
    } else if (dx <= -width / 2.0f) {
        result[0] += static_cast<float>(width * WIDTH);
    }
    if (dy >= height / 2.0f) {
        result[1] -= static_cast<float>(height * HEIGHT);
    } else if (dy <= -height / 2.0f) {
        result[1] += static_cast<float>(height * HEIGHT);
    }
    return result;
}

int Territory::getEdgeDistance() const {
    const orvek::core::Vector& dimension = world.getParameters().getDimension();
    const int x = static_cast<int>(coordinates.getX());
    const int y = static_cast<int>(coordinates.getY());
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
    return std::min(std::min(x, y), std::min(width - x - 1, height - y - 1));
}

std::string Territory::getCoordinatesString() const {
    return "(" + orvek::core::toString(coordinates.getX()) + ", " + orvek::core::toString(coordinates.getY()) + ")";
}

std::string Territory::getCoordinatesStringAlt() const {
    return "X" + orvek::core::toString(coordinates.getX()) + "Y" + orvek::core::toString(coordinates.getY());
}

void Territory::addUnit(Unit& unit) {
    if (std::find(units.begin(), units.end(), &unit) == units.end()) {
        units.push_back(&unit);
    }
}

void Territory::removeUnit(Unit& unit) {
    units.erase(std::remove(units.begin(), units.end(), &unit), units.end());
}

unsigned int Territory::getCityID() const {
    return city == nullptr ? static_cast<unsigned int>(-1) : city->getID();
}

void Territory::setControllingCity(City* value) {
    // Both sides stay in step: the city's set of controlled territories.
    if (controllingCity == value) {
        return;
    }
    if (controllingCity != nullptr) {
        controllingCity->removeControlledTerritory(this);
    }
    controllingCity = value;
    if (controllingCity != nullptr) {
        controllingCity->addControlledTerritory(this);
    }
}

Player* Territory::getControllingPlayer() const {
    return controllingCity == nullptr ? nullptr : controllingCity->getPlayer();
}

void Territory::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool values = pass == Serializer::Pass::FULL || pass == Serializer::Pass::VALUES;
    const bool durations = pass == Serializer::Pass::VALUES || pass == Serializer::Pass::PARTIAL;
    const bool references = pass == Serializer::Pass::FULL || pass == Serializer::Pass::REFERENCES;
    if (values) {
        packet.encode(static_cast<unsigned int>(coordinates.getX()), 2);
        packet.encode(static_cast<unsigned int>(coordinates.getY()), 2);
        packet << static_cast<unsigned char>(land ? 1 : 0) << static_cast<unsigned char>(landNeighbor ? 1 : 0)
               << static_cast<unsigned char>(waterNeighbor ? 1 : 0) << mineralsAvailable;
        packet << static_cast<unsigned short>(features.size());
        for (const Feature* feature : features) {
            packet << feature->getName();
        }
    }
    if (durations) {
        packet << static_cast<unsigned short>(featureDurations.size());
        for (const auto& [feature, turns] : featureDurations) {
            packet << feature->getName() << turns;
        }
    }
    if (references) {
        const auto idOf = [](const City* value) {
            return value == nullptr ? NO_CITY : static_cast<unsigned short>(value->getID());
        };
        packet << idOf(city) << idOf(controllingCity);
    }
}

Territory::Record Territory::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    Record record;
    record.pass = pass;
    record.values = pass == Serializer::Pass::FULL || pass == Serializer::Pass::VALUES;
    record.durations = pass == Serializer::Pass::VALUES || pass == Serializer::Pass::PARTIAL;
    record.references = pass == Serializer::Pass::FULL || pass == Serializer::Pass::REFERENCES;
    const FeatureManager& featureManager = context.getWorld().getFeatureManager();
    if (record.values) {
        unsigned char flags[3] = {};
        unsigned short count = 0;
        packet >> record.x >> record.y >> flags[0] >> flags[1] >> flags[2] >> record.mineralsAvailable >> count;
        checkRead(packet);
        const orvek::core::Vector& dimension = context.getDimension();
        if (record.x >= dimension.getX() || record.y >= dimension.getY()) {
            ORVEK_THROW("Territory coordinates (" + orvek::core::toString(static_cast<unsigned int>(record.x)) + ", " +
                        orvek::core::toString(static_cast<unsigned int>(record.y)) + ") lie outside the map.");
        }
        if (!std::isfinite(record.mineralsAvailable) || record.mineralsAvailable < 0.0) {
            ORVEK_THROW("Territory minerals factor " + orvek::core::toString(record.mineralsAvailable) +
                        " is out of range.");
        }
        record.land = flags[0] != 0;
        record.landNeighbor = flags[1] != 0;
        record.waterNeighbor = flags[2] != 0;
        for (unsigned int i = 0; i < count; ++i) {
            std::string name;
            packet >> name;
            checkRead(packet);
            Feature& feature = featureManager.get(name);
            for (const Feature* present : record.features) {
                if (present == &feature) {
                    ORVEK_THROW("Feature \"" + name + "\" is listed twice.");
                }
            }
            record.features.push_back(&feature);
        }
    }
    if (record.durations) {
        unsigned short count = 0;
        packet >> count;
        checkRead(packet);
        for (unsigned int i = 0; i < count; ++i) {
            std::string name;
            unsigned int turns = 0;
            packet >> name >> turns;
            checkRead(packet);
            record.featureDurations.emplace_back(&featureManager.get(name), turns);
        }
    }
    if (record.references) {
        packet >> record.city >> record.controllingCity;
        checkRead(packet);
    }
    return record;
}

void Territory::apply(const Record& record) {
    if (record.values) {
        setCoordinates(orvek::core::Vector(record.x, record.y, 0.0f, 1.0f));
        land = record.land;
        landNeighbor = record.landNeighbor;
        waterNeighbor = record.waterNeighbor;
        mineralsAvailable = record.mineralsAvailable;
        features = record.features;
    }
    if (record.durations) {
        featureDurations.clear();
        for (const auto& [feature, turns] : record.featureDurations) {
            featureDurations[feature] = turns;
        }
    }
    if (record.values) {
        refreshModifiers();
    }
    if (record.references) {
        city = cityAt(world, record.city);
        setControllingCity(cityAt(world, record.controllingCity));
    }
}

void Territory::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

} // namespace tarsune::world

namespace tarsune::world {

bool Territory::compareFeatures(const Feature* a, const Feature* b) {
    return a->getDisplayPriority() < b->getDisplayPriority();
}

bool Territory::hasFeatureWithType(unsigned int type) const {
    return getFeatureWithType(type) != nullptr;
}

Feature* Territory::getFeatureWithType(unsigned int type) const {
    for (Feature* feature : features) {
        if (feature->getType() == type) {
            return feature;
        }
    }
    return nullptr;
}

bool Territory::supportsFeature(const Feature& feature) const {
    const bool occupied = hasFeatureWithType(Feature::VEGETATION) || hasFeatureWithType(Feature::MODIFICATION) ||
                          hasFeatureWithType(Feature::CITY_TYPE);
    switch (feature.getType()) {
    case Feature::VEGETATION: {
        if (feature.getName() == Feature::FUNGUS && hasFeatureWithType(Feature::ROAD)) {
            return false;
        }
        Feature::Vegetation merged;
        for (const Feature* present : features) {
            if (present->getVegetation() != nullptr) {
                present->getVegetation()->modify(merged);
            }
        }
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

void Territory::announceAround(unsigned int radius) {
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
    if (radius == 0) {
        return;
    }
    for (Territory* territory : getNeighborsInRange(radius)) {
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    }
}

void Territory::announceCountdowns() {
    Serializer& serializer = world.getSerializer();
    serializer.setPass(Serializer::Pass::PARTIAL);
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
    serializer.setPass(Serializer::Pass::FULL);
}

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
    std::stable_sort(features.begin(), features.end(), compareFeatures);
    refreshModifiers();
    announceAround(feature.getUpdateRadius());
    if (turns > 0) {
        featureDurations[&feature] = turns;
        announceCountdowns();
    }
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
    const unsigned int radius = (*found)->getUpdateRadius();
    features.erase(found);
    refreshModifiers();
    announceAround(radius);
}

void Territory::removeFeatureWithType(unsigned int type) {
    if (const Feature* feature = getFeatureWithType(type)) {
        removeFeature(feature->getName());
    }
}

void Territory::process() {
    proceedFeatureDurations();
}

void Territory::proceedFeatureDurations() {
    std::vector<Feature*> expired;
    for (auto& [feature, turns] : featureDurations) {
        if (turns == 0 || --turns == 0) {
            expired.push_back(feature);
        }
    }
    if (!featureDurations.empty()) {
        announceCountdowns();
    }
    for (Feature* feature : expired) {
        removeFeature(feature->getName());
        featureDurations.erase(feature);
    }
    if (!expired.empty()) {
        refreshModifiers();
    }
}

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
    return value * mineralsAvailable;
}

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

double Territory::getMovementCost(const Unit& unit) const {
    double value = 1.0;
    for (const Feature* feature : features) {
        feature->getModifiers().modifyMovementCost(value, unit);
    }
    return value;
}

// Occupants.

bool Territory::hasEnemyCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && player.getDiplomacy().hasEnemy(*city->getPlayer());
}

bool Territory::hasEnemyUnits(const Player& player) const {
    for (const Unit* unit : units) {
        if (unit->getPlayer() != nullptr && !unit->isDestroyed() && player.getDiplomacy().hasEnemy(*unit->getPlayer())) {
            return true;
        }
    }
    return false;
}

bool Territory::hasNonAlliedCity(const Player& player) const {
    const Player* owner = city == nullptr ? nullptr : city->getPlayer();
    return owner != nullptr && owner != &player && !player.getDiplomacy().hasAlly(*owner);
}

bool Territory::hasNonAllied(const Player& player) const {
    if (hasNonAlliedCity(player)) {
        return true;
    }
    for (const Unit* unit : units) {
        const Player* owner = unit->getPlayer();
        if (owner != nullptr && owner != &player && !unit->isDestroyed() && !player.getDiplomacy().hasAlly(*owner)) {
            return true;
        }
    }
    return false;
}

} // namespace tarsune::world
