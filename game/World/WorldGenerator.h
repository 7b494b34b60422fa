#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "game/World/ByID.h"
#include "game/World/Territory.h"

namespace tarsune::world {

class Player;
class World;

// The world generator: land, ecoregions, resources, natives and start positions.
// Its settings come from "WorldGenerator.xml"; every draw is taken from the
// calling thread's generator in a fixed order, so one seed always gives the
// same world.
class WorldGenerator {
public:
    // The width in tiles of the map's margin in x and in y.
    static const orvek::core::Vector BORDER;

    explicit WorldGenerator(World& world);
    ~WorldGenerator();
    WorldGenerator(const WorldGenerator&) = delete;
    WorldGenerator& operator=(const WorldGenerator&) = delete;

    World& getWorld() const { return world; }

    // Reads the settings. Every element and attribute is required; any
    // failure throws an orvek::core::Exception whose text names the file and
    // the missing or unreadable key. What was read before the failure stays.
    // The name lists are appended to, never cleared.
    void setFromFile(const std::string& path);

    const std::vector<std::string>& getLandEcoregions() const { return landEcoregions; }
    const std::vector<std::string>& getWaterEcoregions() const { return waterEcoregions; }
    const std::vector<std::string>& getLandVegetation() const { return landVegetation; }
    // The settings of a map shape (0 archipelago, 1 continents, 2 pangea).
    double getLandTerritories(unsigned int shape) const { return landTerritories.at(shape); }
    double getPatchSizeMin(unsigned int shape) const { return patchSizeMin.at(shape); }
    double getPatchSizeMax(unsigned int shape) const { return patchSizeMax.at(shape); }

    // The whole generation onto an empty territory table: the landscape, the
    // start positions, the ruins and the native creatures.
    void generate() const;
    void generateLandscape() const;

    // Creates a territory for every tile, row by row with x fastest (so tile
    // (x, y) takes ID y x width + x), and links the neighbourhoods.
    void generateTerritories() const;
    // Links the six adjacent tiles of every territory, wrapping at the map
    // edges, then fills the distant neighbourhoods. Throws when a tile of the
    // map has no territory.
    void setNeighbors() const;
    // 1 on the first row, 0 on the middle row, symmetric about the middle.
    double getLatitude(const Territory& territory) const;

    // Land: patches raised one by one, each from the unused tile with the
    // least land around it.
    void generateLand() const;
    // A connected patch of at most size tiles from the seed, over tiles whose
    // bit in used is clear; the bits of the patch's tiles are set.
    std::vector<Territory*> generatePatch(Territory& seed, unsigned int size, std::vector<bool>& used) const;

    void generateEcoregions() const;
    void generateTerrain() const;
    void generateVegetation() const;

    // The density table spreads placements: each takes the lowest value and
    // raises the values around it. A negative value blocks a tile.
    std::vector<double> generateDensities() const;
    // A tile of the lowest value that is not blocked and not masked, drawn
    // among equals; null without a draw when there is none.
    Territory* getLowestDensity(const std::vector<double>& densities, const std::vector<bool>* mask) const;
    // Adds amount x (1 - 0.1 d)^5 to every unblocked tile within 10 tiles.
    void increaseDensity(const Territory& territory, std::vector<double>& densities, double amount) const;
    void generateResourceBoni() const;
    void generateRuins() const;
    void generateLandRuins(std::vector<double>& densities) const;
    void generateSunkenRuins(std::vector<double>& densities) const;

    // Start positions and colony pods of the human and computer players.
    Territory* findStartTerritory(const SetByID<Territory>& starts) const;
    void generateHumans() const;

    // The native creature players, their units and hives.
    Player& addNativePlayer(const std::string& factionName) const;
    void generateAliens() const;
    void generateUnits(std::vector<double>& densities, const std::vector<bool>& mask, unsigned int count,
                       Player& player, const std::string& unitTypeName, const std::string& weaponTypeName,
                       const std::string& deviceTypeName, const std::string& armorTypeName) const;
    void generateBugs(std::vector<double>& densities) const;
    void generateQueenFlyers(std::vector<double>& densities) const;
    void generateGiants(std::vector<double>& densities) const;
    void generateFlyers(std::vector<double>& densities) const;
    void generateLeviathans(std::vector<double>& densities) const;
    void generateAspidochs(std::vector<double>& densities) const;
    void generateSharks(std::vector<double>& densities) const;

    // The number of items a placement batch of the share places among n
    // eligible tiles: min(n, max(1, round(n x share))), 0 when n is 0.
    static unsigned int getBatchSize(unsigned int eligible, double share);

private:
    std::vector<std::string> landEcoregions;
    std::vector<std::string> waterEcoregions;
    std::array<double, 4> landTerritories;
    std::array<double, 4> patchSizeMax;
    std::array<double, 4> patchSizeMin;
    std::vector<std::string> landVegetation;
    World& world;
};

} // namespace tarsune::world
