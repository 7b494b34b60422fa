#pragma once

#include "engine/Core/EntityManager.h"
#include "engine/Core/Vector.h"
#include "game/World/Territory.h"

namespace tarsune::world {

class World;

// The world's table of territories; the territory of tile (x, y) sits in
// slot y x width + x, and lookups by coordinates wrap on both axes.
class TerritoryManager : public orvek::core::EntityManager<Territory> {
public:
    explicit TerritoryManager(World& world);
    ~TerritoryManager() override;

    const std::vector<Territory*>& getItems() const { return entities; }

    // The territory at the coordinates after wrapping, or null.
    Territory* containsByCoordinates(const orvek::core::Vector& coordinates) const;
    // The same; throws when there is none.
    Territory& getByCoordinates(const orvek::core::Vector& coordinates) const;
    // The water counts of every territory that is not a boundary tile.
    void setAccessibleWaterTerritories() const;
    // The turn step of every territory, in ID order.
    void process();

    // Whether every territory's neighbours have it as a neighbour in turn,
    // as the last linking of the map found: then a territory lies within
    // some steps of another exactly when the other lies within as many of it.
    bool areNeighborsMutual() const { return neighborsMutual; }
    void setNeighborsMutual(bool value) { neighborsMutual = value; }

private:
    World& world;
    bool neighborsMutual = false;
};

} // namespace tarsune::world
