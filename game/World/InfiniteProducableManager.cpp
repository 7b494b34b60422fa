/*
 * Holds the single explicit instantiation of the resource manager for standing producables, which
 * the extern declaration in the header relies on.
 */
#include "game/World/InfiniteProducableManager.h"

template class orvek::core::ResourceManager<tarsune::world::InfiniteProducable>;

namespace tarsune::world {

InfiniteProducableManager::InfiniteProducableManager(orvek::core::ResourceFactory<InfiniteProducable>* factory) : WorldDataManager<InfiniteProducable>(factory) {}

InfiniteProducableManager::~InfiniteProducableManager() = default;

} // namespace tarsune::world
