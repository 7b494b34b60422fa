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

private:
    World& world;
};

} // namespace tarsune::world
