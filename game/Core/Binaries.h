#pragma once

#include <string>

namespace tarsune::core {

// The executables, relative to the process's working directory.
class Binaries {
public:
    Binaries() = delete;

    static const std::string DIRECTORY;
    static const std::string CLIENT;
    static const std::string SERVER;
    static const std::string UPDATER;
};

} // namespace tarsune::core
