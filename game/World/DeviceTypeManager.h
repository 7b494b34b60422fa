/*
 * Declares the device type manager and spares including files from instantiating its resource
 * manager template, which is instantiated once elsewhere.
 */
#pragma once

#include "game/World/DeviceType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::DeviceType>;

namespace tarsune::world {

class DeviceTypeManager : public WorldDataManager<DeviceType> {
public:
    explicit DeviceTypeManager(orvek::core::ResourceFactory<DeviceType>* factory);
    ~DeviceTypeManager() override;
};

} // namespace tarsune::world
