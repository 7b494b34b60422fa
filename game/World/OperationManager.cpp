#include "game/World/OperationManager.h"

namespace tarsune::world {

OperationManager::OperationManager() = default;

OperationManager::~OperationManager() = default;

} // namespace tarsune::world
