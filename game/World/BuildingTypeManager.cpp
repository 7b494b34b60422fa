/*
 * Compiles the single instantiation of the building type resource manager and passes the given
 * factory on to its base class.
 */
#include "game/World/BuildingTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::BuildingType>;

namespace tarsune::world {

BuildingTypeManager::BuildingTypeManager(orvek::core::ResourceFactory<BuildingType>* factory) : WorldDataManager<BuildingType>(factory) {}

BuildingTypeManager::~BuildingTypeManager() = default;

} // namespace tarsune::world
