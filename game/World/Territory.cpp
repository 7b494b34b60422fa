#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Combat.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/Reward.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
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

bool isMoving(const Unit& unit) {
    return unit.hasState(Unit::MOVE) || unit.hasState(Unit::DISAPPEAR) || unit.hasState(Unit::REMOVE);
}

bool lessUnit(const Unit* a, const Unit* b) {
    return *a < *b;
}

std::string colorFor(double power, double base) {
    if (power > base) {
        return "<style color='Green'/>";
    }
    if (power < base) {
        return "<style color='Red'/>";
    }
    return "<style color='Yellow'/>";
}

City* cityAt(const World& world, unsigned short id) {
    return world.getCityManager().contains(id);
}

void checkRead(const orvek::core::Packet& packet) {
    if (!packet.isGood()) {
        ORVEK_THROW("Territory record ends early.");
    }
}

} // namespace

// Construction, features held, neighbours and position.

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
      controllingCity(nullptr) {
    world.changeSightLayout();
}

Territory::~Territory() {
    world.changeSightLayout();
    // No city keeps a pointer to a territory that is gone.
    clearControllingCity();
    if (city != nullptr && city->getTerritory() == this) {
        city->setTerritory(nullptr);
    }
}

void Territory::setCoordinates(const orvek::core::Vector& value) {
    coordinates = value;
    boundary = false;
    world.changeSightLayout();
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
    const bool wasObstructingSight = obstructingSight;
    obstructingSight = false;
    for (const Feature* feature : features) {
        modifiers.addModifiers(feature->getModifiers());
        obstructingSight = obstructingSight || feature->isObstructingSight();
    }
    if (obstructingSight != wasObstructingSight) {
        world.changeSightLayout();
    }
}

void Territory::addNeighbor(Territory& territory) {
    if (&territory != this) {
        neighbors.insert(&territory);
        world.changeSightLayout();
    }
}

void Territory::setDistantNeighborsAndTerritories() {
    world.changeSightLayout();
    neighborsNearby = TerritoryList(collectNeighborsInRange(2));
    neighborsInTheArea = TerritoryList(collectNeighborsInRange(4));
    neighborIDsInTheArea.clear();
    for (const Territory* each : neighborsInTheArea) {
        neighborIDsInTheArea.push_back(each->getID());
    }
    neighborIDsInTheArea.shrink_to_fit();
    neighborhoodsSet = true;
}

TerritoryList Territory::getTerritoriesInTheRegion() const {
    if (!neighborhoodsSet) {
        return TerritoryList();
    }
    std::vector<Territory*> region = collectNeighborsInRange(10);
    region.insert(std::lower_bound(region.begin(), region.end(), const_cast<Territory*>(this), LessByID()),
                  const_cast<Territory*>(this));
    return TerritoryList(std::move(region));
}

Territory::Set Territory::getArea(unsigned int range) const {
    Set area = getNeighborsInRange(range);
    area.insert(const_cast<Territory*>(this));
    return area;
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

std::vector<Territory*> Territory::collectNeighborsInRange(unsigned int range) const {
    // Marks by territory ID; a walk's own stamp tells what it met, so that
    // the marks are never cleared between walks.
    thread_local std::vector<std::uint32_t> marks;
    thread_local std::uint32_t stamp = 0;
    std::vector<Territory*> result;
    if (range == 0) {
        return result;
    }
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0u);
        stamp = 1;
    }
    const auto meet = [](unsigned int id) {
        if (id >= marks.size()) {
            marks.resize(static_cast<std::size_t>(id) + 1, 0u);
        }
        if (marks[id] == stamp) {
            return false;
        }
        marks[id] = stamp;
        return true;
    };
    meet(getID());
    std::vector<const Territory*> ring{this};
    std::vector<const Territory*> next;
    for (unsigned int step = 1; step <= range && !ring.empty(); ++step) {
        next.clear();
        for (const Territory* current : ring) {
            for (Territory* neighbor : current->neighbors) {
                if (meet(neighbor->getID())) {
                    next.push_back(neighbor);
                    result.push_back(neighbor);
                }
            }
        }
        ring.swap(next);
    }
    std::sort(result.begin(), result.end(), LessByID());
    return result;
}

Territory::Set Territory::getNeighborsInRange(unsigned int range) const {
    const std::vector<Territory*> found = collectNeighborsInRange(range);
    return Set(found.begin(), found.end());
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

// Units on the tile and the controlling city.

void Territory::addUnit(Unit& unit, bool enter, bool refresh) {
    if (std::find(units.begin(), units.end(), &unit) != units.end()) {
        return;
    }
    const bool arrive = enter && world.isServer();
    if (arrive) {
        // Before the unit is on the stack, so that only those already here
        // count.
        warn(unit);
    }
    units.push_back(&unit);
    if (arrive) {
        if (unit.getType() != nullptr) {
            discoverUnitType(*unit.getType());
        }
        exploreFeatures(unit);
        captureCity(unit);
        wakeUpNearbyGuardingUnits(unit);
    }
    if (refresh) {
        // An enemy standing here keeps the controlling city off the tile.
        refreshControllingCity(unit);
    }
}

void Territory::removeUnit(Unit& unit) {
    const auto found = std::find(units.begin(), units.end(), &unit);
    if (found == units.end()) {
        return;
    }
    units.erase(found);
    refreshControllingCity(unit);
}

unsigned int Territory::getCityID() const {
    return city == nullptr ? static_cast<unsigned int>(-1) : city->getID();
}

void Territory::setControllingCity(City* value) {
    // Both sides stay in step: the city's set of controlled territories.
    const bool changed = controllingCity != value;
    if (changed) {
        if (controllingCity != nullptr) {
            controllingCity->removeControlledTerritory(this);
        }
        controllingCity = value;
        if (controllingCity != nullptr) {
            controllingCity->addControlledTerritory(this);
        }
    }
    // A client's mirror only keeps the lists right; the server's records
    // bring everything else.
    if (!world.isServer()) {
        return;
    }
    // Cities nearby that meant to take this tile choose again.
    for (Territory* each : neighborsInTheArea) {
        City* other = each->city;
        if (other != nullptr && other != value && other->getTerritoryToAcquire() == this) {
            other->setTerritoryToAcquire(nullptr);
            world.sendMessage(WorldMessage::CITY_CHANGED, other);
        }
    }
    if (changed) {
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
        if (value != nullptr) {
            displaceUnitsWithoutPermissionToEnter();
        }
    }
}

void Territory::clearControllingCity() {
    if (controllingCity != nullptr) {
        controllingCity->removeControlledTerritory(this);
        controllingCity = nullptr;
    }
}

Player* Territory::getControllingPlayer() const {
    return controllingCity == nullptr ? nullptr : controllingCity->getPlayer();
}

// The record.

void Territory::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool values = Serializer::Pass::hasValues(pass);
    const bool durations = pass == Serializer::Pass::VALUES || pass == Serializer::Pass::PARTIAL;
    const bool references = Serializer::Pass::hasReferences(pass);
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
    record.values = Serializer::Pass::hasValues(pass);
    record.durations = pass == Serializer::Pass::VALUES || pass == Serializer::Pass::PARTIAL;
    record.references = Serializer::Pass::hasReferences(pass);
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

// The stack and who stands on the tile.

void Territory::bringToTop(Unit& unit) {
    const auto at = std::find(units.begin(), units.end(), &unit);
    if (at == units.end()) {
        return;
    }
    units.erase(at);
    units.push_back(&unit);
}

void Territory::killAllUnits() {
    const std::vector<Unit*> stack = units;
    for (Unit* unit : stack) {
        unit->kill();
    }
}

std::vector<Unit*> Territory::getIdleUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result), [](const Unit* u) { return u->isIdle(); });
    return result;
}

std::vector<Unit*> Territory::getUnitsWithoutTransport() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result),
                 [](const Unit* u) { return u->getTransport() == nullptr; });
    return result;
}

std::vector<Unit*> Territory::getMovableUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result), [](const Unit* u) { return u->canMove(); });
    return result;
}

std::vector<Unit*> Territory::getNonMovingUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result),
                 [](const Unit* u) { return !isMoving(*u) && u->getTransport() == nullptr; });
    return result;
}

std::vector<Unit*> Territory::getNonMovingUnitsSorted() const {
    std::vector<Unit*> result = getNonMovingUnits();
    std::stable_sort(result.begin(), result.end(), lessUnit);
    return result;
}

std::vector<Unit*> Territory::getUnitsSorted() const {
    std::vector<Unit*> result = units;
    std::stable_sort(result.begin(), result.end(), lessUnit);
    return result;
}

std::vector<Unit*> Territory::getSelectableControllerUnits() const {
    std::vector<Unit*> result;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        if ((*unit)->getPlayer() != nullptr && (*unit)->getPlayer()->isController() && (*unit)->isSelectable()) {
            result.push_back(*unit);
        }
    }
    return result;
}

std::vector<Unit*> Territory::getSelectableControllerUnits(unsigned int category) const {
    std::vector<Unit*> result = getSelectableControllerUnits();
    result.erase(std::remove_if(result.begin(), result.end(),
                                [category](const Unit* u) {
                                    return u->getType() == nullptr || u->getType()->getCategory() != category;
                                }),
                 result.end());
    return result;
}

std::vector<Unit*> Territory::getAllMilitaryDefenders(const Player& player) const {
    std::vector<Unit*> result;
    for (Unit* unit : units) {
        if (unit->getPlayer() == &player && unit->getOrderName() == Order::HOLD_POSITION && unit->getType() != nullptr &&
            !unit->getType()->isCivilian() && unit->getType()->getCategory() != UnitType::TRANSPORT &&
            !unit->isDestroyed() && unit->getTransport() == nullptr) {
            result.push_back(unit);
        }
    }
    return result;
}

std::vector<Unit*> Territory::getVisibleUnits() const {
    std::vector<Unit*> result;
    Unit* representative = nullptr;
    for (auto at = units.rbegin(); at != units.rend(); ++at) {
        Unit* unit = *at;
        if (unit == nullptr || (unit->getTransport() != nullptr && !unit->hasState(Unit::MOVE))) {
            continue;
        }
        if (unit->hasState(Unit::MOVE) || unit->hasState(Unit::DISPLACE) || unit->hasState(Unit::DISAPPEAR)) {
            result.push_back(unit);
        } else if (representative == nullptr || unit->hasState(Unit::FIGHT) || unit->hasState(Unit::ENDURE) ||
                   unit->hasState(Unit::SUFFER) || unit->hasState(Unit::DIE)) {
            representative = unit;
        }
    }
    if (representative != nullptr) {
        result.push_back(representative);
    }
    return result;
}

Unit* Territory::getSelectableUnit() const {
    const std::vector<Unit*> visible = getVisibleUnits();
    for (auto at = visible.rbegin(); at != visible.rend(); ++at) {
        if ((*at)->isSelectable()) {
            return *at;
        }
    }
    return nullptr;
}

Player* Territory::getPlayer() const {
    if (city != nullptr) {
        return city->getPlayer();
    }
    return units.empty() ? nullptr : units.front()->getPlayer();
}

Player* Territory::getPlayerOrControllingPlayer() const {
    Player* result = getPlayer();
    return result != nullptr ? result : getControllingPlayer();
}

Player* Territory::getContact(const Player& player) const {
    Player* controlling = getControllingPlayer();
    if (controlling != nullptr && controlling != &player && player.hasExploredTerritory(*this)) {
        return controlling;
    }
    Player* standing = getPlayer();
    if (standing != nullptr && standing != &player && player.hasSightedTerritory(*this)) {
        return standing;
    }
    return nullptr;
}

bool Territory::hasPlayerUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) { return u->getPlayer() == &player; });
}

bool Territory::hasPlayer(const Player& player) const {
    return (city != nullptr && city->getPlayer() == &player) || hasPlayerUnits(player);
}

bool Territory::hasAllyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) { return u->isAlly(player); });
}

bool Territory::hasEnemyCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && player.getDiplomacy().hasEnemy(*city->getPlayer());
}

bool Territory::hasEnemyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               player.getDiplomacy().hasEnemy(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasEnemy(const Player& player) const {
    return hasEnemyCity(player) || hasEnemyUnits(player);
}

bool Territory::hasEnemyUnitsNearby(const Player& player) const {
    return hasEnemyUnits(player) || std::any_of(neighborsNearby.begin(), neighborsNearby.end(),
                                                [&player](const Territory* t) { return t->hasEnemyUnits(player); });
}

bool Territory::hasNonEnemyCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && city->getPlayer() != &player &&
           !player.getDiplomacy().hasEnemy(*city->getPlayer());
}

bool Territory::hasNonEnemyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               !player.getDiplomacy().hasEnemy(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasNonEnemy(const Player& player) const {
    return hasNonEnemyCity(player) || hasNonEnemyUnits(player);
}

bool Territory::hasNonAlliedCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && city->getPlayer() != &player &&
           !player.getDiplomacy().hasAlly(*city->getPlayer());
}

bool Territory::hasNonAlliedUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               !player.getDiplomacy().hasAlly(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasNonAllied(const Player& player) const {
    return hasNonAlliedCity(player) || hasNonAlliedUnits(player);
}

bool Territory::hasNonNativeLifeNearby() const {
    const auto nonNative = [](const Territory* t) {
        const Player* owner = t->getPlayer();
        return owner != nullptr && !owner->isNative();
    };
    return nonNative(this) || std::any_of(neighborsNearby.begin(), neighborsNearby.end(), nonNative);
}

bool Territory::hasNonNativeLifeInTheArea() const {
    const auto nonNative = [](const Territory* t) {
        const Player* owner = t->getPlayer();
        return owner != nullptr && !owner->isNative();
    };
    return nonNative(this) || std::any_of(neighborsInTheArea.begin(), neighborsInTheArea.end(), nonNative);
}

bool Territory::hasUnitOrOperationWithStallingState() const {
    if (std::any_of(units.begin(), units.end(), [](const Unit* u) { return u->hasStallingState(); })) {
        return true;
    }
    const std::vector<Operation*>& operations = world.getOperationManager().getItems();
    return std::any_of(operations.begin(), operations.end(), [this](const Operation* o) {
        return o != nullptr && o->getTerritory() == this && o->hasStallingState();
    });
}

bool Territory::isVisibleToHumanPlayer() const {
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr || !player->isHumanControlled()) {
            continue;
        }
        if (player->hasSightedTerritory(*this) ||
            std::any_of(neighbors.begin(), neighbors.end(),
                        [player](const Territory* t) { return player->hasSightedTerritory(*t); })) {
            return true;
        }
    }
    return false;
}

City* Territory::getClosestCityByTileDistance(const std::vector<City*>& cities) const {
    City* closest = nullptr;
    unsigned int best = 0;
    for (City* candidate : cities) {
        if (candidate == nullptr || candidate->getTerritory() == nullptr) {
            continue;
        }
        const unsigned int distance = world.getTileDistance(*this, *candidate->getTerritory());
        if (closest == nullptr || distance < best) {
            closest = candidate;
            best = distance;
        }
    }
    return closest;
}

// Arrival.

void Territory::warn(const Unit& unit) {
    Player* owner = getControllingPlayer();
    if (owner == nullptr || !unit.hasEnemy(*owner) || hasEnemyUnits(*owner)) {
        return;
    }
    std::vector<City*> cities;
    for (City* candidate : world.getCityManager().getItems()) {
        if (candidate != nullptr && candidate->getPlayer() == owner) {
            cities.push_back(candidate);
        }
    }
    const City* nearest = getClosestCityByTileDistance(cities);
    orvek::core::Packet data;
    data.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::EnemyDetected, static_cast<int>(owner->getID()),
                                  {unit.getEventName(), nearest == nullptr ? std::string() : nearest->getName()}, &data);
}

void Territory::discoverUnitType(const UnitType& unitType) {
    if (!unitType.isDiscoverable()) {
        return;
    }
    for (Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr && player->isHumanControlled() && player->hasSightedTerritory(*this)) {
            player->discoverUnitType(const_cast<UnitType&>(unitType), *this);
        }
    }
}

void Territory::exploreFeatures(Unit& unit) {
    Player* owner = unit.getPlayer();
    if (owner == nullptr || owner->isNative() || unit.getTransport() != nullptr ||
        (unit.getType() != nullptr && unit.getType()->getField() == UnitType::AIR)) {
        return;
    }
    if (hasFeature(Feature::OBSERVATORY)) {
        owner->addEvent(Event::FlavorObservatoryExplored);
    }
    std::vector<Feature*> ruins;
    for (Feature* feature : features) {
        if (feature->getName() == Feature::RUIN || feature->getName() == Feature::SUNKEN_RUIN) {
            ruins.push_back(feature);
        }
    }
    for (const Feature* ruin : ruins) {
        removeFeature(ruin->getName());
    }
    for (const Feature* ruin : ruins) {
        if (ruin->getRewards().isEmpty()) {
            // A ruin without a reward table gives nothing; the turn goes on.
            ORVEK_WARNING("No rewards set for " + ruin->getName() + "; the ruin at " + getCoordinatesString() +
                          " gives nothing.");
            continue;
        }
        const std::optional<Reward> reward = ruin->getRewards().pick(*owner, world.getParameters().getTurn());
        owner->addEvent(Event::FlavorExploringTheRuin);
        if (!reward) {
            continue;
        }
        const bool sunken = ruin->getName() == Feature::SUNKEN_RUIN;
        // Reported as the unit received it (a trap's damage as the health lost).
        orvek::core::Packet data;
        unit.consumeReward(*reward).serialize(data);
        world.getEventManager().raise(sunken ? Event::RewardSunkenRuinExplored : Event::RewardRuinExplored,
                                      static_cast<int>(owner->getID()), {}, &data);
    }
}

void Territory::captureCity(Unit& unit) {
    Player* owner = unit.getPlayer();
    if (city == nullptr || owner == nullptr || city->getPlayer() == nullptr || city->getPlayer() == owner ||
        owner->getDiplomacy().hasAlly(*city->getPlayer())) {
        return;
    }
    // A native attacker damages the city; a hive is razed by the arrival.
    if (owner->isNative()) {
        city->sufferPowerDamage(unit);
        return;
    }
    if (city->getPlayer()->isNative()) {
        city->raze(&unit, unit.getEventName(), owner);
        return;
    }
    Player* previous = city->getPlayer();
    orvek::core::Packet captured;
    captured.encode(static_cast<unsigned int>(city->getID()), 2);
    captured.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::UnitCapturedCity, static_cast<int>(owner->getID()),
                                  {unit.getEventName(), city->getName()}, &captured);
    orvek::core::Packet lost;
    lost.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::CityCapturedByPlayer, static_cast<int>(previous->getID()),
                                  {city->getName(), owner->getFactionName()}, &lost);
    city->setPlayer(owner);
}

void Territory::wakeUpNearbyGuardingUnits(const Unit& unit) {
    if (unit.getPlayer() == nullptr) {
        return;
    }
    for (Territory* nearby : neighborsNearby) {
        const std::vector<Unit*> stack = nearby->units;
        for (Unit* guard : stack) {
            Player* owner = guard->getPlayer();
            if (owner == nullptr || guard->isDestroyed() || guard->getOrderName() != Order::GUARD ||
                !owner->hasSightedTerritory(*this) || !owner->getDiplomacy().hasEnemy(*unit.getPlayer())) {
                continue;
            }
            if (guard->isInAttackRange(*this) || world.getTileDistance(*nearby, *this) <= 1) {
                guard->cancelOrder();
            }
        }
    }
}

void Territory::damage(double power, bool includeCity, const Operation& operation, SetByID<Player>& players) {
    const std::vector<Unit*> stack = units;
    for (Unit* unit : stack) {
        if (unit->getTransport() != nullptr) {
            continue;
        }
        if (unit->getPlayer() != nullptr) {
            players.insert(unit->getPlayer());
        }
        unit->sufferOperationPowerDamage(power, operation);
        world.sendMessage(WorldMessage::UNIT_CHANGED, unit);
    }
    if (includeCity && city != nullptr && city->getPlayer() != nullptr) {
        players.insert(city->getPlayer());
        city->sufferOperationPowerDamage(power, operation, true);
    }
}

// Displacement.

void Territory::displaceUnitsWithoutPermissionToEnter() {
    std::vector<Unit*> displaced;
    for (Unit* unit : units) {
        if (unit->getTransport() == nullptr && unit->getPlayer() != nullptr && !unit->getPlayer()->isNative() &&
            !unit->canEnterTerritory(*this)) {
            displaced.push_back(unit);
        }
    }
    for (Unit* unit : displaced) {
        unit->displace();
    }
}

Territory* Territory::getClosestTerritoryThatCanBeEntered(const Unit& unit) const {
    // One visited bit per slot of the territory table.
    const std::size_t slots =
        std::max<std::size_t>(world.getTerritoryManager().getItems().size(), static_cast<std::size_t>(getID()) + 1);
    std::vector<bool> visited(slots, false);
    const auto visit = [&visited](const Territory& t) {
        if (t.getID() >= visited.size()) {
            visited.resize(static_cast<std::size_t>(t.getID()) + 1, false);
        }
        const bool seen = visited[t.getID()];
        visited[t.getID()] = true;
        return !seen;
    };
    std::deque<const Territory*> queue;
    visit(*this);
    queue.push_back(this);
    while (!queue.empty()) {
        const Territory* t = queue.front();
        queue.pop_front();
        if (unit.canEnterTerritory(*t)) {
            return const_cast<Territory*>(t);
        }
        for (const Territory* neighbor : t->neighbors) {
            if (!neighbor->isBoundary() && visit(*neighbor)) {
                queue.push_back(neighbor);
            }
        }
    }
    return nullptr;
}

// Defence values.

double Territory::getPower(bool withCity) const {
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        sum += defender->getPower();
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += city->getPopulationBasePower();
    }
    return sum;
}

double Territory::getDefendingPower(const Unit* attacker, const Operation* operation, bool withCity) const {
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        sum += defender->getDefendingPower(attacker, operation);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += city->getPopulationDefendingPower(operation);
    }
    return sum;
}

double Territory::getEfficiency(double attackPower, double strength, const Unit* attacker,
                                const Operation* operation, bool withCity) const {
    const bool scaled = attacker != nullptr && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    double sum = 0.0;
    for (const Unit* defender : getNonMovingUnits()) {
        const double share = scaled ? strength * defender->getHealth() : strength;
        sum += Combat::getEfficiency(attackPower, share, defender->getPower(),
                                     defender->getDefendingPower(attacker, operation), true);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += Combat::getEfficiency(attackPower, strength, city->getPopulationBasePower(),
                                     city->getPopulationDefendingPower(operation), true);
    }
    return sum;
}

double Territory::getCasualties(double strength, const Unit* attacker, const Operation* operation,
                                bool withCity) const {
    const bool scaled = attacker != nullptr && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    const std::vector<Unit*> defenders = getNonMovingUnits();
    std::size_t count = defenders.size();
    double sum = 0.0;
    for (const Unit* defender : defenders) {
        const double share = scaled ? strength * defender->getHealth() : strength;
        sum += Combat::getCasualties(defender->getDefendingPower(attacker, operation), share);
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        sum += Combat::getCasualties(city->getPopulationDefendingPower(operation), strength);
        ++count;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double Territory::getHealth() const {
    double weighted = 0.0;
    double weights = 0.0;
    for (const Unit* unit : units) {
        if (unit->hasState(Unit::MOVE) || unit->hasState(Unit::DISAPPEAR)) {
            continue;
        }
        const double weight = unit->getMaxPower();
        weighted += unit->getHealth() * weight;
        weights += weight;
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

std::vector<Territory::DefenderLine> Territory::getDefendersString(const Unit* attacker, const Operation* operation,
                                                                  bool withCity) const {
    const auto powers = [](double power, double base) {
        return " <icon texture='Attributes/Power'/>" + colorFor(power, base) +
               orvek::core::Formatter::formatDecimal(power, 1, false) + "<style color='Default'/> (" +
               orvek::core::Formatter::formatDecimal(base, 1, false) + ")";
    };
    const auto factionIcon = [](const Player* owner) {
        const Faction* faction = owner == nullptr ? nullptr : owner->getFaction();
        return faction == nullptr ? std::string() : faction->getIconTag(16);
    };
    std::vector<DefenderLine> lines;
    for (const Unit* defender : getNonMovingUnits()) {
        const double base = defender->getDefendingBasePower(attacker, operation);
        const double power = defender->getDefendingPower(attacker, operation);
        lines.push_back({defender->getType()->getIconTag(16) + " " + factionIcon(defender->getPlayer()) + " ",
                         defender->getName(), powers(power, base)});
    }
    if (withCity && city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
        const double base = city->getPopulationBasePower();
        const double power = city->getPopulationDefendingPower(operation);
        lines.push_back({"<icon texture='Icons/City' width='16'/> " + factionIcon(city->getPlayer()) + " ",
                         city->getName(), powers(power, base)});
    }
    return lines;
}

std::pair<double, Unit*> Territory::getDefenderAndAttackerVictoryChance(const Unit& attacker) const {
    const Player* owner = attacker.getPlayer();
    std::pair<double, Unit*> best(0.0, nullptr);
    if (owner == nullptr) {
        return best;
    }
    for (Unit* defender : units) {
        if (defender->getPlayer() == nullptr || defender->getPlayer() == owner || defender->isDestroyed() ||
            defender->getTransport() != nullptr || !owner->getDiplomacy().hasEnemy(*defender->getPlayer())) {
            continue;
        }
        const double share =
            Combat::getPowerShare(attacker.getAttackingPower(defender), defender->getDefendingPower(&attacker, nullptr));
        // The smallest share wins; among equal shares the first in the stack.
        if (best.second == nullptr || share < best.first) {
            best = {share, defender};
        }
    }
    return best;
}

Unit* Territory::getDefender(const Unit& attacker) const {
    return getDefenderAndAttackerVictoryChance(attacker).second;
}

// Features, pollution and their durations.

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
    const unsigned int radius = (*found)->getUpdateRadius();
    features.erase(found);
    refreshModifiers();
    announceAround(radius);
    refreshControllingCity();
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

// What the map views show.

std::string Territory::getProperties() const {
    std::string text;
    for (const Feature* feature : features) {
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

bool Territory::hasVegetation() const {
    Feature::Vegetation merged;
    modifyVegetation(merged);
    return merged.exists();
}

// Control by cities.

void Territory::transferControl(City* value) {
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
    if (!world.isServer() || city != nullptr || controllingCity == nullptr || controllingCity->getPlayer() == nullptr ||
        !unit.hasEnemy(*controllingCity->getPlayer())) {
        return;
    }
    controllingCity->refreshHarvestableTerritories();
    controllingCity->allocateIdleColonists();
    world.sendMessage(WorldMessage::CITY_CHANGED, controllingCity);
}

bool Territory::canBeAcquiredByCity(const City& value) const {
    if (boundary || controllingCity != nullptr || value.getTerritory() == nullptr || value.getPlayer() == nullptr) {
        return false;
    }
    if (world.getTileDistance(*value.getTerritory(), *this) > static_cast<unsigned int>(City::INFLUENCE_RANGE_MAX)) {
        return false;
    }
    if (!value.getPlayer()->hasExploredTerritory(*this)) {
        return false;
    }
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [&value](const Territory* each) { return each->controllingCity == &value; });
}

bool Territory::canBeHarvestedByCity(const City& value) const {
    if (boundary) {
        return false;
    }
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
    city = founded;
    world.getCityManager().add(founded);
    world.sendMessage(WorldMessage::CITY_CREATED, founded);
    founded->initialize();
    return founded;
}

bool Territory::canAddCity(const Player& player) const {
    if (controllingCity != nullptr && controllingCity->getPlayer() != &player) {
        return false;
    }
    const Feature* cityFeature = world.getFeatureManager().contains(Feature::CITY);
    return cityFeature != nullptr && supportsFeature(*cityFeature);
}

std::string Territory::getCityObstacle(const Player& player) const {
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
        if (hasFeatureWithType(Feature::CITY_TYPE) || city != nullptr) {
            return feature.getType() == Feature::ROAD ? "Orders/FeatureRoadCity" : "Orders/FeatureCity";
        }
        if (feature.getType() == Feature::ROAD) {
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
