/*
 * Instantiates the resource manager template for operation types in this one place and hands the
 * factory on to the base class.
 */
#include "game/World/OperationTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::OperationType>;

namespace tarsune::world {

OperationTypeManager::OperationTypeManager(orvek::core::ResourceFactory<OperationType>* factory) : WorldDataManager<OperationType>(factory) {}

OperationTypeManager::~OperationTypeManager() = default;

} // namespace tarsune::world
