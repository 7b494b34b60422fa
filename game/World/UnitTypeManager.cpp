/*
 * Holds the single explicit instantiation of the resource manager for unit types and passes the
 * factory to the base.
 */
#include "game/World/UnitTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::UnitType>;

namespace tarsune::world {

UnitTypeManager::UnitTypeManager(orvek::core::ResourceFactory<UnitType>* factory) : WorldDataManager<UnitType>(factory) {}

UnitTypeManager::~UnitTypeManager() = default;

} // namespace tarsune::world
