/*
 * Keeps one hexagonal tile of the map: its place, features, links to neighbours and cities, and
 * its part of the saved or sent record. The neighbour links form a graph that the range searches
 * and the water count walk, so the links must be complete before the nearby lists or the count are
 * computed. Modifiers and the sight flag are derived from the features and rebuilt when these
 * change. Changes to place, links or sight are reported to the world through changeSightLayout().
 * Records are read and checked in full by read() before apply() changes the tile.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/RecordContext.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// WIDTH is the step from column to column and HEIGHT the step from row to row. As odd rows are
// shifted by half a tile, a diagonal neighbour lies at (128, 222), about 256 away, the same as a
// neighbour in the row.
const double Territory::WIDTH = 256.0;
const double Territory::HEIGHT = 222.0;
const double Territory::HALF_WIDTH = 128.0;
const double Territory::HALF_HEIGHT = 111.0;
const int Territory::BOUNDARY = 1;

namespace {

// Stands for a null city in the record, where city IDs have 16 bits. An ID of this value could not
// be told from no city.
constexpr unsigned short NO_CITY = 0xFFFF;

// The visited bits of the water count, shared by all calls of the thread.
thread_local std::vector<bool> visitedWater;

City* cityAt(const World& world, unsigned short id) {
    return world.getCityManager().contains(id);
}

// Called after each group of reads and before the values are used, so that a count from a
// truncated packet never drives a loop.
void checkRead(const orvek::core::Packet& packet) {
    if (!packet.isGood()) {
        ORVEK_THROW("Territory record ends early.");
    }
}

} // namespace

// Construction, features held, neighbours and position.

bool Territory::LessByFeatureName::operator()(const Feature* a, const Feature* b) const {
    // Ordering by name instead of address makes containers with this order iterate alike in every
    // process.
    return a->getName() < b->getName();
}

// The tile starts with the largest unsigned ID as a placeholder. A real ID must be set before the
// range searches or the water count run, because both index arrays by ID.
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
    // The city may have been given another territory meanwhile, and that link must stay.
    if (city != nullptr && city->getTerritory() == this) {
        city->setTerritory(nullptr);
    }
}

// Also clears the boundary mark, so a caller that wants it has to set it afterwards. apply() comes
// through here too.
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

// A feature without an entry and one with 0 turns both give 0. The const_cast only fits the map's
// key type; the lookup changes nothing.
unsigned int Territory::getFeatureDuration(const Feature& feature) const {
    const auto entry = featureDurations.find(const_cast<Feature*>(&feature));
    return entry == featureDurations.end() ? 0 : entry->second;
}

void Territory::setFeatures(const std::vector<Feature*>& value) {
    features = value;
    refreshModifiers();
}

// Starts from empty modifiers, since adding to the old ones would count every feature again on
// each call. The world is told only when the sight flag really flips.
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

// Links one way only, so the caller must add the reverse link on the other tile. The test for the
// tile itself matters on tiny wrapped maps, where a step can lead back to its start.
void Territory::addNeighbor(Territory& territory) {
    if (&territory != this) {
        neighbors.insert(&territory);
        world.changeSightLayout();
    }
}

// Takes a snapshot of the links up to four steps away, so it must run after those tiles are
// linked, and again when links change. On an open hexagonal grid, range 2 holds 6 + 12 = 18 tiles
// and range 4 holds 60.
void Territory::setDistantNeighborsAndTerritories() {
    world.changeSightLayout();
    neighborsNearby = TerritoryList(collectNeighborsInRange(2));
    neighborsInTheArea = TerritoryList(collectNeighborsInRange(4));
    neighborIDsInTheArea.clear();
    // Entry i of the ID list belongs to entry i of neighborsInTheArea.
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
    // The search leaves out its own start, so this tile is put in where its ID belongs and the
    // region stays sorted.
    region.insert(std::lower_bound(region.begin(), region.end(), const_cast<Territory*>(this), LessByID()),
                  const_cast<Territory*>(this));
    return TerritoryList(std::move(region));
}

Territory::Set Territory::getArea(unsigned int range) const {
    Set area = getNeighborsInRange(range);
    area.insert(const_cast<Territory*>(this));
    return area;
}

// The directions go round the tile in order, and the opposite of d is (d + 3) % 6. From (3, 2), an
// even row, direction 0 leads to (2, 3); from there, an odd row, direction 3 leads back to (3, 2).
// A direction above 5 gives the tile itself.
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
    // The target may lie off the map, such as column -1, and is handed on as it is.
    const orvek::core::Vector target(coordinates.getX() + dx, coordinates.getY() + offsets[direction].dy, 0.0f, 1.0f);
    return world.getTerritoryManager().getByCoordinates(target);
}

// Searches breadth first: ring holds the tiles exactly step - 1 links away, and next gathers the
// unmet ones beyond. The result excludes this tile and is sorted by ID, so it does not depend on
// the order in which neighbours are stored.
std::vector<Territory*> Territory::collectNeighborsInRange(unsigned int range) const {
    // Marks by territory ID; a walk's own stamp tells what it met, so that
    // the marks are never cleared between walks.
    thread_local std::vector<std::uint32_t> marks;
    thread_local std::uint32_t stamp = 0;
    std::vector<Territory*> result;
    if (range == 0) {
        return result;
    }
    // After 2^32 walks the stamp wraps to 0. Old marks could then equal new stamps, so they are
    // wiped once. Stamp 0 is never used by a walk because it is the value of fresh marks.
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0u);
        stamp = 1;
    }
    // True only the first time a walk meets the ID. The marks grow on demand, and having thread
    // storage they need no capture.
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
    // Marking the start first keeps it out of the result when a neighbour links back.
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

// Spreads only over tiles of the same kind, land or water, that are not boundary tiles. Unlike
// getNeighborsInRange() the result contains this tile, and a one-tile island gives just itself at
// any range.
Territory::Set Territory::getConnectedNeighborsInRange(unsigned int range) const {
    Set result{const_cast<Territory*>(this)};
    for (unsigned int step = 0; step < range; ++step) {
        // New tiles are gathered apart and merged after the pass. Inserted directly, they could be
        // visited in the same pass and carry the search further than one link per step.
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

// Counts the water tiles reachable over water, including this one if it is water. A land tile
// between two separate lakes of 5 and 7 tiles gets 12, while a tile in the smaller lake gets 5.
// The explicit stack keeps large seas from exhausting the call stack.
void Territory::setAccessibleWaterTerritories() {
    accessibleWaterTerritories = land ? 0 : 1;
    const std::size_t slots = world.getTerritoryManager().getItems().size();
    // assign() clears the bits of the previous call. The size covers this tile's ID even when it
    // exceeds the number of slots.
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
            // Marked when pushed, not when popped, so a tile with several water neighbours is
            // counted once.
            visitedWater[neighbor->getID()] = true;
            ++accessibleWaterTerritories;
            stack.push_back(neighbor);
        }
    }
}

// Gives the position of this tile's copy closest to the other one on a map that wraps round. With
// 40 columns, this tile at column 38 and the other at 2, the difference 36 is at least 20, so x
// drops by 40 x 256 = 10240, as if the tile stood at column -2. A difference of exactly half the
// map shifts as well.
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

// 0 on the outermost rows and columns. On a 40 by 30 map, (38, 5) gives min(38, 5, 1, 24) = 1.
// Wrapping is not considered.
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

// Fills a record and leaves the territories alone, so a throw halfway costs nothing.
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
        // isfinite() is needed because a NaN would pass the comparison with 0.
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
                // A feature listed twice would have its modifiers added twice in
                // refreshModifiers().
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
            // Repeated names are accepted here; in apply() the last one wins.
            record.featureDurations.emplace_back(&featureManager.get(name), turns);
        }
    }
    if (record.references) {
        packet >> record.city >> record.controllingCity;
        checkRead(packet);
        // The city is only noted by its ID here; the pointer is looked up in apply().
        if (record.city != 0xFFFF) {
            context.noteReference(RecordContext::CITY, record.city, "city");
        }
        if (record.controllingCity != 0xFFFF) {
            context.noteReference(RecordContext::CITY, record.controllingCity, "controlling city");
        }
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
        // Assigned without setFeatures(), as the modifiers are rebuilt once further down. They are
        // not in the record, so skipping that step would leave those of the old features.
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
        // Both IDs are looked up in the world at this moment, so the cities must exist before a
        // record with references is applied.
        city = cityAt(world, record.city);
        setControllingCity(cityAt(world, record.controllingCity));
    }
}

// read() finishes before apply() starts, so a malformed record leaves the territory as it was.
void Territory::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

} // namespace tarsune::world
