#include "game/World/Serializer.h"

namespace tarsune::world {

Serializer::Serializer(World& world) : world(world) {}

Serializer::~Serializer() = default;

} // namespace tarsune::world
