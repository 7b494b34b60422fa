/*
 * Holds the single explicit instantiation of the resource manager for weapon types and passes the
 * factory on.
 */
#include "game/World/WeaponTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::WeaponType>;

namespace tarsune::world {

WeaponTypeManager::WeaponTypeManager(orvek::core::ResourceFactory<WeaponType>* factory) : WorldDataManager<WeaponType>(factory) {}

WeaponTypeManager::~WeaponTypeManager() = default;

} // namespace tarsune::world
