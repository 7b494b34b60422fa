#pragma once

#include <string>

namespace tarsune::core {

// The screenshot folder (below the per-user data directory in force at each
// call) and the screenshots' base file names.
class ScreenShots {
public:
    ScreenShots() = delete;

    static std::string getDirectory();

    static const std::string CLIENTBASE;
    static const std::string UPDATERBASE;
};

} // namespace tarsune::core
