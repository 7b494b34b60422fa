#include "game/World/City.h"

#include "game/World/Territory.h"

namespace tarsune::world {

const double City::SELL_MULTIPLIER = 0.25;
const double City::CREDITS_PER_PRODUCTION = 8.0;

City::City(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), player(nullptr), territory(nullptr), world(world) {}

City::~City() = default;

bool City::hasCoast() const {
    return territory != nullptr && territory->hasWaterNeighbor();
}

} // namespace tarsune::world
