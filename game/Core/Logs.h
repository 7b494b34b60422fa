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
    // Where a crash leaves the copy of a log file: the log folder, the log
    // file's name without its extension and ".error.log".
    static std::string getErrorFile(const std::string& logFile);
};

} // namespace tarsune::core
