/*
 * Runs a city from founding to razing: its name, tiles, two-pass turn, capture, damage, pollution
 * and its record in packets. Population is the central state: setPopulation() derives the tier
 * from it, and the tier sets influence range, advised defenders and the hive reward. Damage ends
 * in setSurvivingPopulation(), which reassigns harvests and colonists, or in raze(), which deletes
 * the city, so callers must not touch it afterwards. Records are first read into a plain Record
 * and then applied in the steps values, references and links. Ownership is mirrored in tiles,
 * headquarters and the city manager, and these must be kept in step.
 */
#include "game/World/City.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/CityHelpers.h"
#include "game/World/Combat.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Pollution.h"
#include "game/World/Reward.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/WorldMessage.h"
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
#include "game/World/World.h"

namespace tarsune::world {

const double City::SELL_MULTIPLIER = 0.25;
const double City::BUYOUT_MULTIPLIER = 0.25;
const double City::CREDITS_PER_PRODUCTION = 8.0;
const double City::CREDITS_PER_RESEARCH = 4.0;
const double City::PRODUCTION_PER_WORKER = 2.0;
const double City::RESEARCH_PER_SCIENTIST = 2.0;
// Lower bound of the threshold in getPollutionThreshold(), which scales it by a factor between 1
// and 2.
const double City::POLLUTION_THRESHOLD = 50.0;
// Set by setPlayer() as the whole takeover morale value, not added to an earlier one, so repeated
// captures do not pile up.
const double City::TAKEOVER_MORALE_PENALTY = -20.0;
const int City::TAKEOVER_MORALE_DURATION = 10;
// The tier is the population divided by this, rounded down: 7 colonists give tier 0, 8 give tier 1
// and 17 give tier 2.
const int City::POPULATION_PER_TIER = 8;
const int City::INFLUENCE_RANGE_MAX = 3;
const int City::INFLUENCE_RANGE_MAX_NATIVE = 1;
const std::string City::RESOURCE_NAMES[4] = {"Food", "Minerals", "Production", "Research"};

// Construction, name, territory and population.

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
    // The world is told here, in the destructor, and when an owner or a controlled tile changes.
    // Code that changes one of these in a new place has to make the same call.
    world.changeCityTiles();
}

// Founds a city. The founder is also stored as playerTakenFrom, which is how setPlayer() later
// tells a recapture by the founder from a conquest. Only the city's side of the link to the tile
// is set here; setTerritory() sets the tile's side.
City::City(World& world, const std::string& feature, Territory& territory, Player& player) : City(world) {
    this->feature = feature;
    this->territory = &territory;
    this->player = &player;
    playerTakenFrom = &player;
    // Must come after the player is set, because the draw starts with the list of the player's
    // faction. It throws when no name is free; the delegated constructor has finished by then, so
    // the destructor runs on the way out.
    resetName();
}

City::~City() {
    world.changeCityTiles();
    // A player must not keep a headquarters pointer to a deleted city. raze() has already moved
    // the headquarters elsewhere; this covers a city deleted by another route, and names no
    // successor.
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
    // The loop walks a copy, so it stays valid even if a tile, on being released, takes itself out
    // of the city's own set.
    const TerritorySet controlled = controlledTerritories;
    for (Territory* each : controlled) {
        // The tile may hold a different city by now, whose pointer has to stay.
        if (each->getCity() == this) {
            each->setCity(nullptr);
        }
        each->clearControllingCity();
    }
    // The city's own tile is handled apart, since it need not be among the controlled ones.
    if (territory != nullptr && territory->getCity() == this) {
        territory->setCity(nullptr);
    }
}

namespace {

// Appends the names of one list of the language table that are not taken.
void appendFree(const orvek::core::LanguageManager& language, const std::string& list,
                const std::set<std::string>& taken, std::vector<std::string>& candidates) {
    // The language table holds a count and numbered entries for a list: for "Neutral" the count is
    // under "Cities/NeutralCount" and the names under "Cities/Neutral0", "Cities/Neutral1" and so
    // on, up to the count less one.
    const unsigned int count = orvek::core::toUnsignedInt(language.get("Cities/" + list + "Count"));
    for (unsigned int i = 0; i < count; ++i) {
        const std::string& name = language.get("Cities/" + list + orvek::core::toString(i));
        if (taken.count(name) == 0) {
            candidates.push_back(name);
        }
    }
}

} // namespace

// A given name is taken as it is, without a check for duplicates. An empty name on the server asks
// for a random free one; a client stores even the empty name, because it must not draw a name that
// differs from the server's.
void City::setName(const std::string& value) {
    if (!value.empty() || !world.isServer()) {
        name = value;
        return;
    }
    // The city's own name is free again for the draw.
    const std::string old = name;
    // chooseName() collects the names of the cities in the manager, this one included, so the old
    // name has to be cleared before the draw and put back if the draw fails.
    name.clear();
    std::string drawn;
    bool found = false;
    // A missing or malformed language entry may throw out of the draw. Without the catch the city
    // would be left with the empty name set above.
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

// Draws a name that no city in the manager bears. The faction's list is tried first for a player
// who is not native, and the neutral list only if that gave nothing. Returns false and leaves the
// result untouched when both are used up.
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
    // The upper bound is the last index and is included in the draw. The test for an empty list
    // above matters here too, since zero less one would wrap to a huge unsigned index.
    result = candidates[orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(candidates.size() - 1))];
    return true;
}

// Unlike setName(), this throws when names run out, as a city being founded has no old name to
// fall back on.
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

// Links city and tile in both directions and makes the city the tile's controller. The former tile
// is not released here, so a caller that moves the city has to clear it first, as apply() does.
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
    // A tile that is no longer controlled must be neither harvested nor kept as the next one to
    // acquire, so both references go together with the control.
    harvestableTerritories.erase(value);
    if (territoryToAcquire == value) {
        territoryToAcquire = nullptr;
    }
}

// Returns the turns stored for the building, or -1 when it has no entry, so that 0 remains
// distinguishable from no cooldown. The cast only makes the pointer fit the map's key type; the
// building is not changed.
int City::getBuildingCooldown(const BuildingType* building) const {
    const auto found = buildingCooldowns.find(const_cast<BuildingType*>(building));
    return found == buildingCooldowns.end() ? -1 : static_cast<int>(found->second);
}

// Population has to be changed through here, or the tier goes stale and with it the influence
// range and the recommended defenders.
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

// Reach in tiles grows by one with each tier up to a cap: tier 0 gives 1, tier 1 gives 2, and tier
// 2 or more gives 3. Native cities stay at 1 whatever their size.
unsigned int City::getInfluenceRange() const {
    const bool native = player != nullptr && player->isNative();
    const unsigned int cap = static_cast<unsigned int>(native ? INFLUENCE_RANGE_MAX_NATIVE : INFLUENCE_RANGE_MAX);
    return std::min(tier + 1, cap);
}

// One defender plus one for each tier, and one more for natives: at tier 2 that is 3, or 4 for a
// native city.
unsigned int City::getRecommendedDefenderCount() const {
    const bool native = player != nullptr && player->isNative();
    return tier + (native ? 2 : 1);
}

// Priorities 0 to 3 weigh as their own number, so 0 adds nothing. Priority 4 jumps to a million,
// so that it outweighs ordinary sums of the lower ones.
double City::getWeightFromPriority(unsigned int priority) {
    return priority == 4 ? 1000000.0 : static_cast<double>(priority);
}

// Rebuilds the sum from nothing instead of adding or removing one building's share. It has to run
// after the set of buildings changes, or combat power is computed from the old set.
void City::refreshBuildingModifiers() {
    buildingModifiers.clear();
    for (const BuildingType* building : buildings) {
        buildingModifiers.addModifiers(building->getModifiers());
    }
}

// Orderings of the city lists.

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

// Two cities of the same name rank as equivalent here; there is no second criterion.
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

// The value is computed anew for every comparison, here and in the other orderings that call a
// getter, so cities must not change while a list is being sorted.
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
    // A population of 300 is therefore read back as 255, where a plain cast would have cut it to
    // 44.
    return static_cast<unsigned char>(std::min(value, City::BYTE_MAX));
}

// Refuses a count that is too large instead of cutting it to 16 bits: a reader would then take the
// remaining elements for the next field.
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

// Writes the parts that the pass asks for, values first and then references. The order and width
// of the fields are a contract with read(), so a change here needs the same change there. The
// links part writes nothing, because apply() computes it.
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
        // One lock for each colonist pool; read() rejects a count other than 4.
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
        // Copied into a list because the map is ordered by pointer or hash, not by name. The
        // buildings have to be written before their cooldowns, as read() checks each cooldown
        // against the buildings it already has.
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
        // Players take one byte and territories two, and a null pointer is written as the NONE
        // value of that width.
        packet << static_cast<unsigned char>(RecordWriter::idOf(player, RecordWriter::NONE_8))
               << static_cast<unsigned char>(RecordWriter::idOf(playerTakenFrom, RecordWriter::NONE_8))
               << static_cast<unsigned short>(RecordWriter::idOf(territory, RecordWriter::NONE_16))
               << static_cast<unsigned short>(RecordWriter::idOf(territoryToAcquire, RecordWriter::NONE_16));
        // Sorted by ID for the same reason as the buildings above: the order of pointers differs
        // between programs.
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

// Parses and checks a record without touching a city. The fields are taken in exactly the order
// serialize() wrote them, and references stay plain IDs, since the entities they name may not have
// been read yet.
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
        // Raze is the highest policy accepted; a larger number would match no case the city acts
        // on.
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
        // The locks are indexed by pool, so a shorter list would later be read past its end.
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
            // This holds because the buildings were read just before; a cooldown for a building
            // the city lacks means that the record contradicts itself.
            if (record.buildings.count(building) == 0) {
                ORVEK_THROW("City cooldown of \"" + building->getName() + "\", which the city does not have.");
            }
            record.buildingCooldowns[building] = turns;
        }
    }
    if (record.references) {
        // IDs are checked against the context here and turned into pointers in apply().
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

// Takes over a checked record. Values stand alone, references need the players and territories to
// exist, and links need both, so the links step has to come last.
void City::apply(const Record& record) {
    if (record.values) {
        feature = record.feature;
        name = record.name;
        growthPolicy = record.growthPolicy;
        // Goes through the setter because the tier is not part of the record.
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
        // Assigned directly and not through setPlayer(), which on a server would treat the load as
        // a capture: it would set the morale penalty, raise events and empty the production queue
        // just read.
        player = players.contains(record.player);
        world.changeCityTiles();
        playerTakenFrom = players.contains(record.playerTakenFrom);
        Territory* standing = territories.contains(record.territory);
        // The old tile is released only if the city really moves and the tile still names it;
        // otherwise another city's link would be wiped.
        if (standing != territory && territory != nullptr && territory->getCity() == this) {
            territory->setCity(nullptr);
        }
        territory = nullptr;
        setTerritory(standing);
        territoryToAcquire = territories.contains(record.territoryToAcquire);
        harvestableTerritories.clear();
        for (const unsigned int id : record.harvestableTerritories) {
            // An ID without a territory is skipped, so the set holds no null pointers.
            if (Territory* each = territories.contains(id)) {
                harvestableTerritories.insert(each);
            }
        }
    }
    if (record.links) {
        // The buildings arrive with the values, so their modifiers have to be summed before the
        // harvests and yields below are computed.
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

// The whole record is read before anything is applied, so a record that fails its checks throws
// and leaves the city as it was.
void City::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

// The population's power in combat.

double City::getPopulationBasePower() const {
    return static_cast<double>(population);
}

// Without an operation the bare population counts. With one, the multipliers of tile and buildings
// are gathered into a single factor starting at 1.0 and applied first, and modifyPower() then
// works on the result. For instance, a population of 10 and a factor of 1.5 hand 15 to the second
// step, so swapping the steps would change the outcome.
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

// The city's events.

void City::raiseEvent(unsigned int type, const Player& receiver, const std::vector<std::string>& texts,
                      const orvek::core::Packet* data) const {
    world.getEventManager().raise(type, static_cast<int>(receiver.getID()), texts, data);
}

// The turn, capture, damage and razing.

namespace {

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

} // namespace

// Pass 0 produces and grows, pass 1 handles land and colonists. Natives take part in production
// alone. The city may delete itself in pass 1, so the caller must not use it afterwards without
// looking it up again.
void City::process(unsigned int pass) {
    const bool native = player != nullptr && player->isNative();
    if (pass == 0) {
        // Both flags block a second purchase or sale within a turn, so they are cleared once, at
        // the start of the first pass.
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
    // The order to raze is carried out once the last colonist is gone. raze() deletes this object,
    // so the return has to follow at once.
    if (population == 0 && growthPolicy == CityGrowthPolicy::Raze) {
        raze(nullptr, "GUI/RazeOrder", player);
        return;
    }
    // The order matters: tiles gained now become harvestable in the refresh, and idle colonists
    // can then be placed on them in the same turn.
    acquireNeighbors();
    acquireTerritory();
    refreshHarvestableTerritories();
    allocateIdleColonists();
    // Once a turn a player's governor moves the colonists placed where the
    // faction needs them; a computer player's are its allocation agent's.
    if (player != nullptr && !player->isAIControlled()) {
        rebalanceColonists();
    }
    cooldown();
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    // The flag gathers changes made during the turn into a single message.
    if (territoryChanged) {
        territoryChanged = false;
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    }
}

// Hands the city to another player. On a server with an old and a new owner this is a capture,
// with morale, events, headquarters and production to settle; in the other cases only the pointers
// change.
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
    // The founder who retakes the city is welcome. If A founds it and B captures it, morale drops
    // by 20; if A takes it back, the penalty is lifted; if C takes it next, the penalty applies
    // again, because playerTakenFrom still names A.
    if (value == playerTakenFrom) {
        moraleFromTakeover = 0.0;
    } else {
        moraleFromTakeover = TAKEOVER_MORALE_PENALTY;
        previous->addEvent(Event::FlavorLostCityControl);
        value->addEvent(Event::FlavorEnemyCityCaptured);
        // The player was replaced above, so this city no longer counts for the old owner, and an
        // empty list means that it was the last one.
        if (citiesOf(world, previous).empty()) {
            value->addEvent(Event::FlavorEliminatedFaction);
        }
    }
    // Also relies on the new owner being set already, so that the search for another headquarters
    // does not see this city as the old owner's.
    if (previous->getHeadquarters() == this) {
        previous->relocateHeadquarters();
    }
    if (value->getHeadquarters() == nullptr) {
        value->setHeadquarters(this, true);
    }
    refreshHarvestableTerritories();
    allocateIdleColonists();
    // The queue and the progress belonged to the old owner's plans; the new one starts with
    // nothing stored up.
    productionQueue.clear();
    productionProgress.clear();
    productionLeftOver = 0.0;
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    if (territory != nullptr) {
        previous->addRevealedTerritory(*territory);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, previous);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, value);
    // Units of the old owner may no longer be allowed on these tiles. The loop runs over a copy,
    // so that it survives a change of the controlled tiles while units are moved.
    const auto controlled = controlledTerritories;
    for (Territory* each : controlled) {
        each->displaceUnitsWithoutPermissionToEnter();
    }
}

// Removes the city from the world, reports it and deletes it. The unit and the razing player may
// be null. Owner and tile are kept in locals, as the links are undone before the reports are
// written.
void City::raze(Unit* unit, const std::string& reason, const Player* razingPlayer) {
    Player* owner = player;
    if (owner != nullptr && owner->getHeadquarters() == this) {
        // Done while the old links still stand; the destructor would otherwise just set the
        // headquarters to null.
        owner->relocateHeadquarters();
    }
    Territory* standing = territory;
    if (standing != nullptr) {
        standing->setCity(nullptr);
        standing->removeFeature(feature);
    }
    releaseTerritories();
    CityManager& cities = world.getCityManager();
    // Taken out of the manager without being deleted, because name, feature and tier are still
    // needed below. The test protects an entry that holds a different city under this ID.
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
    // A hive is reported differently: its owner gets no razing report, while the player whose unit
    // cleared it gets an event and perhaps a reward.
    if (feature != Feature::HIVE) {
        if (owner != nullptr) {
            if (unit != nullptr) {
                // Every razing has its own report, naming its city.
                world.getEventManager().raise(Event::FlavorCityRazedByAliens, static_cast<int>(owner->getID()),
                                              {name});
            }
            raiseEvent(unit != nullptr ? Event::CityRazedByUnit : Event::CityRazedByOther, *owner, {name, reason},
                       &data);
            // An owner who razes the city himself, as with the order carried out in process(),
            // also gets the report of the one who did it.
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
                // Only this reward type grows with the size of the hive: a value of 100 becomes
                // 300 at tier 2.
                reward->setValue(reward->getValue() * static_cast<double>(tier + 1));
            }
            // Reported as the unit received it (a trap's damage as the health lost).
            orvek::core::Packet rewardData;
            unit->consumeReward(*reward).serialize(rewardData);
            const Player* receiver = razingPlayer != nullptr ? razingPlayer : &hunter;
            raiseEvent(Event::RewardHiveDestroyed, *receiver, {}, &rewardData);
        }
    }
    // Has to be the last statement, since no member may be read after it.
    delete this;
}

// Shared end of attacks the city outlives. The population comes first, as the harvest refresh and
// the placing of colonists work from the new number, and the message about the city goes out when
// both are done.
void City::setSurvivingPopulation(unsigned int remaining) {
    setPopulation(remaining);
    world.sendMessage(WorldMessage::TERRITORY_CHANGED, territory);
    refreshHarvestableTerritories();
    allocateIdleColonists();
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

// A unit attacks, and one side falls. If a colonist is left after rounding, the unit dies;
// otherwise the city is razed. With a population of 10, damage of 9.5 leaves 0.5, which rounds to
// 1 and saves the city, while damage of 9.6 leaves 0.4, which rounds to 0.
void City::sufferPowerDamage(Unit& unit) {
    const double factor = orvek::core::getThreadRand()._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX);
    double damage = unit.getPower() * factor;
    if (unit.getType() != nullptr) {
        unit.getType()->getModifiers().modifyPowerDamage(damage);
    }
    const double remaining = Rounding::halfAwayFromZero(static_cast<double>(population) - damage);
    if (remaining > 0.0) {
        // Player and name are read before the kill, because the unit must not be relied on after
        // it.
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
    // The victor pays for the assault: the population that stood before the attack strikes back as
    // power damage. This has to come before raze(), which deletes the city.
    unit.sufferBasePowerDamage(static_cast<double>(population), "GUI/City", "<icon texture='Icons/City' width='16'/>",
                               nullptr, true);
    world.sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    raze(&unit, unit.getEventName(), unit.getPlayer());
}

// Removes a share of the population, so 0.25 of 10 leaves 7.5, rounded to 8. If nobody is left,
// the city is razed when mayRaze is set; otherwise it stays with a population of 0, and process()
// removes it only under the Raze policy.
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

// Turns a strike's power into a share of the city's defence: power 5 against defence 20 gives
// 0.25, so a population of 8 falls to 6.
void City::sufferOperationPowerDamage(double power, const Operation& operation, bool mayRaze) {
    const double defence = getPopulationPower(&operation);
    // A city without defending power loses everything to any strike.
    const double fraction = defence > 0.0 ? power / defence : (power > 0.0 ? 1.0 : 0.0);
    sufferHealthDamage(fraction, OperationType::DIRECTORY + operation.getType().getName(), operation.getPlayer(),
                       mayRaze);
}

// The threshold falls as world pollution rises: 100 at intensity 0, 75 at 0.5 and 50 at 1. The
// clamp keeps it within these bounds even if the intensity leaves its range, and pollute() relies
// on the lower one to come to an end.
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
        // With no tile left to pollute, the round still provokes the natives and still costs its
        // threshold, so the loop goes on draining.
        if (!candidates.empty()) {
            const unsigned int last = static_cast<unsigned int>(candidates.size() - 1);
            candidates[orvek::core::getThreadRand()._get(0u, last)]->pollute();
        }
        for (Player* native : world.getPlayerManager().getItems()) {
            if (native != nullptr && native->isNative()) {
                native->getDiplomacy().provokeBy(*player, 1.0);
            }
        }
        // Takes off the threshold this round began with; the loop then asks for it again, as the
        // polluted tile may have changed the world's intensity. At a steady 75, a store of 180
        // gives two rounds and keeps 30. A store equal to the threshold waits for the next turn.
        pollution -= threshold;
    }
}

// Estimates for display when pollute() will next strike a tile. With a threshold of 100, a store
// of 85 and 10 a turn, 1.5 turns are rounded up to 2.
std::string City::getPollutionTurnsLeft() const {
    const double perTurn = getPollutionPerTurn();
    const double threshold = getPollutionThreshold();
    // Pollution that shrinks passes the threshold on the next step or never.
    if (perTurn == 0.0 || !std::isfinite(perTurn) || (perTurn < 0.0 && !(pollution + perTurn > threshold))) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    double turns = perTurn < 0.0 ? 1.0 : std::ceil((threshold - pollution) / perTurn);
    // A store already over the threshold would give zero or less and is shown as 1. The upper
    // bound also keeps a tiny yield from producing a number too large for the cast to int.
    turns = std::clamp(turns, 1.0, 99.0);
    return orvek::core::toString(static_cast<int>(turns));
}

} // namespace tarsune::world
