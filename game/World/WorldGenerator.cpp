#include "game/World/WorldGenerator.h"

#include <cmath>

#include "engine/Core/Vector.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

WorldGenerator::WorldGenerator(World& world) : world(world) {}

WorldGenerator::~WorldGenerator() = default;

void WorldGenerator::generateTerritories() const {
    const orvek::core::Vector& dimension = world.getParameters().getDimension();
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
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

void WorldGenerator::setNeighbors() const {
    const orvek::core::Vector& dimension = world.getParameters().getDimension();
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
    TerritoryManager& territories = world.getTerritoryManager();
    for (int y = 0; y < height; ++y) {
        // Odd rows lie half a tile further east.
        const bool odd = static_cast<long>(std::lround(static_cast<double>(y))) % 2 != 0;
        const int a = odd ? 1 : 0;
        const int g = odd ? 0 : -1;
        for (int x = 0; x < width; ++x) {
            Territory& territory = territories.getByCoordinates(
                orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
            const int candidates[6][2] = {{x + g, y + 1}, {x + a, y + 1}, {x + 1, y},
                                          {x + a, y - 1}, {x + g, y - 1}, {x - 1, y}};
            for (const auto& candidate : candidates) {
                Territory* neighbor = territories.containsByCoordinates(orvek::core::Vector(
                    static_cast<float>(candidate[0]), static_cast<float>(candidate[1]), 0.0f, 1.0f));
                if (neighbor != nullptr) {
                    territory.addNeighbor(*neighbor);
                }
            }
        }
    }
    for (Territory* territory : territories.getItems()) {
        if (territory != nullptr) {
            territory->setDistantNeighborsAndTerritories();
        }
    }
}

} // namespace tarsune::world
