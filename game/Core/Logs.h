#pragma once

#include <string>

namespace tarsune::core {

// The log folder and the programs' log files, joined to the per-user data
// directory in force at each call.
class Logs {
public:
    Logs() = delete;

    static std::string getDirectory();
    // The client's log file.
    static std::string getClienFile();
    static std::string getMasterServerFile();
    static std::string getServerFile();
    static std::string getUpdaterFile();
};

} // namespace tarsune::core
