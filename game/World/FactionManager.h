/*
 * Declares the world data manager for factions and keeps including files from instantiating its
 * resource manager template themselves.
 */
#pragma once

#include "game/World/Faction.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::Faction>;

namespace tarsune::world {

class FactionManager : public WorldDataManager<Faction> {
public:
    explicit FactionManager(orvek::core::ResourceFactory<Faction>* factory);
    ~FactionManager() override;
};

} // namespace tarsune::world
