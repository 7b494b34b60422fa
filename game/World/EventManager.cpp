#include "game/World/EventManager.h"

namespace tarsune::world {

EventManager::EventManager(World& world) : world(world) {}

EventManager::~EventManager() = default;

} // namespace tarsune::world
