/*
 * Declares the manager of standing producables; the extern template line leaves the code of its
 * resource manager base to one source file.
 */
#pragma once

#include "game/World/InfiniteProducable.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::InfiniteProducable>;

namespace tarsune::world {

class InfiniteProducableManager : public WorldDataManager<InfiniteProducable> {
public:
    explicit InfiniteProducableManager(orvek::core::ResourceFactory<InfiniteProducable>* factory);
    ~InfiniteProducableManager() override;
};

} // namespace tarsune::world
