#include "game/World/TerritoryManager.h"

#include "engine/Core/Exception.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

TerritoryManager::TerritoryManager(World& world) : world(world) {}

TerritoryManager::~TerritoryManager() = default;

Territory* TerritoryManager::containsByCoordinates(const orvek::core::Vector& coordinates) const {
    const orvek::core::Vector dimension = world.getParameters().getDimension();
    if (dimension.getX() < 1.0f || dimension.getY() < 1.0f) {
        return nullptr;
    }
    const orvek::core::Vector wrapped = world.getCoordinatesWrapped(coordinates);
    const double index = static_cast<double>(wrapped.getY()) * static_cast<double>(dimension.getX()) +
                         static_cast<double>(wrapped.getX());
    // A NaN or a negative index names no slot.
    if (!(index >= 0.0) || index >= static_cast<double>(entities.size())) {
        return nullptr;
    }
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
    for (Territory* territory : entities) {
        if (territory != nullptr && !territory->isBoundary()) {
            territory->setAccessibleWaterTerritories();
        }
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
