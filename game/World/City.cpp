#include "game/World/City.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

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
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "game/World/Producable.h"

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
    const TerritorySet controlled = controlledTerritories;
    for (Territory* each : controlled) {
        if (each->getCity() == this) {
            each->setCity(nullptr);
        }
        each->clearControllingCity();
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

// Colonists, harvesting and territory acquisition.

bool City::TerritoryLess::operator()(const Territory* first, const Territory* second) const {
    return first->getID() < second->getID();
}

City::Harvest::Harvest(double value) : colonists(0), maxYield(value), nextYield(value), yield(0.0) {}

void City::Harvest::addColonist() {
    yield += nextYield;
    ++colonists;
    nextYield = 0.0;
}

void City::Harvest::removeAllColonists() {
    yield = 0.0;
    colonists = 0;
    nextYield = maxYield;
}

namespace {

constexpr unsigned int POOL_COUNT = 4;

bool isNativeOwner(const Player* player) {
    return player != nullptr && player->isNative();
}

} // namespace

void City::initialize() {
    if (territory == nullptr) {
        return;
    }
    territory->addFeature(feature, 0);
    setTerritory(territory);
    acquireNeighbors();
    setTerritoryToAcquire(nullptr);
    if (player != nullptr && !player->isNative()) {
        if (player->getHeadquarters() != nullptr) {
            workers = 1;
        } else {
            player->setHeadquarters(this, true);
            world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            scientists = 1;
        }
        refreshHarvestableTerritories();
        allocateIdleColonists();
    }
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

void City::toggleColonistLock(unsigned int pool) {
    if (pool >= POOL_COUNT || pool >= colonistLocks.size()) {
        return;
    }
    colonistLocks[pool] = !colonistLocks[pool];
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

unsigned int City::transferColonists(unsigned int from, unsigned int to, unsigned int count) {
    if (from >= POOL_COUNT || to >= POOL_COUNT) {
        return 0;
    }
    unsigned int* pools[POOL_COUNT] = {&farmers, &miners, &workers, &scientists};
    unsigned int moved = std::min(count, *pools[from]);
    if (to == static_cast<unsigned int>(ColonistPool::Farmers)) {
        moved = std::min(moved, farmersMax > farmers ? farmersMax - farmers : 0u);
    } else if (to == static_cast<unsigned int>(ColonistPool::Miners)) {
        moved = std::min(moved, minersMax > miners ? minersMax - miners : 0u);
    }
    *pools[from] -= moved;
    *pools[to] += moved;
    refreshHarvestingTerritories();
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    return moved;
}

void City::allocateIdleColonists() {
    farmers = std::min(farmers, farmersMax);
    miners = std::min(miners, minersMax);
    unsigned int* pools[POOL_COUNT] = {&farmers, &miners, &workers, &scientists};
    // Counted wide, so that no population or pool size overflows the sum.
    long long idle = static_cast<long long>(population);
    for (const unsigned int* pool : pools) {
        idle -= static_cast<long long>(*pool);
    }
    idleColonists = static_cast<int>(std::clamp<long long>(idle, INT32_MIN, INT32_MAX));
    const unsigned int caps[POOL_COUNT] = {farmersMax, minersMax, 999, 999};
    // Surplus colonists leave the largest pool; scientists first on a tie.
    while (idle < 0) {
        int largest = -1;
        for (int pool = static_cast<int>(POOL_COUNT) - 1; pool >= 0; --pool) {
            if (*pools[pool] > 0 && (largest < 0 || *pools[pool] > *pools[largest])) {
                largest = pool;
            }
        }
        if (largest < 0) {
            break;
        }
        --*pools[largest];
        ++idle;
    }
    // Idle colonists join the smallest unlocked pool while one has room,
    // otherwise the smallest of all.
    while (idle > 0) {
        bool room = false;
        for (unsigned int pool = 0; pool < POOL_COUNT; ++pool) {
            if (!colonistLocks[pool] && *pools[pool] < caps[pool]) {
                room = true;
            }
        }
        int smallest = -1;
        for (unsigned int pool = 0; pool < POOL_COUNT; ++pool) {
            if (room && colonistLocks[pool]) {
                continue;
            }
            if (smallest < 0 || *pools[pool] < *pools[smallest]) {
                smallest = static_cast<int>(pool);
            }
        }
        ++*pools[smallest];
        --idle;
    }
    refreshHarvestingTerritories();
}

void City::allocateAllColonists() {
    farmers = 0;
    miners = 0;
    workers = 0;
    scientists = 0;
    unsigned int idle = population;
    idleColonists = static_cast<int>(std::min(idle, static_cast<unsigned int>(INT32_MAX)));
    refreshHarvestingTerritories();
    for (unsigned int i = 1; i <= 4 && player != nullptr && player->getFoodPenalty() != 0.0; ++i) {
        farmers = std::min(farmersMax, static_cast<unsigned int>(std::ceil(idle * 0.25 * i)));
        refreshHarvestingTerritories();
    }
    idle -= std::min(idle, farmers);
    if (idle > 0) {
        scientists = std::min(idle, static_cast<unsigned int>(std::ceil(idle * 0.33)));
        idle -= scientists;
    }
    idleColonists = static_cast<int>(std::min(idle, static_cast<unsigned int>(INT32_MAX)));
    for (unsigned int n = 4; n >= 1; --n) {
        workers = std::min(idle, static_cast<unsigned int>(std::ceil(idle * n * 0.25)));
        miners = idle - workers;
        refreshHarvestingTerritories();
        if (player == nullptr || player->getMineralsPenalty() == 0.0) {
            break;
        }
    }
}

void City::refreshHarvestableTerritories() {
    territoryModifiers.clear();
    harvestableTerritories.clear();
    foodHarvestingTerritories.clear();
    mineralHarvestingTerritories.clear();
    farmersMax = 0;
    minersMax = 0;
    for (Territory* each : controlledTerritories) {
        if (!each->canBeHarvestedByCity(*this)) {
            continue;
        }
        territoryModifiers.addModifiers(each->getModifiers());
        harvestableTerritories.insert(each);
        const double food = each->getFood(player);
        if (food > 0.0) {
            foodHarvestingTerritories.emplace(each, Harvest(food));
            ++farmersMax;
        }
        const double minerals = each->getMinerals(player);
        if (minerals > 0.0) {
            mineralHarvestingTerritories.emplace(each, Harvest(minerals));
            ++minersMax;
        }
    }
}

void City::refreshHarvestingTerritories(HarvestMap& harvests, unsigned int count) const {
    for (auto& [each, harvest] : harvests) {
        harvest.removeAllColonists();
    }
    const orvek::core::Vector origin =
        territory == nullptr ? orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f) : territory->getCoordinates();
    for (unsigned int placed = 0; placed < count; ++placed) {
        Harvest* best = nullptr;
        double bestScore = -1.0;
        for (auto& [each, harvest] : harvests) {
            if (harvest.nextYield <= 0.0) {
                continue;
            }
            const float dx = each->getCoordinates().getX() - origin.getX();
            const float dy = each->getCoordinates().getY() - origin.getY();
            const float squared = dx * dx + dy * dy;
            const double score = harvest.nextYield - 1e-6 * static_cast<double>(squared) -
                                 1e-9 * static_cast<double>(each->getID());
            if (score > bestScore) {
                bestScore = score;
                best = &harvest;
            }
        }
        if (best == nullptr) {
            break;
        }
        best->addColonist();
    }
}

void City::refreshHarvestingTerritories() {
    refreshHarvestingTerritories(foodHarvestingTerritories, farmers);
    refreshHarvestingTerritories(mineralHarvestingTerritories, miners);
    if (player != nullptr) {
        player->refreshResourceOutput();
    }
}

bool City::hasHarvestableTerritory(const Territory& value) const {
    return harvestableTerritories.count(const_cast<Territory*>(&value)) != 0;
}

void City::buildFoodScources(std::vector<ResourceSource>& sources) {
    for (Territory* each : harvestableTerritories) {
        ResourceSource source;
        source.city = this;
        source.baseYield = each->getFood(player);
        source.yield = source.baseYield * foodPerTurnCoefficient;
        applyMorale(source.yield);
        source.capacity = 1;
        source.priority = source.yield;
        sources.push_back(source);
    }
}

void City::buildMineralScources(std::vector<ResourceSource>& sources) {
    for (Territory* each : harvestableTerritories) {
        ResourceSource source;
        source.city = this;
        source.baseYield = each->getMinerals(player);
        source.yield = source.baseYield * mineralsPerTurnCoefficient;
        applyMorale(source.yield);
        source.capacity = 1;
        source.priority = source.yield;
        sources.push_back(source);
    }
}

void City::buildProductionScources(std::vector<ResourceSource>& sources) {
    ResourceSource source;
    source.city = this;
    source.baseYield = PRODUCTION_PER_WORKER;
    source.yield = productionPerTurnCoefficient * PRODUCTION_PER_WORKER;
    applyMorale(source.yield);
    source.capacity = -1;
    source.priority = source.yield;
    sources.push_back(source);
    // The first workers of a city weigh far more than the unlimited rest:
    // each further one 100 / i times the one before, computed step by step so
    // that the weights stay finite for every population.
    const double share = std::max(static_cast<double>(population) * 0.25, 1.0);
    const unsigned int extra = static_cast<unsigned int>(std::round(share));
    for (unsigned int i = 1; i <= extra; ++i) {
        source.capacity = 1;
        source.priority = std::min(source.priority * 100.0 / static_cast<double>(i),
                                   std::numeric_limits<double>::max());
        sources.push_back(source);
    }
}

void City::buildResearchScources(std::vector<ResourceSource>& sources) {
    ResourceSource source;
    source.city = this;
    source.baseYield = RESEARCH_PER_SCIENTIST;
    source.yield = researchPerTurnCoefficient * RESEARCH_PER_SCIENTIST;
    applyMorale(source.yield);
    source.capacity = -1;
    source.priority = source.yield;
    sources.push_back(source);
}

void City::acquireNeighbors() {
    if (territory == nullptr) {
        return;
    }
    for (Territory* each : territory->getNeighbors()) {
        if (!each->isBoundary() && each->getControllingCity() == nullptr) {
            each->setControllingCity(this);
            ++territoriesAcquired;
        }
    }
}

void City::setTerritoryToAcquire(Territory* value) {
    if (value != nullptr && value->canBeAcquiredByCity(*this)) {
        territoryToAcquire = value;
        return;
    }
    territoryToAcquire = nullptr;
    if (territory == nullptr) {
        return;
    }
    double bestScore = 0.0;
    for (Territory* each : territory->getNeighborsInTheArea()) {
        if (!each->canBeAcquiredByCity(*this)) {
            continue;
        }
        const double r = orvek::core::rng->_get(0.0, 0.01);
        const double d = static_cast<double>(world.getTileDistance(*territory, *each));
        const double score = (each->getScore() + r) / (d * d * d * d);
        if (territoryToAcquire == nullptr || score > bestScore) {
            territoryToAcquire = each;
            bestScore = score;
        }
    }
}

void City::acquireTerritory() {
    if (territoryToAcquire == nullptr) {
        setTerritoryToAcquire(nullptr);
        if (territoryToAcquire == nullptr) {
            return;
        }
    }
    if (territoriesAcquired >= population) {
        return;
    }
    ++territoriesAcquired;
    territoryToAcquire->setControllingCity(this);
    setTerritoryToAcquire(nullptr);
    if (player != nullptr) {
        player->setSightedTerritories();
    }
}

std::string City::getTerritoryAcquireTurnsLeft() const {
    const double growthPerTurn = getGrowthPerTurn();
    if (growthPerTurn <= 0.0 || player == nullptr) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    const double missing = territoriesAcquired > population ? territoriesAcquired - population : 0u;
    const double turns =
        std::ceil(player->getGrowthThreshold() / growthPerTurn) * missing + static_cast<double>(getGrowthTurnsLeft());
    return orvek::core::toString(turns);
}

void City::releaseTerritories() {
    const TerritorySet controlled = controlledTerritories;
    for (Territory* each : controlled) {
        each->setControllingCity(nullptr);
    }
}

void City::buildSightedAndExploredTerritories(std::set<Territory*>& sighted, std::set<Territory*>& explored) const {
    for (const Territory* each : controlledTerritories) {
        for (Territory* neighbor : each->getNeighbors()) {
            sighted.insert(neighbor);
            explored.insert(neighbor);
        }
    }
}

// Yields per turn.

namespace {

// What a modifier operation makes of 0.
template <typename Operation>
double fromZero(Operation operation) {
    double value = 0.0;
    operation(value);
    return value;
}

// The change a modifier operation makes to the running value.
template <typename Operation>
double sequential(double& value, Operation operation) {
    const double before = value;
    operation(value);
    return value - before;
}

const Modifiers& noModifiers() {
    static const Modifiers none;
    return none;
}

} // namespace

void City::refreshResourceOutput(unsigned int pass) {
    if (pass == 0) {
        refreshHabitat();
        refreshPollutionPerTurn();
        refreshMorale();
        refreshGrowthPerTurn(0);
        refreshFoodPerTurn();
        refreshMineralsPerTurn();
        refreshProductionPerTurn(0);
        refreshResearchPerTurn();
    } else if (pass == 1) {
        refreshGrowthPerTurn(1);
        refreshProductionPerTurn(1);
        refreshCreditsPerTurn();
    }
}

void City::refreshHabitat() {
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    habitatFromCity = 8.0;
    habitatFromBuildings = fromZero([this](double& v) { buildingModifiers.modifyHabitat(v); });
    habitatFromFaction = fromZero([&faction](double& v) { faction.modifyHabitat(v); });
    habitatFromAdvancements = fromZero([&advancements](double& v) { advancements.modifyHabitat(v); });
    habitatFromPopulation = -static_cast<double>(population);
    habitat = habitatFromCity + habitatFromBuildings + habitatFromFaction + habitatFromAdvancements +
              habitatFromPopulation;
}

void City::refreshPollutionPerTurn() {
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    pollutionPerTurnFromFood = farmers * 0.4;
    pollutionPerTurnFromMinerals = miners * 0.6;
    pollutionPerTurnFromProduction = workers * 0.8;
    pollutionPerTurnFromResearch = scientists * 0.2;
    double value = pollutionPerTurnFromFood + pollutionPerTurnFromMinerals + pollutionPerTurnFromProduction +
                   pollutionPerTurnFromResearch;
    pollutionPerTurnFromFaction = sequential(value, [&faction](double& v) { faction.modifyPollution(v); });
    pollutionPerTurnFromAdvancements =
        sequential(value, [&advancements](double& v) { advancements.modifyPollution(v); });
    // Only the land around the city pollutes through its features.
    double fromTerritories = 0.0;
    for (const Territory* each : controlledTerritories) {
        if (each != territory) {
            each->getModifiers().modifyPollution(fromTerritories);
        }
    }
    pollutionPerTurnFromTerritories = fromTerritories;
    value += fromTerritories;
    pollutionPerTurnFromBuildings = sequential(value, [this](double& v) { buildingModifiers.modifyPollution(v); });
    pollutionPerTurn = std::max(value, 0.0);
}

void City::refreshMorale() {
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    double value = player == nullptr ? 0.0 : player->getMoraleFromTaxes();
    moraleFromFaction = fromZero([&faction](double& v) { faction.modifyMorale(v); });
    moraleFromAdvancements = fromZero([&advancements](double& v) { advancements.modifyMorale(v); });
    moraleFromTerritories = fromZero([this](double& v) { territoryModifiers.modifyMorale(v); });
    moraleFromBuildings = fromZero([this](double& v) { buildingModifiers.modifyMorale(v); });
    value += moraleFromFaction + moraleFromAdvancements + moraleFromTerritories;
    moraleFromPollution = -pollutionPerTurn;
    moraleFromHabitat = std::min(habitat, 0.0);
    value += moraleFromBuildings + moraleFromTakeover + moraleFromPollution + moraleFromHabitat;
    if (growthPolicy == CityGrowthPolicy::Raze) {
        moraleFromRazing = std::min(-20.0 - value, -20.0);
        value += moraleFromRazing;
    } else {
        moraleFromRazing = 0.0;
    }
    morale = value + (player == nullptr ? 0.0 : player->getMoraleFromDifficulty());
}

void City::applyMorale(double& value) const {
    value = std::max(0.0, value * (1.0 + 0.05 * std::max(getMorale(), -20.0)));
}

void City::refreshFoodPerTurn() {
    foodPerTurnFromFarmers = 0.0;
    for (const auto& [each, harvest] : foodHarvestingTerritories) {
        foodPerTurnFromFarmers += harvest.yield;
    }
    double output = foodPerTurnFromFarmers;
    applyMorale(output);
    foodPerTurnFromMorale = output - foodPerTurnFromFarmers;
    foodPerTurnFromBuildingsCoefficient =
        fromZero([this](double& v) { buildingModifiers.modifyFoodPerTurnCoefficient(v, nullptr); });
    foodPerTurnFromBuildingsConstant =
        fromZero([this](double& v) { buildingModifiers.modifyFoodPerTurnConstant(v, nullptr); });
    foodPerTurnCoefficient = 1.0 + foodPerTurnFromBuildingsCoefficient;
    foodPerTurnConstant = foodPerTurnFromBuildingsConstant;
    foodPerTurnFromBuildings = foodPerTurnFromBuildingsConstant + output * foodPerTurnFromBuildingsCoefficient;
    grossFoodPerTurn = foodPerTurnConstant + output * foodPerTurnCoefficient;
    foodPerTurnFromPopulation = growthPolicy == CityGrowthPolicy::Raze ? 0.0 : -static_cast<double>(population);
    foodPerTurn = grossFoodPerTurn + foodPerTurnFromPopulation;
}

void City::refreshMineralsPerTurn() {
    mineralsPerTurnFromMiners = 0.0;
    for (const auto& [each, harvest] : mineralHarvestingTerritories) {
        mineralsPerTurnFromMiners += harvest.yield;
    }
    double output = mineralsPerTurnFromMiners;
    applyMorale(output);
    mineralsPerTurnFromMorale = output - mineralsPerTurnFromMiners;
    mineralsPerTurnFromBuildingsCoefficient =
        fromZero([this](double& v) { buildingModifiers.modifyMineralsPerTurnCoefficient(v, nullptr); });
    mineralsPerTurnFromBuildingsConstant =
        fromZero([this](double& v) { buildingModifiers.modifyMineralsPerTurnConstant(v, nullptr); });
    mineralsPerTurnCoefficient = 1.0 + mineralsPerTurnFromBuildingsCoefficient;
    mineralsPerTurnConstant = mineralsPerTurnFromBuildingsConstant;
    mineralsPerTurnFromBuildings =
        mineralsPerTurnFromBuildingsConstant + output * mineralsPerTurnFromBuildingsCoefficient;
    grossMineralsPerTurn = mineralsPerTurnConstant + output * mineralsPerTurnCoefficient;
    mineralsPerTurn = grossMineralsPerTurn;
}

void City::refreshProductionPerTurn(unsigned int pass) {
    if (pass == 1) {
        const double penalty = player == nullptr ? 0.0 : player->getMineralsPenalty();
        if (penalty > 0.0) {
            productionPerTurnFromMineralShortage = -penalty * productionPerTurn;
            productionPerTurn += productionPerTurnFromMineralShortage;
        } else {
            productionPerTurnFromMineralShortage = 0.0;
        }
        return;
    }
    if (pass != 0) {
        return;
    }
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    productionPerTurnFromWorkers = workers * PRODUCTION_PER_WORKER;
    double output = productionPerTurnFromWorkers;
    applyMorale(output);
    productionPerTurnFromMorale = output - productionPerTurnFromWorkers;
    productionPerTurnCoefficient = 1.0;
    productionPerTurnConstant = 0.0;
    struct Source {
        const Modifiers& modifiers;
        double& coefficient;
        double& constant;
        double& part;
    };
    const Source sources[] = {
        {faction, productionPerTurnFromFactionCoefficient, productionPerTurnFromFactionConstant,
         productionPerTurnFromFaction},
        {advancements, productionPerTurnFromAdvancementsCoefficient, productionPerTurnFromAdvancementsConstant,
         productionPerTurnFromAdvancements},
        {territoryModifiers, productionPerTurnFromTerritoriesCoefficient, productionPerTurnFromTerritoriesConstant,
         productionPerTurnFromTerritories},
        {buildingModifiers, productionPerTurnFromBuildingsCoefficient, productionPerTurnFromBuildingsConstant,
         productionPerTurnFromBuildings},
    };
    for (const Source& source : sources) {
        source.coefficient = fromZero([&source](double& v) { source.modifiers.modifyProductionPerTurnCoefficient(v); });
        source.constant = fromZero([&source](double& v) { source.modifiers.modifyProductionPerTurnConstant(v); });
        productionPerTurnCoefficient += source.coefficient;
        productionPerTurnConstant += source.constant;
        source.part = source.constant + output * source.coefficient;
    }
    productionPerTurn = productionPerTurnConstant + output * productionPerTurnCoefficient;
    grossProductionPerTurn = productionPerTurn;
    // Every point of production uses up one mineral.
    mineralsPerTurn = grossMineralsPerTurn - productionPerTurn;
}

void City::refreshResearchPerTurn() {
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    researchPerTurnFromScientists = scientists * RESEARCH_PER_SCIENTIST;
    double output = researchPerTurnFromScientists;
    applyMorale(output);
    researchPerTurnFromMorale = output - researchPerTurnFromScientists;
    researchPerTurnCoefficient = 1.0;
    researchPerTurnConstant = 0.0;
    struct Source {
        const Modifiers& modifiers;
        double& coefficient;
        double& constant;
        double& part;
    };
    const Source sources[] = {
        {faction, researchPerTurnFromFactionCoefficient, researchPerTurnFromFactionConstant,
         researchPerTurnFromFaction},
        {advancements, researchPerTurnFromAdvancementsCoefficient, researchPerTurnFromAdvancementsConstant,
         researchPerTurnFromAdvancements},
        {territoryModifiers, researchPerTurnFromTerritoriesCoefficient, researchPerTurnFromTerritoriesConstant,
         researchPerTurnFromTerritories},
        {buildingModifiers, researchPerTurnFromBuildingsCoefficient, researchPerTurnFromBuildingsConstant,
         researchPerTurnFromBuildings},
    };
    for (const Source& source : sources) {
        source.coefficient = fromZero([&source](double& v) { source.modifiers.modifyResearchPerTurnCoefficient(v); });
        source.constant = fromZero([&source](double& v) { source.modifiers.modifyResearchPerTurnConstant(v); });
        researchPerTurnCoefficient += source.coefficient;
        researchPerTurnConstant += source.constant;
        source.part = source.constant + output * source.coefficient;
    }
    researchPerTurn = researchPerTurnConstant + output * researchPerTurnCoefficient;
}

void City::refreshCreditsPerTurn() {
    const Modifiers& faction = player == nullptr ? noModifiers() : player->getFactionModifiers();
    const Modifiers& advancements = player == nullptr ? noModifiers() : player->getAdvancementModifiers();
    const double taxRate = player == nullptr ? 0.0 : static_cast<double>(player->getTaxRate());
    creditsPerTurnFromTaxes = (2.0 * population) * 0.1 * taxRate;
    double value = creditsPerTurnFromTaxes;
    creditsPerTurnFromMorale = sequential(value, [this](double& v) { applyMorale(v); });
    creditsPerTurnFromFaction = sequential(value, [&faction](double& v) { faction.modifyCreditsPerTurn(v); });
    creditsPerTurnFromAdvancements =
        sequential(value, [&advancements](double& v) { advancements.modifyCreditsPerTurn(v); });
    creditsPerTurnFromTerritories =
        sequential(value, [this](double& v) { territoryModifiers.modifyCreditsPerTurn(v); });
    creditsPerTurnFromBuildings = sequential(value, [this](double& v) { buildingModifiers.modifyCreditsPerTurn(v); });
    creditsPerTurnFromProduction = 0.0;
    if (!productionQueue.empty()) {
        const Producable& head = productionQueue.at(0).getProducable();
        if (head.getTranslatedName(player) == "CreditsInf") {
            creditsPerTurnFromProduction = getProductionPerTurn() * CREDITS_PER_PRODUCTION;
            head.getModifiers().modifyCreditsPerTurn(creditsPerTurnFromProduction);
            value += creditsPerTurnFromProduction;
        }
    }
    double upkeep = 0.0;
    for (const BuildingType* building : buildings) {
        upkeep += building->getUpkeep(player);
    }
    upkeep = -upkeep;
    buildingModifiers.modifyBuildingUpkeep(upkeep);
    if (player != nullptr) {
        player->getModifiers().modifyBuildingUpkeep(upkeep);
    }
    creditsPerTurnFromBuildingUpkeep = upkeep;
    value += upkeep;
    creditsPerTurn = value;
}

double City::getProductionPerTurn() const {
    if (!isNativeOwner(player)) {
        return productionPerTurn;
    }
    unsigned int defenders = 0;
    for (const Unit* unit : world.getUnitManager().getMilitaryUnits(*player)) {
        if (territory != nullptr && unit->getHome() == territory) {
            ++defenders;
        }
    }
    if (defenders >= 2 * getRecommendedDefenderCount()) {
        return 0.0;
    }
    return world.getParameters().getAlienAggressionModifier();
}

double City::getMorale() const {
    return isNativeOwner(player) ? 0.0 : morale;
}

double City::getPollutionPerTurn() const {
    return isNativeOwner(player) ? 0.0 : pollutionPerTurn;
}

double City::getResearchPerTurn() const {
    return isNativeOwner(player) ? 0.0 : researchPerTurn;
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
