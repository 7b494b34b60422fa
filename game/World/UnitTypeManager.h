/*
 * Declares the manager of unit types; the extern template leaves instantiating the resource
 * manager to the one matching source file.
 */
#pragma once

#include "game/World/UnitType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::UnitType>;

namespace tarsune::world {

class UnitTypeManager : public WorldDataManager<UnitType> {
public:
    explicit UnitTypeManager(orvek::core::ResourceFactory<UnitType>* factory);
    ~UnitTypeManager() override;
};

} // namespace tarsune::world
