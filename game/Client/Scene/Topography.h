#pragma once

#include <memory>

#include "engine/Core/Vector.h"
#include "game/World/Feature.h"

namespace orvek::video {
class Video;
}

namespace tarsune::world {
class Territory;
class World;
} // namespace tarsune::world

namespace tarsune::client::scene {

class Heightfield;
class HeightfieldManager;
class WorldScene;

// The relief of the map: one world heightfield composed from the ground
// stamps of every territory's features, and the conversions between map
// positions, heightfield coordinates and territory coordinates.
class Topography {
public:
    static constexpr unsigned int CELLS = 8;
    static constexpr unsigned int TILES_TERRAIN = 4;
    static constexpr unsigned int TILES_MASKS = 4;
    // From the territory size of 256 x 222 map units.
    static constexpr float CELL_WIDTH = 256.0f / CELLS;
    static constexpr float CELL_HEIGHT = 222.0f / CELLS;
    static constexpr float HEIGHT = 256.0f;
    static constexpr float BASE = -0.5f * HEIGHT;
    static constexpr float GRID_BASE = BASE + 0.6f * HEIGHT;
    static constexpr float WATER = BASE + 0.5f * HEIGHT;

    Topography(WorldScene& scene, HeightfieldManager& heightfieldManager);
    // Without a scene: over a world and the stamps alone.
    Topography(tarsune::world::World& world, HeightfieldManager& heightfieldManager);
    ~Topography();
    Topography(const Topography&) = delete;
    Topography& operator=(const Topography&) = delete;

    // Composes the world heightfield. A stamp the manager does not hold, or
    // one whose file did not load, is skipped with a warning.
    void build();

    // The ground records of the territory's features, combined in feature order.
    static tarsune::world::Feature::Ground getGround(const tarsune::world::Territory& territory);

    Heightfield& getHeightfield() const { return *heightfield; }

    static orvek::core::Vector getHeightfieldCoordinatesByPosition2D(const orvek::core::Vector& position);
    static orvek::core::Vector getFlatPositionByHeightfieldCoordinates(const orvek::core::Vector& coordinates);
    float getHeightByHeightfieldCoordinates(const orvek::core::Vector& coordinates) const;
    float getHeightByPosition2D(const orvek::core::Vector& position) const;
    float getClampedHeightByPosition2D(const orvek::core::Vector& position) const;
    orvek::core::Vector getPositionByPosition2D(const orvek::core::Vector& position) const;
    orvek::core::Vector getClampedPositionByPosition(const orvek::core::Vector& position) const;
    orvek::core::Vector getPositionByHeightfieldCoordinates(const orvek::core::Vector& coordinates) const;
    orvek::core::Vector getClampedPositionByHeightfieldCoordinates(const orvek::core::Vector& coordinates) const;
    orvek::core::Vector getNormalByPosition2D(const orvek::core::Vector& position) const;
    float getSlopeByHeightfieldCoordinates(const orvek::core::Vector& coordinates) const;
    static orvek::core::Vector getTerritoryCoordinatesByPosition(const orvek::core::Vector& position);

    // Raises the world heightfield under the territory at the coordinates by one
    // ground entry, capped by its mask; stamps combine by maximum.
    void stamp(const orvek::core::Vector& coordinates, const tarsune::world::Feature::Heightfield& entry);

private:

    std::unique_ptr<Heightfield> heightfield;
    HeightfieldManager& heightfieldManager;
    tarsune::world::World& world;
};

} // namespace tarsune::client::scene
