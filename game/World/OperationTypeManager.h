/*
 * Gives operation types a manager class of their own; the extern declaration spares including
 * files from instantiating the resource manager template themselves.
 */
#pragma once

#include "game/World/OperationType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::OperationType>;

namespace tarsune::world {

class OperationTypeManager : public WorldDataManager<OperationType> {
public:
    explicit OperationTypeManager(orvek::core::ResourceFactory<OperationType>* factory);
    ~OperationTypeManager() override;
};

} // namespace tarsune::world
