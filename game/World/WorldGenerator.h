#pragma once

namespace tarsune::world {

class World;

// The world generator: land, ecoregions, resources, natives and start positions.
class WorldGenerator {
public:
    explicit WorldGenerator(World& world);
    ~WorldGenerator();
    WorldGenerator(const WorldGenerator&) = delete;
    WorldGenerator& operator=(const WorldGenerator&) = delete;

    World& getWorld() const { return world; }

    // Creates a territory for every tile, row by row with x fastest (so tile
    // (x, y) takes ID y x width + x), and links the neighbourhoods.
    void generateTerritories() const;
    // Links the six adjacent tiles of every territory, wrapping at the map
    // edges, then fills the distant neighbourhoods. Throws when a tile of the
    // map has no territory.
    void setNeighbors() const;

private:
    World& world;
};

} // namespace tarsune::world
