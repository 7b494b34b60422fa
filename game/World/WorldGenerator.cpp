#include "game/World/WorldGenerator.h"

namespace tarsune::world {

WorldGenerator::WorldGenerator(World& world) : world(world) {}

WorldGenerator::~WorldGenerator() = default;

} // namespace tarsune::world
