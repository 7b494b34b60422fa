#include "game/World/Territory.h"

#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/World.h"

namespace tarsune::world {

const double Territory::WIDTH = 256.0;
const double Territory::HEIGHT = 222.0;
const double Territory::HALF_WIDTH = 128.0;
const double Territory::HALF_HEIGHT = 111.0;
const int Territory::BOUNDARY = 1;

Territory::Territory(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      world(world),
      coordinates(0.0f, 0.0f, 0.0f, 1.0f),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      boundary(false),
      land(false),
      landNeighbor(false),
      waterNeighbor(false),
      obstructingSight(false) {}

Territory::~Territory() = default;

void Territory::setCoordinates(const orvek::core::Vector& value) {
    coordinates = value;
    boundary = false;
    position = world.getPosition(coordinates);
}

bool Territory::hasFeature(const std::string& name) const {
    for (const Feature* feature : features) {
        if (feature->getName() == name) {
            return true;
        }
    }
    return false;
}

Player* Territory::getControllingPlayer() const {
    return controllingCity != nullptr ? controllingCity->getPlayer() : nullptr;
}

} // namespace tarsune::world
