#include "game/World/Sorter.h"

namespace tarsune::world {

Sorter::Sorter(World& world) : world(world) {}

Sorter::~Sorter() = default;

} // namespace tarsune::world
