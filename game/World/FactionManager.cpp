/*
 * Holds the explicit instantiation of the faction resource manager and passes the factory on to
 * WorldDataManager.
 */
#include "game/World/FactionManager.h"

template class orvek::core::ResourceManager<tarsune::world::Faction>;

namespace tarsune::world {

FactionManager::FactionManager(orvek::core::ResourceFactory<Faction>* factory) : WorldDataManager<Faction>(factory) {}

FactionManager::~FactionManager() = default;

} // namespace tarsune::world
