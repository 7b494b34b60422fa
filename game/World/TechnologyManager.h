#pragma once

#include "game/World/Technology.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::Technology>;

namespace tarsune::world {

class TechnologyManager : public WorldDataManager<Technology> {
public:
    explicit TechnologyManager(orvek::core::ResourceFactory<Technology>* factory);
    ~TechnologyManager() override;
};

} // namespace tarsune::world
