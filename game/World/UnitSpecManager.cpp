#include "game/World/UnitSpecManager.h"

namespace tarsune::world {

UnitSpecManager::UnitSpecManager(World& world) : world(world) {}

UnitSpecManager::~UnitSpecManager() = default;

} // namespace tarsune::world
