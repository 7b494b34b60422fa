/*
 * Declares the manager of weapon types; the extern template leaves instantiating the resource
 * manager to the one matching source file.
 */
#pragma once

#include "game/World/WeaponType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::WeaponType>;

namespace tarsune::world {

class WeaponTypeManager : public WorldDataManager<WeaponType> {
public:
    explicit WeaponTypeManager(orvek::core::ResourceFactory<WeaponType>* factory);
    ~WeaponTypeManager() override;
};

} // namespace tarsune::world
