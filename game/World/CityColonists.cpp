#include "game/World/City.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Rand.h"
#include "game/World/CityHelpers.h"
#include "game/World/WorldMessage.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/BuildAgent.h"

namespace tarsune::world {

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

// The turns ahead over which the city's governor asks whether the faction's
// food and minerals last: about the turns between two colonists of a young
// city, the next time the governor places one.
constexpr double GOVERNOR_TURNS = 10.0;

// Whether a stock with that balance a turn lasts the governor's turns.
bool lasts(double stock, double perTurn) {
    return stock + perTurn * GOVERNOR_TURNS >= 0.0;
}

constexpr unsigned int poolIndex(ColonistPool pool) {
    return static_cast<unsigned int>(pool);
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
        bool headquarters = false;
        if (player->getHeadquarters() == nullptr) {
            player->setHeadquarters(this, true);
            world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            headquarters = true;
        }
        refreshHarvestableTerritories();
        allocateIdleColonists();
        // A further city's first colonist mines where the faction's minerals
        // would not last with it working: a worker whose draw no miner meets
        // takes production from every city of the faction, its own included.
        if (!headquarters && workers == 1 && minersMax > 0 && !colonistLocks[poolIndex(ColonistPool::Miners)] &&
            !lasts(player->getMinerals(), player->getMineralsPerTurn())) {
            workers = 0;
            miners = 1;
            refreshHarvestingTerritories();
        }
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
        // The colonists a lock held are gone (to a settler, to hunger): an
        // empty pool no longer keeps the city's new colonists out of it.
        if (*pools[largest] == 0 && colonistLocks[static_cast<std::size_t>(largest)]) {
            colonistLocks[static_cast<std::size_t>(largest)] = false;
            if (handPlacement.to == static_cast<unsigned int>(largest)) {
                handPlacement.count = 0;
            }
        }
    }
    // Idle colonists join the smallest unlocked pool while one has room,
    // otherwise the smallest of all. A player's city places its colonists
    // for the faction's needs first, into an unlocked pool with room: as
    // farmers while the faction's food would not last, then as miners while
    // its minerals would not, then as the city's first worker while the
    // minerals would last with it, so that the city produces.
    const bool governed = player != nullptr && !player->isNative();
    while (idle > 0) {
        bool room = false;
        for (unsigned int pool = 0; pool < POOL_COUNT; ++pool) {
            if (!colonistLocks[pool] && *pools[pool] < caps[pool]) {
                room = true;
            }
        }
        if (governed && room) {
            const int needed = getNeededPool(pools, caps);
            if (needed >= 0) {
                ++*pools[needed];
                --idle;
                continue;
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
        // A worker's draw is met by miners before more workers are added.
        const auto miners = poolIndex(ColonistPool::Miners);
        if (governed && room && smallest == static_cast<int>(poolIndex(ColonistPool::Workers)) &&
            !colonistLocks[miners] && *pools[miners] < caps[miners] && !workerLasts()) {
            smallest = static_cast<int>(miners);
        }
        ++*pools[smallest];
        --idle;
    }
    refreshHarvestingTerritories();
}

bool City::workerLasts() {
    refreshHarvestingTerritories();
    const double perWorker = productionPerTurnCoefficient * PRODUCTION_PER_WORKER;
    return lasts(player->getMinerals(), player->getMineralsPerTurn() - perWorker);
}

int City::getNeededPool(unsigned int* const pools[], const unsigned int caps[]) {
    const auto open = [&](ColonistPool pool) {
        const auto index = static_cast<unsigned int>(pool);
        return !colonistLocks[index] && *pools[index] < caps[index];
    };
    // The yields as the pools stand so far.
    refreshHarvestingTerritories();
    if (open(ColonistPool::Farmers) && !lasts(player->getFood(), player->getFoodPerTurn())) {
        return static_cast<int>(ColonistPool::Farmers);
    }
    const double minerals = player->getMinerals();
    if (open(ColonistPool::Miners) && !lasts(minerals, player->getMineralsPerTurn())) {
        return static_cast<int>(ColonistPool::Miners);
    }
    if (open(ColonistPool::Workers) && workers == 0 && workerLasts()) {
        return static_cast<int>(ColonistPool::Workers);
    }
    return -1;
}

void City::rebalanceColonists() {
    unsigned int* pools[POOL_COUNT] = {&farmers, &miners, &workers, &scientists};
    const unsigned int caps[POOL_COUNT] = {farmersMax, minersMax, 999, 999};
    // A locked pool holds the colonists the player placed by hand.
    const auto open = [&](ColonistPool pool) { return !colonistLocks[poolIndex(pool)]; };
    const auto foodLasts = [this] { return lasts(player->getFood(), player->getFoodPerTurn()); };
    const auto mineralsLast = [this] { return lasts(player->getMinerals(), player->getMineralsPerTurn()); };
    // Moves one colonist from the first donor that can spare one, keeping
    // what it must keep (undone otherwise); whether one moved.
    struct Donor {
        ColonistPool pool;
        // The colonists the pool keeps whatever the need.
        unsigned int keeps;
        // What must still hold once the colonist left it; none for nothing.
        std::function<bool()> still;
    };
    const auto move = [&](ColonistPool to, std::initializer_list<Donor> donors) {
        if (!open(to) || *pools[poolIndex(to)] >= caps[poolIndex(to)]) {
            return false;
        }
        for (const Donor& donor : donors) {
            unsigned int& from = *pools[poolIndex(donor.pool)];
            if (!open(donor.pool) || from <= donor.keeps) {
                continue;
            }
            --from;
            ++*pools[poolIndex(to)];
            refreshHarvestingTerritories();
            if (!donor.still || donor.still()) {
                return true;
            }
            ++from;
            --*pools[poolIndex(to)];
            refreshHarvestingTerritories();
        }
        return false;
    };
    // The pools' counts only are taken as they stand; what the faction makes
    // with them is refreshed first.
    refreshHarvestingTerritories();
    // Hunger costs colonists: the food comes first, from the scientists, the
    // workers beyond the city's first, the miners the minerals can spare,
    // and last the city's first worker.
    for (unsigned int step = 0; step < population && !foodLasts(); ++step) {
        if (!move(ColonistPool::Farmers,
                  {{ColonistPool::Scientists, 0, nullptr}, {ColonistPool::Workers, 1, nullptr},
                   {ColonistPool::Miners, 0, mineralsLast}, {ColonistPool::Workers, 0, nullptr}})) {
            break;
        }
    }
    // A shortage of minerals scales every city's production down, so a
    // worker whose draw no miner meets makes nothing in the end: the
    // shortage is answered from the scientists, the workers beyond the
    // city's first, the farmers the food can spare, and last the city's
    // first worker.
    for (unsigned int step = 0; step < population && !mineralsLast(); ++step) {
        if (!move(ColonistPool::Miners,
                  {{ColonistPool::Scientists, 0, nullptr}, {ColonistPool::Workers, 1, nullptr},
                   {ColonistPool::Farmers, 0, foodLasts}, {ColonistPool::Workers, 0, nullptr}})) {
            break;
        }
    }
    // The city's first worker, once the faction's food and minerals last
    // with it: a miner goes back to work as soon as the stock it filled
    // carries the worker's draw over the governor's turns, the same turns by
    // which it went to the mines, so that no minerals lie unused while the
    // city makes nothing.
    const auto bothLast = [&] { return foodLasts() && mineralsLast(); };
    if (workers == 0) {
        move(ColonistPool::Workers, {{ColonistPool::Scientists, 0, mineralsLast},
                                     {ColonistPool::Farmers, 0, bothLast},
                                     {ColonistPool::Miners, 0, mineralsLast}});
    }
    // A city still without a worker, since the stock would not carry one:
    // the colonists the food can spare fill the stock, so that the worker
    // comes back the sooner.
    if (workers == 0 && !workerLasts()) {
        move(ColonistPool::Miners, {{ColonistPool::Scientists, 0, nullptr}, {ColonistPool::Farmers, 0, foodLasts}});
    }
}

unsigned int City::getMineralShortageTurnWithoutMiner() {
    const auto minersPool = poolIndex(ColonistPool::Miners);
    if (player == nullptr || player->isNative() || miners == 0 || colonistLocks[minersPool]) {
        return 0;
    }
    // One miner at work for a moment, as the governor would weigh it.
    --miners;
    ++workers;
    refreshHarvestingTerritories();
    const double stock = player->getMinerals();
    const double perTurn = player->getMineralsPerTurn();
    ++miners;
    --workers;
    refreshHarvestingTerritories();
    if (lasts(stock, perTurn) || perTurn >= 0.0) {
        return 0;
    }
    // The stock covers whole turns of the draw; the next one falls short.
    return static_cast<unsigned int>(std::floor(std::max(stock, 0.0) / -perTurn)) + 1;
}

unsigned int City::placeColonistsByHand(unsigned int from, unsigned int to, unsigned int count) {
    const unsigned int moved = transferColonists(from, to, count);
    if (moved == 0) {
        return 0;
    }
    unsigned int placed = moved;
    if (handPlacement.count > 0 && handPlacement.from == to && handPlacement.to == from) {
        // Back where they came from: once all the last move placed are back,
        // the lock it set opens; only colonists beyond those are placed anew.
        const unsigned int back = std::min(moved, handPlacement.count);
        handPlacement.count -= back;
        placed -= back;
        if (handPlacement.count == 0 && handPlacement.locked && colonistLocks[from]) {
            toggleColonistLock(from);
        }
        if (placed == 0) {
            return moved;
        }
    }
    const bool locked = !colonistLocks[to];
    if (locked) {
        toggleColonistLock(to);
    }
    handPlacement = HandPlacement{from, to, placed, locked};
    return moved;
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

} // namespace tarsune::world
