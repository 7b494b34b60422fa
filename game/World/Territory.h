#pragma once

#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/Vector.h"

namespace tarsune::world {

class City;
class Feature;
class Player;
class World;

// One hexagonal tile of the map. Its ID is its slot in the territory table.
class Territory : public orvek::core::Messenger, public orvek::core::Entity, public orvek::core::Serializable {
public:
    static const double WIDTH;
    static const double HEIGHT;
    static const double HALF_WIDTH;
    static const double HALF_HEIGHT;
    static const int BOUNDARY;

    explicit Territory(World& world);
    ~Territory() override;
    Territory(const Territory&) = delete;
    Territory& operator=(const Territory&) = delete;

    World& getWorld() const { return world; }
    const orvek::core::Vector& getCoordinates() const { return coordinates; }
    const orvek::core::Vector& getPosition() const { return position; }
    // Stores the tile coordinates, clears the boundary flag and places the
    // centre at the world's position of the tile.
    void setCoordinates(const orvek::core::Vector& value);
    bool isBoundary() const { return boundary; }
    bool isLand() const { return land; }
    bool isWater() const { return !land; }
    void setLand(bool value) { land = value; }
    bool hasLandNeighbor() const { return landNeighbor; }
    void setLandNeighbor(bool value) { landNeighbor = value; }
    bool hasWaterNeighbor() const { return waterNeighbor; }
    void setWaterNeighbor(bool value) { waterNeighbor = value; }
    bool isObstructingSight() const { return obstructingSight; }
    const std::vector<Feature*>& getFeatures() const { return features; }
    // One of the features on the tile has the name.
    bool hasFeature(const std::string& name) const;
    // The city whose area holds the tile, or null.
    City* getControllingCity() const { return controllingCity; }
    void setControllingCity(City* value) { controllingCity = value; }
    // The owner of the controlling city, or null when no city controls it.
    Player* getControllingPlayer() const;

private:
    World& world;
    orvek::core::Vector coordinates;
    orvek::core::Vector position;
    bool boundary;
    bool land;
    bool landNeighbor;
    bool waterNeighbor;
    std::vector<Feature*> features;
    bool obstructingSight;
    City* controllingCity = nullptr;
};

} // namespace tarsune::world
