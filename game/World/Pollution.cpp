#include "game/World/Pollution.h"

namespace tarsune::world {

Pollution::Pollution(World& world) : world(world) {}

Pollution::~Pollution() = default;

} // namespace tarsune::world
