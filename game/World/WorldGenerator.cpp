/*
 * Fills a world with a hex map, player starts and native creatures. The settings from
 * setFromFile() give the land shares and ecoregion names; generate() then runs the steps in a
 * fixed order, since later steps read the land flags, features, start territories and units that
 * earlier ones left in the world. Areas of land, ecoregion, terrain and vegetation grow through
 * generatePatch(), whose mask stops patches from overlapping. Bonuses, ruins and creatures are
 * spread with a density table indexed by territory ID: the lowest open entry is picked, its
 * surroundings are raised, and a negative entry means blocked.
 */
#include "game/World/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/XMLReader.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/City.h"
#include "game/World/DataReader.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// Tiles left out at the map's edges, subtracted on both sides in generateLand() and once from the
// half height in getLatitude(). At zero the land share applies to the whole map.
const orvek::core::Vector WorldGenerator::BORDER(0.0f, 0.0f, 0.0f, 1.0f);

namespace {

using Mask = std::vector<bool>;

// Marks a setting that has not been read. NaN compares unequal even to itself, so generateLand()
// detects it with std::isfinite().
const double UNSET = std::numeric_limits<double>::quiet_NaN();

// Whole numbers from a share: halves are rounded away from zero.
unsigned int roundCount(double value) {
    // 2.5 gives 3 and 0.4 gives 0. Negative values and NaN fail the comparison and give 0, which
    // avoids casting them to unsigned.
    return value > 0.0 ? static_cast<unsigned int>(std::round(value)) : 0u;
}

// Drops the fraction, so 7.9 gives 7 and a share of a small count can come out as 0. As in
// roundCount(), negative values and NaN give 0.
unsigned int cutCount(double value) {
    return value > 0.0 ? static_cast<unsigned int>(value) : 0u;
}

// The map's width and height in whole tiles.
std::pair<int, int> getSize(const World& world) {
    const orvek::core::Vector& dimension = world.getParameters().getDimension();
    return {static_cast<int>(dimension.getX()), static_cast<int>(dimension.getY())};
}

// Every slot of the territory table, checked: the generator's steps index
// their masks and tables by territory ID.
const std::vector<Territory*>& getTerritories(const World& world) {
    // Once this check has passed, a territory's ID can stand in for its slot, so callers may write
    // mask[territory->getID()] or territories[id] without a lookup.
    const std::vector<Territory*>& territories = world.getTerritoryManager().getItems();
    for (std::size_t i = 0; i < territories.size(); ++i) {
        if (territories[i] == nullptr || territories[i]->getID() != i) {
            ORVEK_THROW("The territory table has a gap at slot " + orvek::core::toString(i) + ".");
        }
    }
    return territories;
}

// Every territory ID in random order, or nothing (and no draw) for an empty map.
std::vector<unsigned int> getRandomOrder(std::size_t count) {
    // The sequence is asked for by its highest ID, count - 1, which would wrap around to a huge
    // number for an empty map.
    if (count == 0) {
        return {};
    }
    return orvek::core::getThreadRand().getSequence(static_cast<unsigned int>(count - 1));
}

// The first entry whose running total exceeds v.
const std::string& choose(const std::vector<std::pair<std::string, unsigned int>>& weights, unsigned int v) {
    // The second member is a running total, not the entry's own weight. With totals 100 and 200, a
    // draw of 99 takes the first entry and 100 the second, so a draw from 0 to total - 1 gives
    // both their share.
    for (const auto& weight : weights) {
        if (weight.second > v) {
            return weight.first;
        }
    }
    // Reached when v is not below the last total. The list must not be empty here; callers draw
    // only after finding a total above zero.
    return weights.back().first;
}

double readNumber(const boost::property_tree::ptree& root, const std::string& key) {
    const auto child = root.get_child_optional(key);
    if (!child) {
        ORVEK_THROW("Missing key \"" + key + "\".");
    }
    const std::string text = child->data();
    const std::optional<double> value = DataReader::toDouble(text);
    if (!value) {
        ORVEK_THROW("Key \"" + key + "\" holds \"" + text + "\", which is not a number.");
    }
    return *value;
}

// Appends the name attribute of each child of the list, in file order, to what names already
// holds. The child's own tag does not matter, but a child without the attribute ends the reading
// with an error.
void readNames(const boost::property_tree::ptree& root, const std::string& key, std::vector<std::string>& names) {
    const auto list = root.get_child_optional(key);
    if (!list) {
        ORVEK_THROW("Missing key \"" + key + "\".");
    }
    for (const auto& entry : *list) {
        const auto name = entry.second.get_optional<std::string>("<xmlattr>.name");
        if (!name) {
            ORVEK_THROW("Missing key \"" + key + "." + entry.first + ".<xmlattr>.name\".");
        }
        names.push_back(*name);
    }
}

} // namespace

WorldGenerator::WorldGenerator(World& world) : world(world) {
    // The arrays have four slots and the settings fill three, one per map shape. The last slot
    // stays NaN.
    landTerritories.fill(UNSET);
    patchSizeMax.fill(UNSET);
    patchSizeMin.fill(UNSET);
}

WorldGenerator::~WorldGenerator() = default;

// Reads the shares and name lists that generate() needs. A failure is thrown again with the path
// in front; values stored before it stay in the members.
void WorldGenerator::setFromFile(const std::string& path) {
    try {
        boost::property_tree::ptree document;
        orvek::core::XMLReader::readFile(path, document);
        const auto rootNode = document.get_child_optional("landscapeGenerator");
        if (!rootNode) {
            ORVEK_THROW("Missing key \"landscapeGenerator\".");
        }
        const boost::property_tree::ptree& root = *rootNode;
        // The position in this list is the shape number of the world parameters: 0 is archipelago,
        // 1 continents, 2 pangea. generateLand() indexes the arrays with that number, so the order
        // must not change.
        const char* shapes[3] = {"archipelago", "continents", "pangea"};
        // Pairs an attribute name with the member it fills. For shape 0 and the first pair the key
        // becomes "shape.archipelago.<xmlattr>.landTerritories", where <xmlattr> is the property
        // tree's node for XML attributes.
        const std::pair<const char*, std::array<double, 4>*> arrays[3] = {
            {"landTerritories", &landTerritories}, {"patchSizeMin", &patchSizeMin}, {"patchSizeMax", &patchSizeMax}};
        for (const auto& array : arrays) {
            for (unsigned int shape = 0; shape < 3; ++shape) {
                (*array.second)[shape] =
                    readNumber(root, std::string("shape.") + shapes[shape] + ".<xmlattr>." + array.first);
            }
        }
        readNames(root, "ecoregions.land", landEcoregions);
        readNames(root, "ecoregions.water", waterEcoregions);
        readNames(root, "vegetation.land", landVegetation);
    } catch (const std::exception& error) {
        ORVEK_THROW("World generator settings \"" + path + "\": " + error.what());
    }
}

// The landscape comes first because start positions are rated on it. Humans come before ruins and
// aliens because both of those block the tiles around the start territories set in
// generateHumans().
void WorldGenerator::generate() const {
    generateLandscape();
    generateHumans();
    generateRuins();
    generateAliens();
}

// Each step leans on earlier ones: terrain needs the land neighbor flags from generateLand(),
// bonuses test for mountains and plains, and vegetation keeps off tiles that already hold a bonus.
void WorldGenerator::generateLandscape() const {
    generateTerritories();
    generateLand();
    generateEcoregions();
    generateTerrain();
    generateResourceBoni();
    generateVegetation();
}

// Tiles are created row by row, so the one at (x, y) is number y * width + x. generateLand()
// computes its indexes by that formula. Neighbors are linked after the loops, when the tiles of
// later rows exist too.
void WorldGenerator::generateTerritories() const {
    const auto [width, height] = getSize(world);
    TerritoryManager& territories = world.getTerritoryManager();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* territory = new Territory(world);
            territory->setCoordinates(orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
            territories.add(territory);
        }
    }
    setNeighbors();
}

// Links each tile to its six hex neighbors, checks that the links run both ways, and then lets the
// territories work out their wider surroundings from the finished grid.
void WorldGenerator::setNeighbors() const {
    const auto [width, height] = getSize(world);
    TerritoryManager& territories = world.getTerritoryManager();
    for (int y = 0; y < height; ++y) {
        // Odd rows lie half a tile further east.
        const bool odd = static_cast<long>(std::lround(static_cast<double>(y))) % 2 != 0;
        // Because of the half-tile shift, the two diagonal neighbors in the rows above and below
        // sit at x - 1 and x for an even row, and at x and x + 1 for an odd one. Tile (4, 2)
        // touches (3, 3) and (4, 3); tile (4, 3) touches (4, 4) and (5, 4).
        const int a = odd ? 1 : 0;
        const int g = odd ? 0 : -1;
        for (int x = 0; x < width; ++x) {
            Territory& territory = territories.getByCoordinates(
                orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
            const int candidates[6][2] = {{x + g, y + 1}, {x + a, y + 1}, {x + 1, y},
                                          {x + a, y - 1}, {x + g, y - 1}, {x - 1, y}};
            for (const auto& candidate : candidates) {
                // The lookup yields null where there is no tile at those coordinates, and such a
                // candidate is left out, so a tile may end up with fewer than six neighbors.
                Territory* neighbor = territories.containsByCoordinates(orvek::core::Vector(
                    static_cast<float>(candidate[0]), static_cast<float>(candidate[1]), 0.0f, 1.0f));
                if (neighbor != nullptr) {
                    territory.addNeighbor(*neighbor);
                }
            }
        }
    }
    // Stays true only if every neighbor also lists the tile it was reached from; a single one-way
    // link makes it false for the whole map.
    bool mutual = true;
    for (Territory* territory : territories.getItems()) {
        if (territory == nullptr) {
            continue;
        }
        for (const Territory* neighbor : territory->getNeighbors()) {
            mutual = mutual && neighbor->getNeighbors().count(territory) != 0;
        }
    }
    territories.setNeighborsMutual(mutual);
    // A separate pass, run once the direct links of the whole map and the mutual flag are in
    // place.
    for (Territory* territory : territories.getItems()) {
        if (territory != nullptr) {
            territory->setDistantNeighborsAndTerritories();
        }
    }
}

// Distance from the middle row as a share of half the height, from 0 in the middle to 1 at the
// edge. With 40 rows, row 0 gives 20 / 20 = 1, row 20 gives 0 and row 30 gives 0.5. The divisor is
// held at 1 or more so that a tiny map cannot divide by zero.
double WorldGenerator::getLatitude(const Territory& territory) const {
    const double half = static_cast<double>(world.getParameters().getDimension().getY()) * 0.5;
    const double latitude = std::fabs(static_cast<double>(territory.getCoordinates().getY()) - half) /
                            std::max(half - static_cast<double>(BORDER.getY()), 1.0);
    return std::min(latitude, 1.0);
}

// ---------------------------------------------------------------------------
// Land

void WorldGenerator::generateLand() const {
    // Raises land patch by patch until the shape's share of the map is nearly reached, then
    // records for each tile whether land or water lies next to it.
    const unsigned int shape = world.getParameters().getShape();
    if (shape > 2) {
        ORVEK_THROW("The map shape " + orvek::core::toString(shape) + " is not archipelago, continents or pangea.");
    }
    const double share = landTerritories[shape];
    const double minShare = patchSizeMin[shape];
    const double maxShare = patchSizeMax[shape];
    // Catches the NaN values the constructor put in, which is how a generator without settings
    // shows itself.
    if (!std::isfinite(share) || !std::isfinite(minShare) || !std::isfinite(maxShare)) {
        ORVEK_THROW("The world generator settings have not been read.");
    }
    if (share < 0.0 || minShare < 0.0 || maxShare < 0.0) {
        ORVEK_THROW("The world generator settings of shape " + orvek::core::toString(shape) +
                    " hold a negative share.");
    }

    const auto [width, height] = getSize(world);
    const std::vector<Territory*>& territories = getTerritories(world);
    const double area = (width - 2.0 * BORDER.getX()) * (height - 2.0 * BORDER.getY());
    // On a 40 by 30 map a share of 0.3 makes 360 land tiles. Patch shares of 0.1 and 0.25 are then
    // taken from those 360, not from the map, and give patches of 36 to 90 tiles.
    const unsigned int landTotal = roundCount(std::max(area, 0.0) * share);
    const unsigned int smallest = cutCount(landTotal * minShare);
    const unsigned int largest = cutCount(landTotal * maxShare);
    unsigned int remaining = landTotal;
    // The limits are checked only if the loop below would run, so a share that yields no land at
    // all passes and leaves the map as it is.
    if (remaining > smallest) {
        // Settings that allow no patch of a tile would raise land forever.
        if (largest == 0) {
            ORVEK_THROW("The world generator settings of shape " + orvek::core::toString(shape) +
                        " allow no land patch of even one tile.");
        }
        if (smallest > largest) {
            ORVEK_THROW("The world generator settings of shape " + orvek::core::toString(shape) +
                        " have a smallest patch larger than the largest.");
        }
    }

    const std::size_t count = territories.size();
    // Marks tiles that a patch has taken, whereas land below mirrors isLand() for the scoring. The
    // two differ if the map held land before this step: such tiles count in the scores but may
    // still be taken.
    Mask used(count, false);
    std::vector<char> land(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        land[i] = territories[i]->isLand() ? 1 : 0;
    }
    // 1 / d of every offset of the 21 by 21 square around a tile.
    double inverse[21][21];
    // Worked out once because the scoring loop reads these values for every unused tile on every
    // pass. The offset (3, 4) holds 1 / 5 = 0.2.
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -10; dx <= 10; ++dx) {
            inverse[dy + 10][dx + 10] = (dx == 0 && dy == 0) ? 0.0 : 1.0 / std::sqrt(static_cast<double>(dx * dx + dy * dy));
        }
    }
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    // Stops once no more than a smallest patch is missing, so the map can end up short by up to
    // that many tiles.
    while (remaining > smallest) {
        // The unused tile with the least land around it seeds the patch; the
        // small draw breaks ties at random.
        bool found = false;
        double bestScore = 0.0;
        Territory* seed = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (used[i]) {
                continue;
            }
            Territory* territory = territories[i];
            // The weakest contribution, from a corner of the square, is 1 / sqrt(200), about 0.07.
            // A draw near 0.1 can therefore also outweigh one distant land tile.
            double score = rand._get(0.0, 0.1);
            const int x = static_cast<int>(territory->getCoordinates().getX());
            const int y = static_cast<int>(territory->getCoordinates().getY());
            for (int dy = -10; dy <= 10; ++dy) {
                // Scoring wraps around both map edges. The second addition and modulo are needed
                // because % keeps the sign in C++: with height 30, y = 2 and dy = -10, the steps
                // give -8, then 22, then 22.
                const int wy = ((y + dy) % height + height) % height;
                // Relies on IDs running row by row, as generateTerritories() creates the tiles.
                const std::size_t row = static_cast<std::size_t>(wy) * static_cast<std::size_t>(width);
                for (int dx = -10; dx <= 10; ++dx) {
                    if (dx == 0 && dy == 0) {
                        continue;
                    }
                    const int wx = ((x + dx) % width + width) % width;
                    if (land[row + static_cast<std::size_t>(wx)] != 0) {
                        score += inverse[dy + 10][dx + 10];
                    }
                }
            }
            if (!found || score < bestScore) {
                found = true;
                bestScore = score;
                seed = territory;
            }
        }
        // Every tile has been taken, so no seed is left and the land total stays below its target.
        if (!found) {
            break;
        }
        // With a smallest patch of 0 the draw may be 0. That pass raises nothing and the next one
        // draws again; as largest is at least 1 here, a patch comes in the end.
        unsigned int size = rand._get(smallest, largest);
        // Cuts the last patch to what is missing: with 50 tiles left, a draw of 70 becomes 50. It
        // also keeps the unsigned subtraction below from going under zero.
        if (remaining < size) {
            size = remaining;
        }
        const std::vector<Territory*> patch = generatePatch(*seed, size, used);
        for (Territory* territory : patch) {
            territory->setLand(true);
            land[territory->getID()] = 1;
        }
        // Counts the tiles really raised, since a patch that runs out of free neighbors is smaller
        // than asked for.
        remaining -= static_cast<unsigned int>(patch.size());
    }

    // The flags are set after the last patch, because any further land would change them for the
    // tiles around it. generateTerrain() and generateDensities() read them.
    for (Territory* territory : territories) {
        bool landNeighbor = false;
        bool waterNeighbor = false;
        for (const Territory* neighbor : territory->getNeighbors()) {
            landNeighbor = landNeighbor || neighbor->isLand();
            waterNeighbor = waterNeighbor || neighbor->isWater();
        }
        territory->setLandNeighbor(landNeighbor);
        territory->setWaterNeighbor(waterNeighbor);
    }
    // Must follow the last setLand() call, since it concerns the connected water that remains.
    // isOpenSea() later reads the result to tell open sea from small waters.
    world.getTerritoryManager().setAccessibleWaterTerritories();
}

// Grows a connected patch from the seed by taking a random tile of the frontier and adding its
// free neighbors. It takes up to size tiles, marks them in used and returns them. The patch is
// smaller if it gets enclosed, and empty if size is 0 or the seed is already used.
std::vector<Territory*> WorldGenerator::generatePatch(Territory& seed, unsigned int size, Mask& used) const {
    std::vector<Territory*> result;
    if (seed.getID() >= used.size() || used[seed.getID()]) {
        return result;
    }
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    // A working copy that also covers tiles waiting in the frontier, so that none is queued twice.
    // Only tiles really taken are marked in used; those still waiting at the end stay free for
    // later patches.
    Mask seen = used;
    seen[seed.getID()] = true;
    std::vector<Territory*> frontier{&seed};
    while (!frontier.empty() && size > 0) {
        const unsigned int i = rand._get(0u, static_cast<unsigned int>(frontier.size() - 1));
        Territory* territory = frontier[i];
        // Fills the gap with the last entry and shortens the list, which avoids shifting it. The
        // order of the frontier does not matter because picks are random.
        frontier[i] = frontier.back();
        frontier.pop_back();
        result.push_back(territory);
        used[territory->getID()] = true;
        for (Territory* neighbor : territory->getNeighbors()) {
            if (neighbor->getID() < seen.size() && !seen[neighbor->getID()]) {
                seen[neighbor->getID()] = true;
                frontier.push_back(neighbor);
            }
        }
        --size;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Ecoregions, terrain and vegetation

void WorldGenerator::generateEcoregions() const {
    // Covers the land with patches of 5 to 10 tiles, giving each the ecoregion drawn for the
    // latitude of its first tile.
    FeatureManager& features = world.getFeatureManager();
    std::vector<const Feature*> ecoregions;
    for (const std::string& name : landEcoregions) {
        ecoregions.push_back(&features.get(name));
    }
    // The water list is checked like the land list; water is not dressed.
    for (const std::string& name : waterEcoregions) {
        features.get(name);
    }

    const std::vector<Territory*>& territories = getTerritories(world);
    Mask covered(territories.size(), false);
    for (std::size_t i = 0; i < territories.size(); ++i) {
        // Water counts as covered from the start, which keeps the patches on land.
        covered[i] = territories[i]->isWater();
    }
    const unsigned int temperature = world.getParameters().getTemperature();
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    for (const unsigned int id : getRandomOrder(territories.size())) {
        if (covered[id]) {
            continue;
        }
        Territory& territory = *territories[id];
        double latitude = getLatitude(territory);
        // Temperature 0 moves a tile's latitude toward the map's edge and 2 toward the middle;
        // other values leave it alone. At 0, a latitude of 0.9 becomes 1.15 and is clamped to 1.
        if (temperature == 0) {
            latitude += 0.25;
        } else if (temperature == 2) {
            latitude -= 0.25;
        }
        latitude = std::clamp(latitude, 0.0, 1.0);
        std::vector<std::pair<std::string, unsigned int>> weights;
        unsigned int total = 0;
        for (const Feature* ecoregion : ecoregions) {
            // The modifier becomes a whole weight: 0.756 gives 75, while anything under 0.01 gives
            // 0 and drops the ecoregion for this tile.
            const unsigned int weight = cutCount(ecoregion->getOccurrenceModifier(latitude) * 100.0);
            if (weight == 0) {
                continue;
            }
            total += weight;
            weights.emplace_back(ecoregion->getName(), total);
        }
        // No ecoregion occurs at this latitude. The tile is not marked as covered, so a patch
        // grown from another tile can still take it in.
        if (total == 0) {
            continue;
        }
        // A reference into weights, which lives until the end of this pass and so outlasts the
        // loop over the patch.
        const std::string& chosen = choose(weights, rand._get(0u, total - 1));
        const int size = rand._get(5, 10);
        // Members take the seed's ecoregion even where their own latitude would have given other
        // weights.
        for (Territory* member : generatePatch(territory, static_cast<unsigned int>(size), covered)) {
            member->addFeature(chosen, 0);
        }
    }
}

// Dresses water by its distance from land, then splits the land into patches of hills, mountains
// and plains.
void WorldGenerator::generateTerrain() const {
    const std::vector<Territory*>& territories = getTerritories(world);
    Mask covered(territories.size(), false);
    unsigned int landCount = 0;
    for (Territory* territory : territories) {
        if (territory->isLand()) {
            ++landCount;
            continue;
        }
        if (!territory->hasLandNeighbor()) {
            territory->addFeature("Ocean", 0);
        } else {
            territory->addFeature(Feature::COAST, 0);
            for (Territory* neighbor : territory->getNeighbors()) {
                // Open water next to a coast tile gets sand in addition to its ocean feature,
                // which it receives in its own turn of the outer loop.
                if (neighbor->isWater() && !neighbor->hasLandNeighbor()) {
                    neighbor->addFeature("Sand", 0);
                }
            }
        }
        covered[territory->getID()] = true;
    }

    // With 200 land tiles the targets are 80 hills and 20 mountains. The counts are signed because
    // the last patch may overshoot: 2 left minus a patch of 5 gives -3, which the test for > 0
    // treats as used up.
    std::map<std::string, int> quotas{{Feature::HILLS, static_cast<int>(cutCount(landCount * 0.4))},
                                      {Feature::MOUNTAINS, static_cast<int>(cutCount(landCount * 0.1))}};
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    for (const unsigned int id : getRandomOrder(territories.size())) {
        if (covered[id]) {
            continue;
        }
        const int size = rand._get(3, 6);
        const std::vector<Territory*> patch = generatePatch(*territories[id], static_cast<unsigned int>(size), covered);
        std::vector<std::pair<std::string, unsigned int>> weights;
        unsigned int total = 0;
        // Hills and mountains weigh the same while both have tiles left, so the mountains' smaller
        // quota tends to run out sooner.
        for (const std::string& name : {Feature::HILLS, Feature::MOUNTAINS}) {
            if (quotas[name] > 0) {
                total += 100;
                weights.emplace_back(name, total);
            }
        }
        // Plains are what remains once both quotas are spent; they are not part of the draw.
        std::string chosen = Feature::PLAINS;
        if (total != 0) {
            chosen = choose(weights, rand._get(0u, total - 1));
            quotas[chosen] -= static_cast<int>(patch.size());
        }
        for (Territory* member : patch) {
            member->addFeature(chosen, 0);
        }
    }
}

// Puts forest and fungus on part of the tiles that can bear vegetation, in patches of 3 to 6
// tiles, and leaves the rest bare.
void WorldGenerator::generateVegetation() const {
    const std::vector<Territory*>& territories = getTerritories(world);
    Mask covered(territories.size(), false);
    unsigned int count = 0;
    for (Territory* territory : territories) {
        // The vegetation data of all the features merged, in feature order.
        Feature::Vegetation merged;
        territory->modifyVegetation(merged);
        // A single feature can rule vegetation out here by bringing the merged modifier to 0. Such
        // tiles are covered beforehand, so they neither count toward the quotas nor get drawn into
        // a patch.
        if (merged.getOccurrenceModifier() == 0.0 || territory->hasFeatureWithType(Feature::RESOURCE_BONUS) ||
            territory->hasFeatureWithType(Feature::MODIFICATION)) {
            covered[territory->getID()] = true;
        } else {
            ++count;
        }
    }

    // Ordered by name: forest, then fungus.
    std::map<std::string, int> quotas{{"Forest", static_cast<int>(cutCount(count * 0.3))},
                                      {Feature::FUNGUS, static_cast<int>(cutCount(count * 0.15))}};
    // From 1000 suitable tiles the quotas are 300 forest and 150 fungus. As in generateTerrain(),
    // a quota can go below zero by part of one patch.
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    for (const unsigned int id : getRandomOrder(territories.size())) {
        if (covered[id]) {
            continue;
        }
        const int size = rand._get(3, 6);
        const std::vector<Territory*> patch = generatePatch(*territories[id], static_cast<unsigned int>(size), covered);
        std::vector<std::pair<std::string, unsigned int>> weights;
        unsigned int total = 0;
        for (const auto& [name, quota] : quotas) {
            if (quota > 0) {
                total += 100;
                weights.emplace_back(name, total);
            }
        }
        // Both quotas are spent, so the patch stays bare. Its tiles are already marked as covered
        // and are not visited again.
        if (total == 0) {
            continue;
        }
        const std::string chosen = choose(weights, rand._get(0u, total - 1));
        for (Territory* member : patch) {
            member->addFeature(chosen, 0);
        }
        quotas[chosen] -= static_cast<int>(patch.size());
    }
}

// ---------------------------------------------------------------------------
// The density table, resource bonuses and ruins

unsigned int WorldGenerator::getBatchSize(unsigned int eligible, double share) {
    // No eligible tile gives 0; otherwise the result is at least 1 and at most the number
    // eligible. A share of 0.025 gives 3 for 100 tiles (2.5 rounded) and 1 for 10 tiles, where
    // 0.25 would round to 0.
    if (eligible == 0) {
        return 0;
    }
    return std::min(eligible, std::max(1u, roundCount(eligible * share)));
}

// Makes a fresh table with one entry per territory ID. The small random start values decide which
// of the otherwise equal tiles is picked first.
std::vector<double> WorldGenerator::generateDensities() const {
    const std::vector<Territory*>& territories = getTerritories(world);
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    std::vector<double> densities;
    densities.reserve(territories.size());
    for (const Territory* territory : territories) {
        // Coasts start denser, so that placements keep off them a little.
        const bool coastal = territory->isLand() && territory->hasWaterNeighbor();
        densities.push_back(rand._get(0.0, coastal ? 0.1 : 0.001));
    }
    return densities;
}

// Finds the lowest entry that is neither negative nor closed by the mask, where true means closed.
// Returns null when no tile is open, which callers take as the end of their batch.
Territory* WorldGenerator::getLowestDensity(const std::vector<double>& densities, const Mask* mask) const {
    std::vector<unsigned int> lowest;
    double value = 0.0;
    for (std::size_t i = 0; i < densities.size(); ++i) {
        // An index past the end of the mask counts as closed.
        if (densities[i] < 0.0 || (mask != nullptr && (i >= mask->size() || (*mask)[i]))) {
            continue;
        }
        if (lowest.empty() || densities[i] < value) {
            value = densities[i];
            lowest.assign(1, static_cast<unsigned int>(i));
        } else if (densities[i] == value) {
            // Exact ties are collected and one is drawn at random, so low IDs gain no advantage.
            lowest.push_back(static_cast<unsigned int>(i));
        }
    }
    if (lowest.empty()) {
        return nullptr;
    }
    // A number is drawn even for a single candidate, so each successful call uses exactly one
    // draw.
    const unsigned int pick = orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(lowest.size() - 1));
    return &world.getTerritoryManager().get(lowest[pick]);
}

// Raises the entries of the surrounding region so that the next pick lands elsewhere. The effect
// fades fast: of an amount of 1, distance 2 gets 0.8^5, about 0.33, distance 5 gets about 0.03,
// and 10 or more gets nothing.
void WorldGenerator::increaseDensity(const Territory& territory, std::vector<double>& densities,
                                     double amount) const {
    for (const Territory* other : territory.getTerritoriesInTheRegion()) {
        const unsigned int id = other->getID();
        // Blocked entries must stay negative; adding to them could lift them above zero and open
        // the tile again.
        if (id >= densities.size() || densities[id] < 0.0) {
            continue;
        }
        const double distance = static_cast<double>(world.getTileDistance(territory, *other));
        const double falloff = std::max(1.0 - 0.1 * distance, 0.0);
        densities[id] += amount * std::pow(falloff, 5.0);
    }
}

void WorldGenerator::generateResourceBoni() const {
    // One kind of bonus: which tiles suit it, the feature's name, and how strongly it pushes later
    // bonuses away. If levelled is set, a drawn level is appended to the name and replaces amount.
    struct Batch {
        std::function<bool(const Territory&)> test;
        std::string feature;
        bool levelled;
        double amount;
    };
    const std::vector<Batch> batches{
        {[](const Territory& t) { return t.getFood(nullptr) > 0.0; }, "FoodBonus", true, 0.0},
        {[](const Territory& t) { return t.getMinerals(nullptr) > 0.0; }, "MineralsBonus", true, 0.0},
        {[](const Territory& t) { return t.getFood(nullptr) > 0.0; }, "ProductionBonus0", false, 2.0},
        {[](const Territory& t) { return !t.hasFeature(Feature::MOUNTAINS); }, "ResearchBonus0", false, 2.0},
        {[](const Territory& t) { return t.getMinerals(nullptr) > 0.0; }, "CreditsBonus0", false, 2.0},
        {[](const Territory& t) { return t.hasFeature(Feature::PLAINS); }, "MoraleBonus0", false, 2.0},
    };
    const std::vector<Territory*>& territories = getTerritories(world);
    // One table serves all the batches, so bonuses of different kinds keep their distance from
    // each other too.
    std::vector<double> densities = generateDensities();
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    for (const Batch& batch : batches) {
        // Starts fully closed and is opened for suitable tiles. It is rebuilt for each batch
        // because the test differs and earlier batches have used up tiles.
        Mask mask(territories.size(), true);
        unsigned int eligible = 0;
        for (const Territory* territory : territories) {
            if (!territory->isBoundary() && territory->isLand() &&
                !territory->hasFeatureWithType(Feature::RESOURCE_BONUS) && batch.test(*territory)) {
                mask[territory->getID()] = false;
                ++eligible;
            }
        }
        const unsigned int count = getBatchSize(eligible, 0.025);
        for (unsigned int i = 0; i < count; ++i) {
            Territory* territory = getLowestDensity(densities, &mask);
            if (territory == nullptr) {
                break;
            }
            std::string name = batch.feature;
            double amount = batch.amount;
            // Level 0 gives "FoodBonus0" with an amount of 1, level 2 gives "FoodBonus2" with 3,
            // so richer bonuses clear a wider space around them.
            if (batch.levelled) {
                const int level = rand._get(0, 2);
                name += orvek::core::toString(level);
                amount = level + 1.0;
            }
            increaseDensity(*territory, densities, amount);
            territory->addFeature(name, 0);
            // Closes the tile for the rest of this batch, however its density compares with the
            // others.
            mask[territory->getID()] = true;
        }
    }
}

namespace {

// The density table with the start of every human and computer player, and
// the tiles of the start's ring given by around, blocked.
std::vector<double> generateDensitiesAwayFromStarts(const WorldGenerator& generator,
                                                    const TerritoryList& (Territory::*around)() const) {
    // Natives and players without a start block nothing. The value -1 works as a lasting block
    // because getLowestDensity() passes over negative entries and increaseDensity() leaves them
    // alone. An ID outside the table makes at() throw.
    std::vector<double> densities = generator.generateDensities();
    for (const Player* player : generator.getWorld().getPlayerManager().getItems()) {
        if (player == nullptr || player->isNative() || player->getStartTerritory() == nullptr) {
            continue;
        }
        const Territory& start = *player->getStartTerritory();
        densities.at(start.getID()) = -1.0;
        // around is a pointer to a Territory method, called on the start tile; it lets ruins and
        // creatures keep different distances from players.
        for (const Territory* nearby : (start.*around)()) {
            densities.at(nearby->getID()) = -1.0;
        }
    }
    return densities;
}

} // namespace

// Starts from a new table, so the bonuses placed before have no influence on density. Both kinds
// of ruin share it, and the sunken ones thus keep away from the land ruins placed first.
void WorldGenerator::generateRuins() const {
    std::vector<double> densities = generateDensitiesAwayFromStarts(*this, &Territory::getNeighborsNearby);
    generateLandRuins(densities);
    generateSunkenRuins(densities);
}

namespace {

// Ruins of one kind: the lowest eligible tile each time, its vegetation cleared.
void placeRuins(const WorldGenerator& generator, std::vector<double>& densities, bool land, double share,
                const std::string& feature) {
    const std::vector<Territory*>& territories = getTerritories(generator.getWorld());
    Mask mask(territories.size(), true);
    unsigned int eligible = 0;
    for (const Territory* territory : territories) {
        const unsigned int id = territory->getID();
        // Mountains rule out land ruins only. Tiles blocked around the starts are left out of the
        // count as well, so they do not add to the number of ruins.
        if (densities.at(id) < 0.0 || territory->isBoundary() || territory->isLand() != land ||
            territory->hasFeatureWithType(Feature::RESOURCE_BONUS) ||
            (land && territory->hasFeature(Feature::MOUNTAINS))) {
            continue;
        }
        mask[id] = false;
        ++eligible;
    }
    const unsigned int count = WorldGenerator::getBatchSize(eligible, share);
    for (unsigned int i = 0; i < count; ++i) {
        Territory* territory = generator.getLowestDensity(densities, &mask);
        if (territory == nullptr) {
            break;
        }
        generator.increaseDensity(*territory, densities, 1.0);
        territory->removeFeatureWithType(Feature::VEGETATION);
        territory->addFeature(feature, 0);
    }
}

} // namespace

// One ruin for ten eligible land tiles: 250 give 25.
void WorldGenerator::generateLandRuins(std::vector<double>& densities) const {
    placeRuins(*this, densities, true, 0.1, Feature::RUIN);
}

// Much sparser than on land: 250 eligible water tiles give 5.
void WorldGenerator::generateSunkenRuins(std::vector<double>& densities) const {
    placeRuins(*this, densities, false, 0.02, Feature::SUNKEN_RUIN);
}

// ---------------------------------------------------------------------------
// Start positions

Territory* WorldGenerator::findStartTerritory(const SetByID<Territory>& starts) const {
    // A negative priority marks a fit tile and the lowest one wins. On a tie the earlier tile
    // stays. Null means that no tile is fit given the starts already chosen.
    Territory* best = nullptr;
    double bestPriority = 0.0;
    // Every tile is rated in table order: the rating draws for each fit tile.
    for (Territory* territory : getTerritories(world)) {
        const double priority = territory->getStartPriority(starts);
        if (priority < 0.0 && (best == nullptr || priority < bestPriority)) {
            best = territory;
            bestPriority = priority;
        }
    }
    return best;
}

// Gives every non-native player a start, reveals the land around it and adds a colony pod
// operation. With the reserved start, a map needs one more fit tile than it has players.
void WorldGenerator::generateHumans() const {
    std::vector<Player*> players;
    for (Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr && !player->isNative()) {
            player->getPathfinder().init();
            players.push_back(player);
        }
    }
    // Without this check, players.size() - 1 below would wrap around for an empty list.
    if (players.empty()) {
        ORVEK_THROW("The world has no human or computer player to give a start position.");
    }

    SetByID<Territory> starts;
    // One start that nobody holds keeps the real ones away from it.
    Territory* reserved = findStartTerritory(starts);
    if (reserved == nullptr) {
        ORVEK_THROW("The map has no territory fit for a start position.");
    }
    starts.insert(reserved);

    const OperationType& colonyPod = world.getOperationTypeManager().get("ColonyPod");
    // Players choose in random order, so a place early in the player table brings no better start.
    const std::vector<unsigned int> order = orvek::core::getThreadRand().getSequence(static_cast<unsigned int>(players.size() - 1));
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        Player& player = *players[*at];
        // Searched anew for each player, because the priorities depend on the starts given out so
        // far.
        Territory* start = findStartTerritory(starts);
        if (start == nullptr) {
            ORVEK_THROW("The map has no start position left for player " + orvek::core::toString(player.getID()) +
                        " (" + orvek::core::toString(players.size()) + " players).");
        }
        player.setStartTerritory(start);
        player.addRevealedTerritory(*start);
        for (Territory* neighbor : start->getNeighbors()) {
            player.addRevealedTerritory(*neighbor);
        }
        starts.insert(start);
        auto operation = std::make_unique<Operation>(world, colonyPod, player);
        // A computer player's pod is ordered to deploy on its start at once. Other players' pods
        // are added without a territory or an order.
        if (player.isAIControlled()) {
            operation->setTerritory(start);
            operation->setOrderByName("Deploy");
        }
        // The unique_ptr holds the operation until this point, so an exception during its setup
        // does not leak it.
        world.getOperationManager().add(operation.release());
    }
}

// ---------------------------------------------------------------------------
// Native creatures

Player& WorldGenerator::addNativePlayer(const std::string& factionName) const {
    // Creates a computer-controlled native player that knows the whole map and is at war with
    // every human and computer player. Other native players are passed over, so no war is declared
    // between creatures here.
    PlayerManager& players = world.getPlayerManager();
    auto made = std::make_unique<Player>(world, factionName, factionName);
    made->setAIControlled(true);
    made->getPathfinder().init();
    made->exploreAllTerritories();
    Player& player = *made;
    players.add(made.release());
    // A copy, so the loop does not depend on the manager's list staying unchanged while diplomacy
    // runs.
    const std::vector<Player*> others = players.getItems();
    for (Player* other : others) {
        if (other != nullptr && other != &player && !other->isNative()) {
            player.getDiplomacy().performAction(DiplomacyAction::DeclareWar, *other, "", "", "");
        }
    }
    return player;
}

// All the steps share one table, so each creature raises the density for those that follow.
// Changing the order changes which creatures get the emptiest tiles.
void WorldGenerator::generateAliens() const {
    std::vector<double> densities = generateDensitiesAwayFromStarts(*this, &Territory::getNeighborsInTheArea);
    generateBugs(densities);
    generateQueenFlyers(densities);
    generateGiants(densities);
    generateFlyers(densities);
    generateLeviathans(densities);
    generateAspidochs(densities);
    generateSharks(densities);
}

// Places up to count units of one make-up, each on the lowest open tile. Fewer are placed if no
// open tile remains.
void WorldGenerator::generateUnits(std::vector<double>& densities, const Mask& mask, unsigned int count,
                                   Player& player, const std::string& unitTypeName,
                                   const std::string& weaponTypeName, const std::string& deviceTypeName,
                                   const std::string& armorTypeName) const {
    const UnitType& unitType = world.getUnitTypeManager().get(unitTypeName);
    const WeaponType& weaponType = world.getWeaponTypeManager().get(weaponTypeName);
    const DeviceType& deviceType = world.getDeviceTypeManager().get(deviceTypeName);
    const ArmorType& armorType = world.getArmorTypeManager().get(armorTypeName);
    const UnitSpec spec(world, unitType, weaponType, deviceType, armorType);
    for (unsigned int i = 0; i < count; ++i) {
        // The mask is not closed behind a unit; the density alone decides whether the tile can
        // come up again.
        Territory* territory = getLowestDensity(densities, &mask);
        if (territory == nullptr) {
            break;
        }
        // A unit's power is the amount added, so strong creatures keep others further away than
        // weak ones do.
        increaseDensity(*territory, densities, unitType.getPower(nullptr));
        world.getUnitManager().add(new Unit(world, spec, *territory, player));
    }
}

namespace {

// One creature step: its player, then a batch of units of the type over the
// tiles without units that the type may enter and that pass the test.
void placeCreatures(const WorldGenerator& generator, std::vector<double>& densities, const std::string& faction,
                    const std::string& unitTypeName, double share,
                    const std::function<bool(const Territory&, double)>& test) {
    World& world = generator.getWorld();
    // The faction's player is created before the tiles are counted, so it exists even if no tile
    // is eligible.
    Player& player = generator.addNativePlayer(faction);
    const UnitType& unitType = world.getUnitTypeManager().get(unitTypeName);
    const std::vector<Territory*>& territories = getTerritories(world);
    Mask mask(territories.size(), true);
    unsigned int eligible = 0;
    for (const Territory* territory : territories) {
        const unsigned int id = territory->getID();
        // Tiles occupied in an earlier step are skipped. The density is passed to the test so that
        // each creature can decide whether blocked tiles count.
        if (territory->getUnits().empty() && unitType.canEnterTerritory(*territory) && test(*territory, densities.at(id))) {
            mask[id] = false;
            ++eligible;
        }
    }
    // The unit type's name is also used as its weapon type's name, so both tables need an entry
    // under it.
    generator.generateUnits(densities, mask, WorldGenerator::getBatchSize(eligible, share), player, unitTypeName,
                            unitTypeName, "None", "None");
}

// A negative density marks a tile near a player's start, which this test rejects.
bool isOpenLand(const Territory& territory, double density) {
    return density >= 0.0 && territory.isLand();
}

// A water tile with 5 accessible water territories fails and one with 6 passes, which keeps sea
// creatures out of ponds.
bool isOpenSea(const Territory& territory) {
    return territory.isWater() && territory.getAccessibleWaterTerritories() > 5;
}

} // namespace

// Founds hives with a queen and defenders first, then scatters single bugs over the land still
// free of units. Both parts belong to one player.
void WorldGenerator::generateBugs(std::vector<double>& densities) const {
    Player& player = addNativePlayer("Bugs");
    const std::vector<Territory*>& territories = getTerritories(world);
    Mask mask(territories.size(), true);
    unsigned int sites = 0;
    for (const Territory* territory : territories) {
        const unsigned int id = territory->getID();
        if (densities.at(id) >= 0.0 && !territory->isBoundary() && territory->isLand() &&
            territory->getUnits().empty() && !territory->hasFeature(Feature::MOUNTAINS) &&
            !territory->hasFeatureWithType(Feature::RESOURCE_BONUS) &&
            !territory->hasFeatureWithType(Feature::MODIFICATION)) {
            mask[id] = false;
            ++sites;
        }
    }
    orvek::core::Rand& rand = orvek::core::getThreadRand();
    const unsigned int hives = getBatchSize(sites, 0.08);
    for (unsigned int i = 0; i < hives; ++i) {
        Territory* territory = getLowestDensity(densities, &mask);
        if (territory == nullptr) {
            break;
        }
        territory->removeFeatureWithType(Feature::VEGETATION);
        // The tier sets the population band. The draw from 1 to one less than a tier's size is
        // added to 0, 1 or 2 full tiers, so a hive does not sit exactly on a tier boundary.
        const int tier = rand._get(0, 2);
        City* hive = territory->addCity(Feature::HIVE, player);
        // If no city comes back, the site gets no queen or defenders, but it is still closed and
        // its density raised below.
        if (hive != nullptr) {
            const int population = rand._get(1, City::POPULATION_PER_TIER - 1) + tier * City::POPULATION_PER_TIER;
            hive->setPopulation(static_cast<unsigned int>(population));
            // Asked for after the population is set, so that the count can reflect the hive's
            // size.
            const unsigned int defenders = hive->getRecommendedDefenderCount();
            const UnitSpec queen(world, world.getUnitTypeManager().get("BugQueen"),
                                 world.getWeaponTypeManager().get("Bug0"),
                                 world.getDeviceTypeManager().get("HealAreaAlien"),
                                 world.getArmorTypeManager().get("None"));
            world.getUnitManager().add(new Unit(world, queen, *territory, player));
            // Starts at 1 because the queen counts as the first defender: a recommendation of 4
            // gives the queen and three bugs. Each of those is a SpitterBug with a chance of one
            // in four.
            for (unsigned int d = 1; d < defenders; ++d) {
                const std::string name = rand._get(1, 4) == 1 ? "SpitterBug" : "Bug0";
                const UnitSpec spec(world, world.getUnitTypeManager().get(name), world.getWeaponTypeManager().get(name),
                                    world.getDeviceTypeManager().get("None"), world.getArmorTypeManager().get("None"));
                world.getUnitManager().add(new Unit(world, spec, *territory, player));
            }
        }
        // Measured after the units have been created.
        increaseDensity(*territory, densities, territory->getPower(false));
        mask[territory->getID()] = true;
    }

    // Opened again under looser rules: roaming bugs may stand on mountains, bonus tiles and the
    // map's boundary, but not where a unit already is.
    mask.assign(densities.size(), true);
    unsigned int open = 0;
    for (const Territory* territory : territories) {
        const unsigned int id = territory->getID();
        if (densities.at(id) >= 0.0 && territory->isLand() && territory->getUnits().empty()) {
            mask[id] = false;
            ++open;
        }
    }
    const unsigned int roaming = getBatchSize(open, 0.04);
    // Both parts are cut to whole numbers. From 500 open tiles come 20 roamers, split into 15 and
    // 5; from 50 come 2, split into 1 and 0, so small maps lose some to the cut.
    generateUnits(densities, mask, cutCount(roaming * 0.75), player, "Bug0", "Bug0", "None", "None");
    generateUnits(densities, mask, cutCount(roaming * 0.25), player, "SpitterBug", "SpitterBug", "None", "None");
}

// Four units for a hundred eligible tiles; tiles that hold bugs by now are not eligible.
void WorldGenerator::generateQueenFlyers(std::vector<double>& densities) const {
    placeCreatures(*this, densities, "QueenFlyers", "QueenFlyer", 0.04, isOpenLand);
}

void WorldGenerator::generateGiants(std::vector<double>& densities) const {
    placeCreatures(*this, densities, "Giants", "Giant", 0.04, isOpenLand);
}

// Twice the share of the two steps before it, so 300 eligible tiles give 24 units.
void WorldGenerator::generateFlyers(std::vector<double>& densities) const {
    placeCreatures(*this, densities, "Flyers", "Flyer", 0.08, isOpenLand);
}

// The test ignores the density, unlike those of the other creatures. With 2400 open sea tiles, 400
// of them blocked, the number is 6 rather than 5, and getLowestDensity() still passes over the
// blocked ones.
void WorldGenerator::generateLeviathans(std::vector<double>& densities) const {
    // Blocked tiles count toward the number; none receives a unit.
    placeCreatures(*this, densities, "Leviathans", "Leviathan", 0.0025,
                   [](const Territory& territory, double) { return isOpenSea(territory); });
}

// Same share as for the leviathans, but taken from unblocked tiles: 2000 of them give 5 units.
void WorldGenerator::generateAspidochs(std::vector<double>& densities) const {
    placeCreatures(*this, densities, "Aspidochs", "Aspidoch", 0.0025,
                   [](const Territory& territory, double density) { return density >= 0.0 && isOpenSea(territory); });
}

// Runs last and with a far larger share than the other sea creatures: 2000 eligible tiles give 60
// units, spread around those already placed.
void WorldGenerator::generateSharks(std::vector<double>& densities) const {
    placeCreatures(*this, densities, "Sharks", "Shark", 0.03,
                   [](const Territory& territory, double density) { return density >= 0.0 && isOpenSea(territory); });
}

} // namespace tarsune::world
