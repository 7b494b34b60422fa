#include "game/World/City.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/ArmorType.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Combat.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Pollution.h"
#include "game/World/ProductionItem.h"
#include "game/World/Requirements.h"
#include "game/World/Reward.h"
#include "game/World/Rewards.h"
#include "game/World/Sorter.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "game/World/Faction.h"
#include "game/World/Modifiers.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/RecordWriter.h"
#include "game/World/Rounding.h"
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
#include "game/World/AI/AI.h"
#include "game/World/AI/BuildAgent.h"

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
      world(world) {
    world.changeCityTiles();
}

City::City(World& world, const std::string& feature, Territory& territory, Player& player) : City(world) {
    this->feature = feature;
    this->territory = &territory;
    this->player = &player;
    playerTakenFrom = &player;
    resetName();
}

City::~City() {
    world.changeCityTiles();
    if (player != nullptr && player->getHeadquarters() == this) {
        player->setHeadquarters(nullptr, false);
    }
    // The operations its buildings granted outlive the city: none may keep
    // pointing at it.
    for (Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getCity() == this) {
            operation->setCity(nullptr);
            operation->setBuildingType(nullptr);
        }
    }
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
    result = candidates[orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(candidates.size() - 1))];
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
    world.changeCityTiles();
}

void City::removeControlledTerritory(Territory* value) {
    controlledTerritories.erase(value);
    world.changeCityTiles();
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
        // The first colonist works, in the headquarters as anywhere: a
        // scientist would leave a faction's first city producing nothing.
        workers = 1;
        if (player->getHeadquarters() == nullptr) {
            player->setHeadquarters(this, true);
            world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        }
        refreshHarvestableTerritories();
        allocateIdleColonists();
    }
    // What a city builds is the server's choice; a mirror learns it from the
    // city's record (its own pick would differ and stay).
    if (player != nullptr && world.isServer()) {
        player->getAI().getBuildAgent().process(*this);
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
    harvestableTerritories.clear();
    for (Territory* each : controlledTerritories) {
        if (each->canBeHarvestedByCity(*this)) {
            harvestableTerritories.insert(each);
        }
    }
    refreshHarvests();
}

void City::refreshHarvests() {
    territoryModifiers.clear();
    foodHarvestingTerritories.clear();
    mineralHarvestingTerritories.clear();
    farmersMax = 0;
    minersMax = 0;
    for (Territory* each : harvestableTerritories) {
        territoryModifiers.addModifiers(each->getModifiers());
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

void City::refreshAfterLoad() {
    refreshHarvests();
    refreshHarvestingTerritories(foodHarvestingTerritories, farmers);
    refreshHarvestingTerritories(mineralHarvestingTerritories, miners);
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
        const double r = orvek::core::getThreadRand()._get(0.0, 0.01);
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

void City::buildSightedAndExploredTerritories(SetByID<Territory>& sighted, SetByID<Territory>& explored) const {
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

const Modifiers& factionModifiersOf(const Player* owner) {
    return owner == nullptr ? noModifiers() : owner->getFactionModifiers();
}

const Modifiers& advancementModifiersOf(const Player* owner) {
    return owner == nullptr ? noModifiers() : owner->getAdvancementModifiers();
}

using ModifierOperation = void (Modifiers::*)(double&) const;

// One list that shapes a yield and the member that keeps what it gave.
struct YieldStep {
    const Modifiers& modifiers;
    double& part;
};

// Passes the running value through each list in turn; each part is the
// change its list made.
void passThrough(double& value, ModifierOperation operation, std::initializer_list<YieldStep> steps) {
    for (const YieldStep& step : steps) {
        step.part = sequential(value, [&step, operation](double& v) { (step.modifiers.*operation)(v); });
    }
}

// One list of a coefficient-and-constant yield and the members that keep its
// coefficient, its constant and its part.
struct YieldSource {
    const Modifiers& modifiers;
    double& coefficient;
    double& constant;
    double& part;
};

// A coefficient-and-constant yield of the colonists' base output: the base
// after morale (the change kept in fromMorale), then each list's coefficient
// and constant, both from 0, stored and summed into the totals (from 1 and
// 0); a list's part is its constant plus the output after morale times its
// coefficient. The yield is the total constant plus that output times the
// total coefficient.
double coefficientYield(const City& city, double base, double& fromMorale, std::initializer_list<YieldSource> sources,
                        ModifierOperation coefficientOf, ModifierOperation constantOf, double& coefficient,
                        double& constant) {
    double output = base;
    city.applyMorale(output);
    fromMorale = output - base;
    coefficient = 1.0;
    constant = 0.0;
    for (const YieldSource& source : sources) {
        source.coefficient = fromZero([&source, coefficientOf](double& v) { (source.modifiers.*coefficientOf)(v); });
        source.constant = fromZero([&source, constantOf](double& v) { (source.modifiers.*constantOf)(v); });
        coefficient += source.coefficient;
        constant += source.constant;
        source.part = source.constant + output * source.coefficient;
    }
    return constant + output * coefficient;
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
    const Modifiers& faction = factionModifiersOf(player);
    const Modifiers& advancements = advancementModifiersOf(player);
    habitatFromCity = 8.0;
    habitatFromBuildings = fromZero([this](double& v) { buildingModifiers.modifyHabitat(v); });
    habitatFromFaction = fromZero([&faction](double& v) { faction.modifyHabitat(v); });
    habitatFromAdvancements = fromZero([&advancements](double& v) { advancements.modifyHabitat(v); });
    habitatFromPopulation = -static_cast<double>(population);
    habitat = habitatFromCity + habitatFromBuildings + habitatFromFaction + habitatFromAdvancements +
              habitatFromPopulation;
}

void City::refreshPollutionPerTurn() {
    pollutionPerTurnFromFood = farmers * 0.4;
    pollutionPerTurnFromMinerals = miners * 0.6;
    pollutionPerTurnFromProduction = workers * 0.8;
    pollutionPerTurnFromResearch = scientists * 0.2;
    double value = pollutionPerTurnFromFood + pollutionPerTurnFromMinerals + pollutionPerTurnFromProduction +
                   pollutionPerTurnFromResearch;
    passThrough(value, &Modifiers::modifyPollution,
                {{factionModifiersOf(player), pollutionPerTurnFromFaction},
                 {advancementModifiersOf(player), pollutionPerTurnFromAdvancements}});
    // Only the land around the city pollutes through its features.
    double fromTerritories = 0.0;
    for (const Territory* each : controlledTerritories) {
        if (each != territory) {
            each->getModifiers().modifyPollution(fromTerritories);
        }
    }
    pollutionPerTurnFromTerritories = fromTerritories;
    value += fromTerritories;
    passThrough(value, &Modifiers::modifyPollution, {{buildingModifiers, pollutionPerTurnFromBuildings}});
    pollutionPerTurn = std::max(value, 0.0);
}

void City::refreshMorale() {
    const Modifiers& faction = factionModifiersOf(player);
    const Modifiers& advancements = advancementModifiersOf(player);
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
    productionPerTurnFromWorkers = workers * PRODUCTION_PER_WORKER;
    productionPerTurn = coefficientYield(
        *this, productionPerTurnFromWorkers, productionPerTurnFromMorale,
        {{factionModifiersOf(player), productionPerTurnFromFactionCoefficient, productionPerTurnFromFactionConstant,
          productionPerTurnFromFaction},
         {advancementModifiersOf(player), productionPerTurnFromAdvancementsCoefficient,
          productionPerTurnFromAdvancementsConstant, productionPerTurnFromAdvancements},
         {territoryModifiers, productionPerTurnFromTerritoriesCoefficient, productionPerTurnFromTerritoriesConstant,
          productionPerTurnFromTerritories},
         {buildingModifiers, productionPerTurnFromBuildingsCoefficient, productionPerTurnFromBuildingsConstant,
          productionPerTurnFromBuildings}},
        &Modifiers::modifyProductionPerTurnCoefficient, &Modifiers::modifyProductionPerTurnConstant,
        productionPerTurnCoefficient, productionPerTurnConstant);
    grossProductionPerTurn = productionPerTurn;
    // Every point of production uses up one mineral.
    mineralsPerTurn = grossMineralsPerTurn - productionPerTurn;
}

void City::refreshResearchPerTurn() {
    researchPerTurnFromScientists = scientists * RESEARCH_PER_SCIENTIST;
    researchPerTurn = coefficientYield(
        *this, researchPerTurnFromScientists, researchPerTurnFromMorale,
        {{factionModifiersOf(player), researchPerTurnFromFactionCoefficient, researchPerTurnFromFactionConstant,
          researchPerTurnFromFaction},
         {advancementModifiersOf(player), researchPerTurnFromAdvancementsCoefficient,
          researchPerTurnFromAdvancementsConstant, researchPerTurnFromAdvancements},
         {territoryModifiers, researchPerTurnFromTerritoriesCoefficient, researchPerTurnFromTerritoriesConstant,
          researchPerTurnFromTerritories},
         {buildingModifiers, researchPerTurnFromBuildingsCoefficient, researchPerTurnFromBuildingsConstant,
          researchPerTurnFromBuildings}},
        &Modifiers::modifyResearchPerTurnCoefficient, &Modifiers::modifyResearchPerTurnConstant,
        researchPerTurnCoefficient, researchPerTurnConstant);
}

void City::refreshCreditsPerTurn() {
    const double taxRate = player == nullptr ? 0.0 : static_cast<double>(player->getTaxRate());
    creditsPerTurnFromTaxes = (2.0 * population) * 0.1 * taxRate;
    double value = creditsPerTurnFromTaxes;
    creditsPerTurnFromMorale = sequential(value, [this](double& v) { applyMorale(v); });
    passThrough(value, &Modifiers::modifyCreditsPerTurn,
                {{factionModifiersOf(player), creditsPerTurnFromFaction},
                 {advancementModifiersOf(player), creditsPerTurnFromAdvancements},
                 {territoryModifiers, creditsPerTurnFromTerritories},
                 {buildingModifiers, creditsPerTurnFromBuildings}});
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

double City::getFrontierPenalty() const {
    if (player == nullptr || player->getHeadquarters() == nullptr || player->getHeadquarters()->territory == nullptr ||
        territory == nullptr) {
        return 0.0;
    }
    double distance = world.getTileDistance(*player->getHeadquarters()->territory, *territory);
    player->getModifiers().modifyFrontierPenalty(distance);
    return 1.0 - std::pow(0.5, distance / 16.0);
}

namespace {

// The value first; equal values by name.
template <typename Value>
bool lessByValue(const City* first, const City* second, Value value) {
    const double a = value(*first);
    const double b = value(*second);
    if (a != b) {
        return a < b;
    }
    return *first < *second;
}

} // namespace

bool City::LessByName::operator()(const City* first, const City* second) const {
    return first->name < second->name;
}

bool City::LessByPopulation::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return static_cast<double>(city.population); });
}

bool City::LessByCredits::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.creditsPerTurn; });
}

bool City::LessByFood::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.grossFoodPerTurn; });
}

bool City::LessByGrowth::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.getGrowthPerTurn(); });
}

bool City::LessByHabitat::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.habitat; });
}

bool City::LessByMinerals::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.grossMineralsPerTurn; });
}

bool City::LessByMorale::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.getMorale(); });
}

bool City::LessByPollution::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.getPollutionPerTurn(); });
}

bool City::LessByProduction::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.getProductionPerTurn(); });
}

bool City::LessByResearch::operator()(const City* first, const City* second) const {
    return lessByValue(first, second, [](const City& city) { return city.getResearchPerTurn(); });
}

// The record.

namespace {


// A count that fits the record's byte; larger counts are written as 255.
unsigned char byteOf(unsigned int value) {
    return static_cast<unsigned char>(std::min(value, City::BYTE_MAX));
}

void writeCount(orvek::core::Packet& packet, std::size_t count, const char* what) {
    if (count > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW(std::string(what) + " contains too many elements.");
    }
    packet << static_cast<unsigned short>(count);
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
        packet << static_cast<unsigned char>(RecordWriter::idOf(player, RecordWriter::NONE_8))
               << static_cast<unsigned char>(RecordWriter::idOf(playerTakenFrom, RecordWriter::NONE_8))
               << static_cast<unsigned short>(RecordWriter::idOf(territory, RecordWriter::NONE_16))
               << static_cast<unsigned short>(RecordWriter::idOf(territoryToAcquire, RecordWriter::NONE_16));
        std::vector<unsigned int> ids;
        for (const Territory* each : harvestableTerritories) {
            ids.push_back(RecordWriter::idOf(each, RecordWriter::NONE_16));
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
    RecordReader in(packet, "City");
    Record record(world);
    record.values = Serializer::Pass::hasValues(pass);
    record.references = Serializer::Pass::hasReferences(pass);
    record.links = Serializer::Pass::hasLinks(pass);
    if (record.values) {
        record.feature = in.readText();
        record.name = in.readText();
        record.growthPolicy = in.read8();
        if (record.growthPolicy > CityGrowthPolicy::Raze) {
            ORVEK_THROW("City growth policy " + orvek::core::toString(record.growthPolicy) + " is out of range.");
        }
        record.population = in.read8();
        record.territoriesAcquired = in.read8();
        record.growth = in.readFinite("growth");
        record.farmers = in.read8();
        record.miners = in.read8();
        record.workers = in.read8();
        record.scientists = in.read8();
        const unsigned int progressCount = in.read16();
        for (unsigned int i = 0; i < progressCount; ++i) {
            const std::string key = in.readText();
            record.productionProgress[key] = in.readFinite("production progress");
        }
        record.productionLeftOver = in.readFinite("production left over");
        packet >> record.productionQueue;
        record.purchasedProductionThisTurn = in.readBool();
        record.soldThisTurn = in.readBool();
        record.pollution = in.readFinite("pollution");
        const unsigned int lockCount = in.read16();
        if (lockCount != 4) {
            ORVEK_THROW("City colonist locks count " + orvek::core::toString(lockCount) + " instead of 4.");
        }
        for (unsigned int i = 0; i < lockCount; ++i) {
            record.colonistLocks.push_back(in.readBool());
        }
        record.moraleFromTakeover = in.readFinite("morale from takeover");
        BuildingTypeManager& buildingTypes = world.getBuildingTypeManager();
        const unsigned int buildingCount = in.read16();
        for (unsigned int i = 0; i < buildingCount; ++i) {
            record.buildings.insert(&buildingTypes.get(in.readText()));
        }
        const unsigned int cooldownCount = in.read16();
        for (unsigned int i = 0; i < cooldownCount; ++i) {
            BuildingType* building = &buildingTypes.get(in.readText());
            const unsigned int turns = in.read32();
            if (record.buildings.count(building) == 0) {
                ORVEK_THROW("City cooldown of \"" + building->getName() + "\", which the city does not have.");
            }
            record.buildingCooldowns[building] = turns;
        }
    }
    if (record.references) {
        record.player = in.readID(1, context, RecordContext::PLAYER, "owner", true);
        record.playerTakenFrom = in.readID(1, context, RecordContext::PLAYER, "previous owner", true);
        record.territory = in.readID(2, context, RecordContext::TERRITORY, "territory", true);
        record.territoryToAcquire = in.readID(2, context, RecordContext::TERRITORY, "territory to acquire", true);
        const unsigned int count = in.read16();
        for (unsigned int i = 0; i < count; ++i) {
            record.harvestableTerritories.push_back(
                in.readID(2, context, RecordContext::TERRITORY, "harvestable territory", false));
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
        world.changeCityTiles();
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
        // What the stream does not carry is computed anew: the harvests and
        // the yields through the owner. A client keeps the harvestable
        // territories as the server sent them (it may not see the units that
        // keep a tile from being harvested); a saved game loads as it was
        // saved, and a server rebuilds the rest once everything is read.
        if (!world.isServer()) {
            refreshHarvests();
            refreshHarvestingTerritories();
        } else if (!world.isLoading()) {
            refreshHarvestableTerritories();
            refreshHarvestingTerritories();
        }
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

// Growth, production and purchase, the city's turn, damage and razing.

namespace {

// The turns as the city screen shows them: at least 1, at most 99.
std::string cappedTurns(double turns) {
    const double capped = std::clamp(std::ceil(turns), 1.0, 99.0);
    return orvek::core::toString(static_cast<int>(capped));
}

// The owner's cities in ID order.
std::vector<City*> citiesOf(const World& world, const Player* owner) {
    std::vector<City*> result;
    for (City* each : world.getCityManager().getItems()) {
        if (each != nullptr && owner != nullptr && each->getPlayer() == owner) {
            result.push_back(each);
        }
    }
    return result;
}

// The data packet of an event: each value in its byte width.
orvek::core::Packet eventData(std::initializer_list<std::pair<unsigned int, unsigned int>> values) {
    orvek::core::Packet data;
    for (const auto& [value, width] : values) {
        data.encode(value, width);
    }
    return data;
}

} // namespace

void City::raiseEvent(unsigned int type, const Player& receiver, const std::vector<std::string>& texts,
                      const orvek::core::Packet* data) const {
    world.getEventManager().raise(type, static_cast<int>(receiver.getID()), texts, data);
}

// Growth.

double City::getGrowthWeight() const {
    return std::pow(2.0, (getMorale() + getHabitat()) / 8.0);
}

double City::getGrowthPerTurn() const {
    return player != nullptr && player->isNative() ? 0.0 : growthPerTurn;
}

void City::refreshGrowthPerTurn(unsigned int pass) {
    if (pass == 0) {
        growthPerTurnFromNaturalGrowth = static_cast<double>(population);
        growthPerTurn = static_cast<double>(population);
        if (growthPolicy == CityGrowthPolicy::Raze || player == nullptr) {
            return;
        }
        player->getGrowthPool().addGrowth(static_cast<double>(population), getGrowthWeight());
        return;
    }
    if (pass != 1) {
        return;
    }
    const bool razing = growthPolicy == CityGrowthPolicy::Raze;
    double g = growthPerTurn;
    growthPerTurnFromMigration =
        razing || player == nullptr ? 0.0
                                    : player->getGrowthPool().getGrowth(getGrowthWeight()) - growthPerTurnFromNaturalGrowth;
    g += growthPerTurnFromMigration;
    passThrough(g, &Modifiers::modifyGrowth,
                {{factionModifiersOf(player), growthPerTurnFromFaction},
                 {advancementModifiersOf(player), growthPerTurnFromAdvancements},
                 {territoryModifiers, growthPerTurnFromTerritories},
                 {buildingModifiers, growthPerTurnFromBuildings}});
    growthPerTurnFromProduction = 0.0;
    if (!productionQueue.empty() &&
        productionQueue.at(0).getProducable().getTranslatedName(player) == InfiniteProducable::GROWTH) {
        const double before = g;
        g *= 1.0 + getProductionPerTurn() / 16.0;
        growthPerTurnFromProduction = g - before;
    }
    const double threshold = player != nullptr ? player->getGrowthThreshold() : 0.0;
    growthPerTurnFromStarvation = 0.0;
    if (player != nullptr && player->getFoodPenalty() > 0.0) {
        const double starving = -(player->getFoodPenalty() * static_cast<double>(population) / 6.0) * threshold;
        growthPerTurnFromStarvation = starving - g;
        g = starving;
    }
    growthPerTurnFromRazing = 0.0;
    if (razing && g > -threshold) {
        double r = -threshold - g;
        if (population == 0) {
            r = std::max(r, -growth);
        }
        g += r;
        growthPerTurnFromRazing = r;
    }
    growthPerTurn = g;
}

void City::grow() {
    if (player == nullptr) {
        return;
    }
    const unsigned int before = population;
    growth += growthPerTurn;
    // A threshold of 0 or less would never stop the births.
    while (player->getGrowthThreshold() > 0.0 && growth >= player->getGrowthThreshold()) {
        growth -= player->getGrowthThreshold();
        setPopulation(population + 1);
        const orvek::core::Packet data = eventData({{getID(), 2}, {territory != nullptr ? territory->getID() : 0u, 4}});
        raiseEvent(Event::CityGrown, *player, {name}, &data);
    }
    if (growth < 0.0) {
        if (population == 0) {
            growth = 0.0;
        }
        while (population > 0 && growth < 0.0) {
            setPopulation(population - 1);
            growth += player->getGrowthThreshold();
            if (population == 0) {
                growth = 0.0;
            }
        }
    }
    if (population != before) {
        territoryChanged = true;
    }
}

unsigned int City::getGrowthTurnsLeft() const {
    const double g = getGrowthPerTurn();
    if (g == 0.0) {
        return 0;
    }
    const double threshold = player != nullptr ? player->getGrowthThreshold() : 0.0;
    const double turns = g > 0.0 ? std::ceil(std::max(threshold - growth, 0.0) / g) : std::ceil(growth / -g);
    if (!(turns >= 1.0)) {
        return 1;
    }
    return turns >= 100.0 ? 99 : static_cast<unsigned int>(turns);
}

std::string City::getGrowthTurnsLeftCaption() const {
    const unsigned int turns = getGrowthTurnsLeft();
    if (turns == 0) {
        return "-";
    }
    return (getGrowthPerTurn() < 0.0 ? "<style color='Red'/>" : "") + orvek::core::toString(turns);
}

// Production and purchase.

void City::addProduction(const std::string& itemName) {
    productionQueue.push_back(ProductionItem(world, itemName));
}

void City::setProduction(const std::string& itemName) {
    ProductionItem item(world, itemName);
    if (!productionQueue.empty()) {
        productionQueue.erase(0);
    }
    productionQueue.insert(0, item);
}

void City::removeProduction(unsigned int index) {
    if (!productionQueue.erase(index)) {
        ORVEK_WARNING("Invalid item ID \"" + orvek::core::toString(index) + "\".");
    }
}

double City::getProduction() const {
    double result = productionLeftOver;
    if (!productionQueue.empty()) {
        const auto found = productionProgress.find(productionQueue.at(0).getProducable().getTranslatedName(player));
        if (found != productionProgress.end()) {
            result += found->second;
        }
    }
    return result;
}

void City::produce() {
    if (productionQueue.empty()) {
        return;
    }
    const double before = productionLeftOver;
    productionLeftOver += getProductionPerTurn();
    const double available = getProduction();
    const ProductionItem head = productionQueue.at(0);
    const Producable& producable = head.getProducable();
    if (dynamic_cast<const InfiniteProducable*>(&producable) != nullptr) {
        productionLeftOver = 0.0;
        return;
    }
    const std::string key = producable.getTranslatedName(player);
    const double cost = producable.getCost(&world.getParameters(), player);
    if (cost <= available) {
        const double stored = productionLeftOver;
        productionLeftOver = available - cost;
        bool made = false;
        try {
            made = spawnProduction(head);
        } catch (...) {
            // Production the data cannot make is refused with the city as it
            // was: neither paid for nor this turn's production gathered.
            productionLeftOver = before;
            throw;
        }
        if (made) {
            productionProgress.erase(key);
            removeProduction(0);
            player->getAI().getBuildAgent().process(*this);
            world.sendMessage(WorldMessage::CITY_CHANGED, this);
        } else {
            // Nothing was made, so nothing is paid: a colonizer waiting for a
            // colonist keeps the city's production.
            productionLeftOver = stored;
        }
        return;
    }
    if (player != nullptr && !player->isAIControlled()) {
        productionProgress[key] += productionLeftOver;
        productionLeftOver = 0.0;
    }
    // The production gathered toward the head of the queue, and the head the
    // computer players' build agents pick in their passes, are part of the
    // city's record: the clients follow them.
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

bool City::spawnProduction(const ProductionItem& item) {
    const Producable& producable = item.getProducable();
    if (player == nullptr) {
        return false;
    }
    const unsigned int territoryID = territory != nullptr ? territory->getID() : 0u;
    if (const auto* building = dynamic_cast<const BuildingType*>(&producable)) {
        BuildingType* shared = world.getBuildingTypeManager().contains(building->getName());
        if (shared == nullptr) {
            ORVEK_THROW("Invalid production.");
        }
        if (shared->getName() == BuildingType::HEADQUARTERS) {
            City* former = player->getHeadquarters();
            player->setHeadquarters(this, true);
            if (former != nullptr && former != this) {
                world.sendMessage(WorldMessage::CITY_CHANGED, former);
            }
        } else {
            addBuilding(*shared);
        }
        const orvek::core::Packet data = eventData({{getID(), 2}, {territoryID, 4}});
        raiseEvent(Event::BuildingProductionComplete, *player, {name, shared->getName()}, &data);
        return true;
    }
    if (const auto* type = dynamic_cast<const OperationType*>(&producable)) {
        auto* operation = new Operation(world, *type, *player);
        world.getOperationManager().add(operation);
        world.sendMessage(WorldMessage::OPERATION_CREATED, operation);
        const orvek::core::Packet data = eventData({{operation->getID(), 2}});
        raiseEvent(Event::OperationProductionComplete, *player, {name, type->getName()}, &data);
        return true;
    }
    const UnitDesign* design = item.getUnitDesign();
    if (design == nullptr || territory == nullptr || design->getUnitType() == nullptr) {
        ORVEK_THROW("Invalid production.");
    }
    // The names first: a unit type that the language table does not name
    // throws before anything of the city or the map has changed.
    const std::string designName = design->getDisplayName();
    const bool named = designName != design->UnitSpec::getDisplayName();
    if (design->getUnitType()->getCategory() == UnitType::COLONIZER) {
        if (population == 0) {
            return false;
        }
        setPopulation(population - 1);
        territoryChanged = true;
    }
    auto* unit = new Unit(world, *design, *territory, *player);
    if (named) {
        unit->setName(designName);
    }
    double rank = static_cast<double>(unit->getRank());
    buildingModifiers.modifyUnitRank(rank);
    unit->setRank(static_cast<unsigned int>(std::max(rank, 0.0)));
    unit->setState(Unit::APPEAR, true, false, false);
    Unit::addToWorld(*unit);
    const orvek::core::Packet data = eventData({{unit->getID(), 2}, {territoryID, 4}});
    raiseEvent(Event::UnitProductionComplete, *player, {name, unit->getEventName(), design->getUnitType()->getName()},
               &data);
    return true;
}

void City::addBuilding(BuildingType& building) {
    if (building.getCooldown() != 0) {
        buildingCooldowns.emplace(&building, building.getCooldown());
    }
    buildings.insert(&building);
    refreshBuildingModifiers();
    if (player == nullptr) {
        return;
    }
    unsigned int flavor = 0;
    unsigned int news = 0;
    if (building.getName() == BuildingType::BLACK_HOLE_GENERATOR) {
        flavor = Event::FlavorWeBuiltBlackHoleGenerator;
        news = Event::NewsBlackHoleGeneratorBuilt;
    } else if (building.getName() == BuildingType::NUCLEAR_LAUNCH_CENTER) {
        flavor = Event::FlavorWeBuiltNuclearLaunchCenter;
        news = Event::NewsNuclearLaunchCenterBuilt;
    } else {
        return;
    }
    player->addEvent(flavor);
    const orvek::core::Packet data = eventData({{player->getID(), 1}});
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (other != nullptr && other != player) {
            raiseEvent(news, *other, {}, &data);
        }
    }
}

void City::removeBuilding(BuildingType& building) {
    buildings.erase(&building);
    buildingCooldowns.erase(&building);
    refreshBuildingModifiers();
}

bool City::belongsToController() const {
    return !world.hasController() || player == &world.getController();
}

bool City::canSell(const BuildingType& building) const {
    if (soldThisTurn || moraleFromTakeover != 0.0) {
        return false;
    }
    return building.isSellable();
}

void City::sell(BuildingType& building) {
    if (!canSell(building) || buildings.erase(&building) == 0) {
        return;
    }
    buildingCooldowns.erase(&building);
    refreshBuildingModifiers();
    if (player != nullptr) {
        player->setCredits(player->getCredits() + getSellValue(building));
    }
    soldThisTurn = true;
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    if (player != nullptr) {
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
}

double City::getSellValue(const BuildingType& building) const {
    return building.getCost(&world.getParameters(), player) * SELL_MULTIPLIER * CREDITS_PER_PRODUCTION;
}

double City::getBuyoutCost() const {
    double sum = 10.0 * static_cast<double>(population);
    for (const BuildingType* building : buildings) {
        sum += building->getCost(&world.getParameters(), player);
    }
    return sum * BUYOUT_MULTIPLIER * CREDITS_PER_PRODUCTION;
}

double City::getPurchaseCost(const Producable& producable) const {
    double progress = productionLeftOver;
    const auto found = productionProgress.find(producable.getTranslatedName(player));
    if (found != productionProgress.end()) {
        progress += found->second;
    }
    double cost = std::max(producable.getCost(&world.getParameters(), player) - progress, 0.0) * CREDITS_PER_PRODUCTION;
    if (player != nullptr) {
        player->getModifiers().modifyPurchaseCost(cost);
    }
    return std::max(cost, 0.0);
}

bool City::canPurchase(const Producable& producable) const {
    if (purchasedProductionThisTurn || player == nullptr ||
        !(producable.getCost(&world.getParameters(), player) > 0.0)) {
        return false;
    }
    return player->getCredits() >= static_cast<double>(getPurchasePrice(producable));
}

unsigned int City::getPurchasePrice(const Producable& producable) const {
    // A cost that lands a rounding error above a whole number is that number.
    const double cost = getPurchaseCost(producable);
    const double rounded = std::ceil(cost - 1e-9);
    return rounded > 0.0 ? static_cast<unsigned int>(std::min(rounded, 4294967295.0)) : 0u;
}

void City::purchaseProduction(const std::string& itemName, int index, bool announce) {
    if (purchasedProductionThisTurn || player == nullptr) {
        return;
    }
    if (index >= 0 && static_cast<std::size_t>(index) >= productionQueue.size()) {
        ORVEK_WARNING("Invalid item ID \"" + orvek::core::toString(index) + "\".");
        return;
    }
    const ProductionItem item(world, itemName);
    const Producable& producable = item.getProducable();
    // The price the owner was shown, in whole credits.
    const double price = static_cast<double>(getPurchasePrice(producable));
    if (player->getCredits() < price) {
        return;
    }
    player->setCredits(player->getCredits() - price);
    const std::string key = producable.getTranslatedName(player);
    const double full = producable.getCost(&world.getParameters(), player);
    double stored = productionLeftOver - full;
    const auto found = productionProgress.find(key);
    if (found != productionProgress.end()) {
        stored += found->second;
    }
    productionLeftOver = std::max(stored, 0.0);
    productionProgress[key] = full;
    if (index >= 0) {
        const ProductionItem& queued = productionQueue.at(static_cast<std::size_t>(index));
        const std::string& queuedName = queued.getProducable().getName();
        if (queuedName != itemName) {
            ORVEK_WARNING("Item name \"" + itemName + "\" does not match item ID \"" + orvek::core::toString(index) +
                          "\"'s name \"" + queuedName + "\".");
        } else {
            productionQueue.erase(static_cast<std::size_t>(index));
        }
    }
    productionQueue.insert(0, item);
    purchasedProductionThisTurn = true;
    if (announce) {
        world.sendMessage(WorldMessage::CITY_CHANGED, this);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
}

void City::cooldown() {
    for (auto& [building, turns] : buildingCooldowns) {
        if (turns == 0) {
            building->cooldownComplete(*this);
            turns = building->getCooldown();
        } else if (!building->isCharged(*this)) {
            --turns;
            if (turns == 0) {
                building->cooldownComplete(*this);
                turns = building->getCooldown();
            }
        }
    }
    if (moraleFromTakeover < 0.0) {
        moraleFromTakeover = std::min(moraleFromTakeover + 2.0, 0.0);
    } else {
        playerTakenFrom = player;
    }
}

std::string City::getProductionTurnsRequired(double missing) const {
    if (missing <= 0.0) {
        return "1";
    }
    const double perTurn = getProductionPerTurn();
    if (perTurn <= 0.0) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    return cappedTurns(missing / perTurn);
}

std::string City::getProductionTurnsRequired(const Producable& producable, int index) const {
    const double cost = producable.getCost(&world.getParameters(), player);
    if (cost <= 0.0) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    double missing = cost - productionLeftOver;
    const std::string key = producable.getTranslatedName(player);
    const std::size_t limit = std::min(static_cast<std::size_t>(std::max(index, 0)), productionQueue.size());
    for (std::size_t i = 0; i < limit; ++i) {
        if (productionQueue.at(i).getProducable().getTranslatedName(player) == key) {
            return getProductionTurnsRequired(missing);
        }
    }
    const auto found = productionProgress.find(key);
    if (found != productionProgress.end()) {
        missing -= found->second;
    }
    return getProductionTurnsRequired(missing);
}

std::string City::getProductionTurnsLeft() const {
    if (productionQueue.empty()) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    return getProductionTurnsRequired(productionQueue.at(0).getProducable(), 0);
}

namespace {

// Whether one definition is allowed in the city: producable and its
// requirements met by the city.
template <typename T>
bool allowed(const T& type, const City& city) {
    return type.isProducable() && type.getRequirements().isSatisfied(city);
}

bool queued(const ProductionQueue& queue, const std::string& name) {
    return std::any_of(queue.begin(), queue.end(), [&name](const ProductionItem& item) { return item == name; });
}

template <typename T>
std::vector<T*> allowedOf(const std::vector<T*>& source, const City& city) {
    std::vector<T*> result;
    for (T* each : source) {
        if (allowed(*each, city)) {
            result.push_back(each);
        }
    }
    return result;
}

} // namespace

std::vector<BuildingType*> City::getProducableBuildings() const {
    std::vector<BuildingType*> result;
    for (BuildingType* each : world.getSorter().getBuildingTypes()) {
        if (allowed(*each, *this) && buildings.count(each) == 0 && !queued(productionQueue, each->getName())) {
            result.push_back(each);
        }
    }
    return result;
}

std::vector<InfiniteProducable*> City::getProducableInfiniteProducables() const {
    std::vector<InfiniteProducable*> result;
    for (InfiniteProducable* each : world.getSorter().getInfiniteProducables()) {
        if (allowed(*each, *this) && !queued(productionQueue, each->getName())) {
            result.push_back(each);
        }
    }
    return result;
}

std::vector<OperationType*> City::getProducableOperations() const {
    return allowedOf(world.getSorter().getOperationTypes(), *this);
}

std::vector<UnitDesign*> City::getProducableUnitDesigns() const {
    return allowedOf(world.getSorter().getUnitDesigns(), *this);
}

std::vector<UnitType*> City::getProducableUnitTypes() const {
    return allowedOf(world.getSorter().getUnitTypes(), *this);
}

std::vector<WeaponType*> City::getProducableWeapons() const {
    return allowedOf(world.getSorter().getWeaponTypes(), *this);
}

std::vector<ArmorType*> City::getProducableArmors() const {
    return allowedOf(world.getSorter().getArmorTypes(), *this);
}

// The turn, capture, damage and razing.

void City::process(unsigned int pass) {
    const bool native = player != nullptr && player->isNative();
    if (pass == 0) {
        purchasedProductionThisTurn = false;
        soldThisTurn = false;
        produce();
        if (!native) {
            grow();
        }
        return;
    }
    if (pass != 1 || native) {
        return;
    }
    if (population == 0 && growthPolicy == CityGrowthPolicy::Raze) {
        raze(nullptr, "GUI/RazeOrder", player);
        return;
    }
    acquireNeighbors();
    acquireTerritory();
    refreshHarvestableTerritories();
    allocateIdleColonists();
    cooldown();
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    if (territoryChanged) {
        territoryChanged = false;
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    }
}

void City::setPlayer(Player* value) {
    Player* previous = player;
    if (value == previous) {
        return;
    }
    player = value;
    world.changeCityTiles();
    // A city without an owner yet, or one in a mirror, only takes the new one;
    // a first owner is the one it was founded by.
    if (previous == nullptr && playerTakenFrom == nullptr) {
        playerTakenFrom = value;
    }
    if (!world.isServer() || previous == nullptr || value == nullptr) {
        return;
    }
    if (value == playerTakenFrom) {
        moraleFromTakeover = 0.0;
    } else {
        moraleFromTakeover = TAKEOVER_MORALE_PENALTY;
        previous->addEvent(Event::FlavorLostCityControl);
        value->addEvent(Event::FlavorEnemyCityCaptured);
        if (citiesOf(world, previous).empty()) {
            value->addEvent(Event::FlavorEliminatedFaction);
        }
    }
    if (previous->getHeadquarters() == this) {
        previous->relocateHeadquarters();
    }
    if (value->getHeadquarters() == nullptr) {
        value->setHeadquarters(this, true);
    }
    refreshHarvestableTerritories();
    allocateIdleColonists();
    productionQueue.clear();
    productionProgress.clear();
    productionLeftOver = 0.0;
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    if (territory != nullptr) {
        previous->addRevealedTerritory(*territory);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, previous);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, value);
    const auto controlled = controlledTerritories;
    for (Territory* each : controlled) {
        each->displaceUnitsWithoutPermissionToEnter();
    }
}

void City::raze(Unit* unit, const std::string& reason, const Player* razingPlayer) {
    Player* owner = player;
    if (owner != nullptr && owner->getHeadquarters() == this) {
        owner->relocateHeadquarters();
    }
    Territory* standing = territory;
    if (standing != nullptr) {
        standing->setCity(nullptr);
        standing->removeFeature(feature);
    }
    releaseTerritories();
    CityManager& cities = world.getCityManager();
    if (cities.contains(getID()) == this) {
        cities.remove(getID(), false);
    }
    world.sendMessage(WorldMessage::CITY_REMOVED, this);
    if (owner != nullptr) {
        if (standing != nullptr) {
            owner->addRevealedTerritory(*standing);
        }
        // The owner's other cities share their migration without this one.
        owner->refreshResourceOutput();
        world.sendMessage(WorldMessage::PLAYER_CHANGED, owner);
    }
    const unsigned int territoryID = standing != nullptr ? standing->getID() : 0u;
    const orvek::core::Packet data = eventData({{territoryID, 4}});
    if (feature != Feature::HIVE) {
        if (owner != nullptr) {
            if (unit != nullptr) {
                owner->addEvent(Event::FlavorCityRazedByAliens);
            }
            raiseEvent(unit != nullptr ? Event::CityRazedByUnit : Event::CityRazedByOther, *owner, {name, reason},
                       &data);
            if (razingPlayer == owner) {
                raiseEvent(unit != nullptr ? Event::UnitRazedCity : Event::OtherRazedCity, *owner, {name, reason},
                           &data);
            }
        }
    } else if (unit != nullptr && unit->getPlayer() != nullptr) {
        Player& hunter = *unit->getPlayer();
        hunter.addEvent(Event::FlavorHiveCleared);
        const Feature* hive = world.getFeatureManager().contains(Feature::HIVE);
        std::optional<Reward> reward;
        if (hive != nullptr) {
            try {
                reward = hive->getRewards().pick(hunter, 0);
            } catch (const std::exception& error) {
                // The hive is gone all the same; only the reward is lost.
                ORVEK_WARNING(std::string("Hive reward skipped: ") + error.what());
            }
        }
        if (reward) {
            if (reward->getType() == 0) {
                reward->setValue(reward->getValue() * static_cast<double>(tier + 1));
            }
            orvek::core::Packet rewardData;
            reward->serialize(rewardData);
            const Player* receiver = razingPlayer != nullptr ? razingPlayer : &hunter;
            raiseEvent(Event::RewardHiveDestroyed, *receiver, {}, &rewardData);
            unit->consumeReward(*reward);
        }
    }
    delete this;
}

void City::setSurvivingPopulation(unsigned int remaining) {
    setPopulation(remaining);
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    refreshHarvestableTerritories();
    allocateIdleColonists();
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

void City::sufferPowerDamage(Unit& unit) {
    const double factor = orvek::core::getThreadRand()._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX);
    double damage = unit.getPower() * factor;
    if (unit.getType() != nullptr) {
        unit.getType()->getModifiers().modifyPowerDamage(damage);
    }
    const double remaining = Rounding::halfAwayFromZero(static_cast<double>(population) - damage);
    if (remaining > 0.0) {
        Player* attacker = unit.getPlayer();
        const std::string unitName = unit.getEventName();
        unit.kill();
        setSurvivingPopulation(static_cast<unsigned int>(remaining));
        if (player != nullptr) {
            const orvek::core::Packet data = eventData({{territory != nullptr ? territory->getID() : 0u, 4}});
            raiseEvent(attacker == player ? Event::UnitAttackedCity : Event::CityAttackedByUnit, *player,
                       {name, unitName, orvek::core::toString(Rounding::halfAwayFromZero(damage)),
                        orvek::core::toString(static_cast<int>(remaining))},
                       &data);
        }
        return;
    }
    unit.sufferBasePowerDamage(static_cast<double>(population), "GUI/City", "<icon texture='Icons/City' width='16'/>",
                               nullptr, true);
    world.sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    raze(&unit, unit.getEventName(), unit.getPlayer());
}

void City::sufferHealthDamage(double fraction, const std::string& source, const Player* damagingPlayer, bool mayRaze) {
    const double loss = static_cast<double>(population) * fraction;
    double remaining = Rounding::halfAwayFromZero(static_cast<double>(population) - loss);
    if (remaining <= 0.0) {
        if (mayRaze) {
            raze(nullptr, source, damagingPlayer);
            return;
        }
        remaining = 0.0;
    }
    setSurvivingPopulation(static_cast<unsigned int>(remaining));
    if (player != nullptr) {
        const orvek::core::Packet data = eventData({{territory != nullptr ? territory->getID() : 0u, 4}});
        raiseEvent(damagingPlayer == player ? Event::OtherDamagedCity : Event::CityDamagedByOther, *player,
                   {name, source, orvek::core::toString(Rounding::halfAwayFromZero(loss)),
                    orvek::core::toString(static_cast<int>(remaining))},
                   &data);
    }
}

void City::sufferOperationPowerDamage(double power, const Operation& operation, bool mayRaze) {
    const double defence = getPopulationPower(&operation);
    // A city without defending power loses everything to any strike.
    const double fraction = defence > 0.0 ? power / defence : (power > 0.0 ? 1.0 : 0.0);
    sufferHealthDamage(fraction, OperationType::DIRECTORY + operation.getType().getName(), operation.getPlayer(),
                       mayRaze);
}

double City::getPollutionThreshold() const {
    const double intensity = std::clamp(world.getPollution().getIntensity(), 0.0, 1.0);
    return Rounding::halfAwayFromZero(POLLUTION_THRESHOLD * (2.0 - intensity));
}

// Pollution of the city's tiles.

void City::pollute() {
    if (player == nullptr || player->isNative()) {
        return;
    }
    const double perTurn = getPollutionPerTurn();
    // A value that is not finite would never drain below the threshold.
    if (std::isfinite(perTurn)) {
        pollution += perTurn;
    }
    // The threshold is at least 50, so every round takes a real share off.
    for (double threshold = getPollutionThreshold(); pollution > threshold; threshold = getPollutionThreshold()) {
        // A tile harvested for food and for minerals is drawn twice as often.
        std::vector<Territory*> candidates;
        for (const HarvestMap* harvests : {&foodHarvestingTerritories, &mineralHarvestingTerritories}) {
            for (const auto& [candidate, harvest] : *harvests) {
                if (candidate->canBePolluted()) {
                    candidates.push_back(candidate);
                }
            }
        }
        if (!candidates.empty()) {
            const unsigned int last = static_cast<unsigned int>(candidates.size() - 1);
            candidates[orvek::core::getThreadRand()._get(0u, last)]->pollute();
        }
        for (Player* native : world.getPlayerManager().getItems()) {
            if (native != nullptr && native->isNative()) {
                native->getDiplomacy().modifyAggressionAgainst(*player, 1.0);
            }
        }
        pollution -= threshold;
    }
}

std::string City::getPollutionTurnsLeft() const {
    const double perTurn = getPollutionPerTurn();
    const double threshold = getPollutionThreshold();
    // Pollution that shrinks passes the threshold on the next step or never.
    if (perTurn == 0.0 || !std::isfinite(perTurn) || (perTurn < 0.0 && !(pollution + perTurn > threshold))) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    double turns = perTurn < 0.0 ? 1.0 : std::ceil((threshold - pollution) / perTurn);
    turns = std::clamp(turns, 1.0, 99.0);
    return orvek::core::toString(static_cast<int>(turns));
}

} // namespace tarsune::world
