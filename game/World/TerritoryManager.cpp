/*
 * Turns tile coordinates into slots of the territory table, runs the turn step over that table and
 * works out how much water each tile can reach. Lookups go through containsByCoordinates, which
 * gives null for a miss; getByCoordinates turns the null into an exception. The water pass sizes
 * the bodies first and hands the sizes out afterwards, so the neighbour links must be in place
 * before it runs.
 */
#include "game/World/TerritoryManager.h"

#include <algorithm>
#include <vector>

#include "engine/Core/Exception.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

TerritoryManager::TerritoryManager(World& world) : world(world) {}

TerritoryManager::~TerritoryManager() = default;

Territory* TerritoryManager::containsByCoordinates(const orvek::core::Vector& coordinates) const {
    const orvek::core::Vector dimension = world.getParameters().getDimension();
    // Without at least one tile on each axis there is no slot to name, so the lookup ends before
    // wrapping.
    if (dimension.getX() < 1.0f || dimension.getY() < 1.0f) {
        return nullptr;
    }
    const orvek::core::Vector wrapped = world.getCoordinatesWrapped(coordinates);
    // With a width of 100, tile (3, 2) gives 2 x 100 + 3 = slot 203.
    const double index = static_cast<double>(wrapped.getY()) * static_cast<double>(dimension.getX()) +
                         static_cast<double>(wrapped.getX());
    // A NaN or a negative index names no slot.
    if (!(index >= 0.0) || index >= static_cast<double>(entities.size())) {
        return nullptr;
    }
    // The range test has to come before this cast: converting a NaN or an out-of-range double to
    // an integer is undefined.
    return entities[static_cast<std::size_t>(index)];
}

Territory& TerritoryManager::getByCoordinates(const orvek::core::Vector& coordinates) const {
    Territory* territory = containsByCoordinates(coordinates);
    if (territory == nullptr) {
        ORVEK_THROW("Territory with coordinates " + coordinates.toString() + " does not exist.");
    }
    return *territory;
}

void TerritoryManager::setAccessibleWaterTerritories() const {
    // Each connected body of water (boundary tiles left out) is flooded once
    // and numbered; a water tile reaches its body, a land tile every body
    // that touches it.
    static constexpr unsigned int NONE = ~0u;
    std::vector<unsigned int> bodyOf(entities.size(), NONE);
    std::vector<unsigned int> bodySizes;
    std::vector<const Territory*> stack;
    const auto isOpenWater = [](const Territory& territory) { return !territory.isBoundary() && territory.isWater(); };
    // The reference holds only until a later call grows the table, so it is read or written at
    // once and not kept.
    const auto slot = [&bodyOf](const Territory& territory) -> unsigned int& {
        if (territory.getID() >= bodyOf.size()) {
            bodyOf.resize(static_cast<std::size_t>(territory.getID()) + 1, NONE);
        }
        return bodyOf[territory.getID()];
    };
    for (const Territory* start : entities) {
        if (start == nullptr || !isOpenWater(*start) || slot(*start) != NONE) {
            continue;
        }
        // The number is the index its size will get in bodySizes, which is why the size is pushed
        // only once the flood ends.
        const auto body = static_cast<unsigned int>(bodySizes.size());
        unsigned int size = 1;
        slot(*start) = body;
        stack.assign(1, start);
        while (!stack.empty()) {
            const Territory* current = stack.back();
            stack.pop_back();
            for (const Territory* neighbor : current->getNeighbors()) {
                if (!isOpenWater(*neighbor) || slot(*neighbor) != NONE) {
                    continue;
                }
                // Marked when pushed, not when popped, so a tile reached from two sides is counted
                // once.
                slot(*neighbor) = body;
                ++size;
                stack.push_back(neighbor);
            }
        }
        bodySizes.push_back(size);
    }
    std::vector<unsigned int> touching;
    for (Territory* territory : entities) {
        if (territory == nullptr || territory->isBoundary()) {
            continue;
        }
        if (territory->isWater()) {
            // The first pass numbered every open water tile in the table, so the slot cannot hold
            // NONE here.
            territory->setAccessibleWaterTerritories(bodySizes[slot(*territory)]);
            continue;
        }
        touching.clear();
        unsigned int count = 0;
        for (const Territory* neighbor : territory->getNeighbors()) {
            if (!isOpenWater(*neighbor)) {
                continue;
            }
            const unsigned int body = slot(*neighbor);
            // A coast touching three tiles of a body of 40 and one of a body of 5 counts 45, not
            // 125.
            if (std::find(touching.begin(), touching.end(), body) == touching.end()) {
                touching.push_back(body);
                count += bodySizes[body];
            }
        }
        territory->setAccessibleWaterTerritories(count);
    }
}

void TerritoryManager::process() {
    for (Territory* territory : entities) {
        if (territory != nullptr) {
            territory->process();
        }
    }
}

} // namespace tarsune::world
