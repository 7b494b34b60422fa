#pragma once

#include "engine/Core/DataManager.h"
#include "engine/Core/Process.h"

namespace orvek::core {

// The named child processes of the program ("Server" for the local game
// server). Destroying or replacing an entry destroys its Process object but
// never ends the child.
class ProcessManager : public DataManager<Process> {
public:
    ProcessManager() = default;
    ~ProcessManager() override;
};

} // namespace orvek::core
