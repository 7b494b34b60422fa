#include "engine/Core/ProcessManager.h"

namespace orvek::core {

ProcessManager::~ProcessManager() = default;

} // namespace orvek::core
