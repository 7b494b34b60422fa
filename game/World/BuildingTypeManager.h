/*
 * Declares the manager that hands out building types by name, and keeps including files from
 * instantiating its base template again.
 */
#pragma once

#include "game/World/BuildingType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::BuildingType>;

namespace tarsune::world {

class BuildingTypeManager : public WorldDataManager<BuildingType> {
public:
    explicit BuildingTypeManager(orvek::core::ResourceFactory<BuildingType>* factory);
    ~BuildingTypeManager() override;
};

} // namespace tarsune::world
