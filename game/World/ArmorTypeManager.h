/*
 * Declares the manager of armor types; its extern template makes including files rely on the
 * instantiation in the source file.
 */
#pragma once

#include "game/World/ArmorType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::ArmorType>;

namespace tarsune::world {

class ArmorTypeManager : public WorldDataManager<ArmorType> {
public:
    explicit ArmorTypeManager(orvek::core::ResourceFactory<ArmorType>* factory);
    ~ArmorTypeManager() override;
};

} // namespace tarsune::world
