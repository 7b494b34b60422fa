#pragma once

#include "game/World/Technology.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::Technology>;

namespace tarsune::world {

class TechnologyManager : public WorldDataManager<Technology> {
public:
    explicit TechnologyManager(orvek::core::ResourceFactory<Technology>* factory);
    ~TechnologyManager() override;

    // The cost of every technology that is not hidden, under the parameters.
    double getTotalCost(const WorldParameters* parameters) const;
};

} // namespace tarsune::world
