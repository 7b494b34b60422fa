/*
 * Holds the one explicit instantiation of the device type resource manager, which the header
 * declares extern.
 */
#include "game/World/DeviceTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::DeviceType>;

namespace tarsune::world {

DeviceTypeManager::DeviceTypeManager(orvek::core::ResourceFactory<DeviceType>* factory) : WorldDataManager<DeviceType>(factory) {}

DeviceTypeManager::~DeviceTypeManager() = default;

} // namespace tarsune::world
