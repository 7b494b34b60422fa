#include "game/World/City.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/CityManager.h"
#include "game/World/Faction.h"
#include "game/World/Modifiers.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::world {

const double City::SELL_MULTIPLIER = 0.25;
const double City::BUYOUT_MULTIPLIER = 0.25;
const double City::CREDITS_PER_PRODUCTION = 8.0;
const double City::CREDITS_PER_RESEARCH = 4.0;
const double City::PRODUCTION_PER_WORKER = 2.0;
const double City::RESEARCH_PER_SCIENTIST = 2.0;
const double City::POLLUTION_THRESHOLD = 50.0;
const double City::TAKEOVER_MORALE_PENALTY = -20.0;
const int City::TAKEOVER_MORALE_DURATION = 10;
const int City::POPULATION_PER_TIER = 8;
const int City::INFLUENCE_RANGE_MAX = 3;
const int City::INFLUENCE_RANGE_MAX_NATIVE = 1;
const std::string City::RESOURCE_NAMES[4] = {"Food", "Minerals", "Production", "Research"};

City::City(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      colonistLocks(4, false),
      farmers(0),
      farmersMax(0),
      growth(0.0),
      growthPolicy(CityGrowthPolicy::Grow),
      idleColonists(1),
      miners(0),
      minersMax(0),
      moraleFromTakeover(0.0),
      player(nullptr),
      playerTakenFrom(nullptr),
      pollution(0.0),
      population(1),
      productionLeftOver(0.0),
      productionQueue(world),
      purchasedProductionThisTurn(false),
      scientists(0),
      soldThisTurn(false),
      territoriesAcquired(1),
      territory(nullptr),
      territoryChanged(false),
      territoryToAcquire(nullptr),
      tier(0),
      workers(0),
      world(world) {}

City::City(World& world, const std::string& feature, Territory& territory, Player& player) : City(world) {
    this->feature = feature;
    this->territory = &territory;
    this->player = &player;
    playerTakenFrom = &player;
    resetName();
}

City::~City() {
    const std::set<Territory*> controlled = controlledTerritories;
    for (Territory* each : controlled) {
        if (each->getCity() == this) {
            each->setCity(nullptr);
        }
        each->setControllingCity(nullptr);
    }
    if (territory != nullptr && territory->getCity() == this) {
        territory->setCity(nullptr);
    }
}

namespace {

// Appends the names of one list of the language table that are not taken.
void appendFree(const orvek::core::LanguageManager& language, const std::string& list,
                const std::set<std::string>& taken, std::vector<std::string>& candidates) {
    const unsigned int count = orvek::core::toUnsignedInt(language.get("Cities/" + list + "Count"));
    for (unsigned int i = 0; i < count; ++i) {
        const std::string& name = language.get("Cities/" + list + orvek::core::toString(i));
        if (taken.count(name) == 0) {
            candidates.push_back(name);
        }
    }
}

} // namespace

void City::setName(const std::string& value) {
    if (!value.empty() || !world.isServer()) {
        name = value;
        return;
    }
    // The city's own name is free again for the draw.
    const std::string old = name;
    name.clear();
    std::string drawn;
    bool found = false;
    try {
        found = chooseName(drawn);
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("City names cannot be read: ") + error.what());
    }
    if (found) {
        name = drawn;
    } else {
        ORVEK_WARNING("Out of city names: \"" + old + "\" keeps its name.");
        name = old;
    }
}

bool City::chooseName(std::string& result) const {
    std::set<std::string> taken;
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr) {
            taken.insert(city->name);
        }
    }
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    std::vector<std::string> candidates;
    if (player != nullptr && !player->isNative() && player->getFaction() != nullptr) {
        appendFree(language, player->getFaction()->getName(), taken, candidates);
    }
    if (candidates.empty()) {
        appendFree(language, "Neutral", taken, candidates);
    }
    if (candidates.empty()) {
        return false;
    }
    result = candidates[orvek::core::rng->_get(0u, static_cast<unsigned int>(candidates.size() - 1))];
    return true;
}

void City::resetName() {
    std::string drawn;
    if (!chooseName(drawn)) {
        ORVEK_THROW("Out of city names.");
    }
    name = drawn;
}

bool City::hasCoast() const {
    return territory != nullptr && territory->hasWaterNeighbor();
}

void City::setTerritory(Territory* value) {
    territory = value;
    if (territory != nullptr) {
        territory->setCity(this);
        territory->setControllingCity(this);
    }
}

void City::addControlledTerritory(Territory* value) {
    controlledTerritories.insert(value);
}

void City::removeControlledTerritory(Territory* value) {
    controlledTerritories.erase(value);
    harvestableTerritories.erase(value);
    if (territoryToAcquire == value) {
        territoryToAcquire = nullptr;
    }
}

int City::getBuildingCooldown(const BuildingType* building) const {
    const auto found = buildingCooldowns.find(const_cast<BuildingType*>(building));
    return found == buildingCooldowns.end() ? -1 : static_cast<int>(found->second);
}

void City::setPopulation(unsigned int value) {
    population = value;
    tier = population / static_cast<unsigned int>(POPULATION_PER_TIER);
}

unsigned int City::getColonists(unsigned int pool) const {
    switch (pool) {
    case static_cast<unsigned int>(ColonistPool::Farmers):
        return farmers;
    case static_cast<unsigned int>(ColonistPool::Miners):
        return miners;
    case static_cast<unsigned int>(ColonistPool::Workers):
        return workers;
    case static_cast<unsigned int>(ColonistPool::Scientists):
        return scientists;
    default:
        return 0;
    }
}

unsigned int City::getInfluenceRange() const {
    const bool native = player != nullptr && player->isNative();
    const unsigned int cap = static_cast<unsigned int>(native ? INFLUENCE_RANGE_MAX_NATIVE : INFLUENCE_RANGE_MAX);
    return std::min(tier + 1, cap);
}

unsigned int City::getRecommendedDefenderCount() const {
    const bool native = player != nullptr && player->isNative();
    return tier + (native ? 2 : 1);
}

double City::getWeightFromPriority(unsigned int priority) {
    return priority == 4 ? 1000000.0 : static_cast<double>(priority);
}

void City::refreshBuildingModifiers() {
    buildingModifiers.clear();
    for (const BuildingType* building : buildings) {
        buildingModifiers.addModifiers(building->getModifiers());
    }
}

bool City::LessByName::operator()(const City* first, const City* second) const {
    return first->name < second->name;
}

bool City::LessByPopulation::operator()(const City* first, const City* second) const {
    if (first->population != second->population) {
        return first->population < second->population;
    }
    return first->name < second->name;
}

// The record.

namespace {

constexpr unsigned int NONE_8 = 0xFF;
constexpr unsigned int NONE_16 = 0xFFFF;

void checkRead(const orvek::core::Packet& packet) {
    if (!packet.isGood()) {
        ORVEK_THROW("City record ends early.");
    }
}

double readFinite(orvek::core::Packet& packet, const char* what) {
    double value = 0.0;
    packet >> value;
    checkRead(packet);
    if (!std::isfinite(value)) {
        ORVEK_THROW(std::string("City ") + what + " is not a number.");
    }
    return value;
}

unsigned int read8(orvek::core::Packet& packet) {
    unsigned char value = 0;
    packet >> value;
    checkRead(packet);
    return value;
}

unsigned int read16(orvek::core::Packet& packet) {
    unsigned short value = 0;
    packet >> value;
    checkRead(packet);
    return value;
}

std::string readText(orvek::core::Packet& packet) {
    std::string value;
    packet >> value;
    checkRead(packet);
    return value;
}

bool readBool(orvek::core::Packet& packet) {
    return read8(packet) != 0;
}

// A count that fits the record's byte; larger counts are written as 255.
unsigned char byteOf(unsigned int value) {
    return static_cast<unsigned char>(std::min(value, City::BYTE_MAX));
}

unsigned int readPlayer(orvek::core::Packet& packet, const RecordContext& context, const char* what) {
    const unsigned int id = read8(packet);
    if (id != NONE_8 && !context.has(RecordContext::PLAYER, id)) {
        ORVEK_THROW(std::string("City ") + what + " " + orvek::core::toString(id) + " does not exist.");
    }
    return id;
}

unsigned int readTerritory(orvek::core::Packet& packet, const RecordContext& context, const char* what,
                           bool noneAllowed) {
    const unsigned int id = read16(packet);
    if ((id != NONE_16 || !noneAllowed) && !context.has(RecordContext::TERRITORY, id)) {
        ORVEK_THROW(std::string("City ") + what + " " + orvek::core::toString(id) + " does not exist.");
    }
    return id;
}

void writeCount(orvek::core::Packet& packet, std::size_t count, const char* what) {
    if (count > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW(std::string(what) + " contains too many elements.");
    }
    packet << static_cast<unsigned short>(count);
}

unsigned int idOf(const orvek::core::Entity* entity, unsigned int none) {
    return entity == nullptr ? none : std::min(entity->getID(), none);
}

bool lessByName(const BuildingType* first, const BuildingType* second) {
    return first->getName() < second->getName();
}

} // namespace

void City::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool values = Serializer::Pass::hasValues(pass);
    const bool references = Serializer::Pass::hasReferences(pass);
    // Every limit is checked before the first byte is written.
    if (values) {
        if (productionProgress.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
            ORVEK_THROW("Map contains too many elements.");
        }
        if (productionQueue.size() > ProductionQueue::ITEMS_MAX) {
            ORVEK_THROW("Production queue contains too many elements.");
        }
        if (buildings.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
            ORVEK_THROW("Buildings contain too many elements.");
        }
    }
    if (references && harvestableTerritories.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Harvestable territories contain too many elements.");
    }
    if (values) {
        packet << feature << name << static_cast<unsigned char>(growthPolicy) << byteOf(population)
               << byteOf(territoriesAcquired) << growth << byteOf(farmers) << byteOf(miners) << byteOf(workers)
               << byteOf(scientists);
        writeCount(packet, productionProgress.size(), "Map");
        for (const auto& [key, value] : productionProgress) {
            packet << key << value;
        }
        packet << productionLeftOver << productionQueue << purchasedProductionThisTurn << soldThisTurn << pollution;
        writeCount(packet, colonistLocks.size(), "Colonist locks");
        for (const bool lock : colonistLocks) {
            packet << lock;
        }
        packet << moraleFromTakeover;
        // By name, so that every program writes the same bytes.
        std::vector<BuildingType*> sorted(buildings.begin(), buildings.end());
        std::sort(sorted.begin(), sorted.end(), lessByName);
        writeCount(packet, sorted.size(), "Buildings");
        for (const BuildingType* building : sorted) {
            packet << building->getName();
        }
        std::vector<std::pair<BuildingType*, unsigned int>> cooldowns(buildingCooldowns.begin(),
                                                                      buildingCooldowns.end());
        std::sort(cooldowns.begin(), cooldowns.end(),
                  [](const auto& first, const auto& second) { return lessByName(first.first, second.first); });
        writeCount(packet, cooldowns.size(), "Building cooldowns");
        for (const auto& [building, turns] : cooldowns) {
            packet << building->getName() << turns;
        }
    }
    if (references) {
        packet << static_cast<unsigned char>(idOf(player, NONE_8))
               << static_cast<unsigned char>(idOf(playerTakenFrom, NONE_8))
               << static_cast<unsigned short>(idOf(territory, NONE_16))
               << static_cast<unsigned short>(idOf(territoryToAcquire, NONE_16));
        std::vector<unsigned int> ids;
        for (const Territory* each : harvestableTerritories) {
            ids.push_back(idOf(each, NONE_16));
        }
        std::sort(ids.begin(), ids.end());
        writeCount(packet, ids.size(), "Harvestable territories");
        for (const unsigned int id : ids) {
            packet << static_cast<unsigned short>(id);
        }
    }
}

City::Record City::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    World& world = context.getWorld();
    Record record(world);
    record.values = Serializer::Pass::hasValues(pass);
    record.references = Serializer::Pass::hasReferences(pass);
    record.links = Serializer::Pass::hasLinks(pass);
    if (record.values) {
        record.feature = readText(packet);
        record.name = readText(packet);
        record.growthPolicy = read8(packet);
        if (record.growthPolicy > CityGrowthPolicy::Raze) {
            ORVEK_THROW("City growth policy " + orvek::core::toString(record.growthPolicy) + " is out of range.");
        }
        record.population = read8(packet);
        record.territoriesAcquired = read8(packet);
        record.growth = readFinite(packet, "growth");
        record.farmers = read8(packet);
        record.miners = read8(packet);
        record.workers = read8(packet);
        record.scientists = read8(packet);
        const unsigned int progressCount = read16(packet);
        for (unsigned int i = 0; i < progressCount; ++i) {
            const std::string key = readText(packet);
            record.productionProgress[key] = readFinite(packet, "production progress");
        }
        record.productionLeftOver = readFinite(packet, "production left over");
        packet >> record.productionQueue;
        record.purchasedProductionThisTurn = readBool(packet);
        record.soldThisTurn = readBool(packet);
        record.pollution = readFinite(packet, "pollution");
        const unsigned int lockCount = read16(packet);
        if (lockCount != 4) {
            ORVEK_THROW("City colonist locks count " + orvek::core::toString(lockCount) + " instead of 4.");
        }
        for (unsigned int i = 0; i < lockCount; ++i) {
            record.colonistLocks.push_back(readBool(packet));
        }
        record.moraleFromTakeover = readFinite(packet, "morale from takeover");
        BuildingTypeManager& buildingTypes = world.getBuildingTypeManager();
        const unsigned int buildingCount = read16(packet);
        for (unsigned int i = 0; i < buildingCount; ++i) {
            record.buildings.insert(&buildingTypes.get(readText(packet)));
        }
        const unsigned int cooldownCount = read16(packet);
        for (unsigned int i = 0; i < cooldownCount; ++i) {
            BuildingType* building = &buildingTypes.get(readText(packet));
            unsigned int turns = 0;
            packet >> turns;
            checkRead(packet);
            if (record.buildings.count(building) == 0) {
                ORVEK_THROW("City cooldown of \"" + building->getName() + "\", which the city does not have.");
            }
            record.buildingCooldowns[building] = turns;
        }
    }
    if (record.references) {
        record.player = readPlayer(packet, context, "owner");
        record.playerTakenFrom = readPlayer(packet, context, "previous owner");
        record.territory = readTerritory(packet, context, "territory", true);
        record.territoryToAcquire = readTerritory(packet, context, "territory to acquire", true);
        const unsigned int count = read16(packet);
        for (unsigned int i = 0; i < count; ++i) {
            record.harvestableTerritories.push_back(readTerritory(packet, context, "harvestable territory", false));
        }
    }
    return record;
}

void City::apply(const Record& record) {
    if (record.values) {
        feature = record.feature;
        name = record.name;
        growthPolicy = record.growthPolicy;
        setPopulation(record.population);
        territoriesAcquired = record.territoriesAcquired;
        growth = record.growth;
        farmers = record.farmers;
        miners = record.miners;
        workers = record.workers;
        scientists = record.scientists;
        productionProgress = record.productionProgress;
        productionLeftOver = record.productionLeftOver;
        productionQueue = record.productionQueue;
        purchasedProductionThisTurn = record.purchasedProductionThisTurn;
        soldThisTurn = record.soldThisTurn;
        pollution = record.pollution;
        colonistLocks = record.colonistLocks;
        moraleFromTakeover = record.moraleFromTakeover;
        buildings = record.buildings;
        buildingCooldowns = record.buildingCooldowns;
    }
    if (record.references) {
        PlayerManager& players = world.getPlayerManager();
        TerritoryManager& territories = world.getTerritoryManager();
        player = players.contains(record.player);
        playerTakenFrom = players.contains(record.playerTakenFrom);
        Territory* standing = territories.contains(record.territory);
        if (standing != territory && territory != nullptr && territory->getCity() == this) {
            territory->setCity(nullptr);
        }
        territory = nullptr;
        setTerritory(standing);
        territoryToAcquire = territories.contains(record.territoryToAcquire);
        harvestableTerritories.clear();
        for (const unsigned int id : record.harvestableTerritories) {
            if (Territory* each = territories.contains(id)) {
                harvestableTerritories.insert(each);
            }
        }
    }
    if (record.links) {
        refreshBuildingModifiers();
    }
}

void City::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

double City::getPopulationBasePower() const {
    return static_cast<double>(population);
}

double City::getPopulationPower(const Operation* operation) const {
    double power = static_cast<double>(population);
    if (operation == nullptr) {
        return power;
    }
    double factor = 1.0;
    if (territory != nullptr) {
        territory->getModifiers().modifyPowerMultiplier(factor, *operation);
    }
    buildingModifiers.modifyPowerMultiplier(factor, *operation);
    power *= factor;
    if (territory != nullptr) {
        territory->getModifiers().modifyPower(power, *operation);
    }
    buildingModifiers.modifyPower(power, *operation);
    return power;
}

double City::getPopulationDefendingPower(const Operation* operation) const {
    return getPopulationPower(operation);
}

} // namespace tarsune::world
