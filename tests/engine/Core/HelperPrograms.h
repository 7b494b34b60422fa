#pragma once

#include <string>

#include "tests/support/TestFolders.h"

// The helper programs the core's tests start (tests/engine/Core/programs).

namespace coretesting {

inline const std::string PROCESS_HELPER = std::string(TEST_PROGRAMS_DIR) + "/ProcessHelper";
inline const std::string SHARED_MEMORY_HELPER = std::string(TEST_PROGRAMS_DIR) + "/SharedMemoryHelper";

} // namespace coretesting
