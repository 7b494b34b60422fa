#pragma once

#include <string>

namespace tarsune::core {

// Settings folder and files, relative to the per-user data directory (whoever
// uses a name joins that directory in front of it).
class Config {
public:
    Config() = delete;

    static const std::string DIRECTORY;
    static const std::string DIRECTORY_UNIT_DESIGNS;
    static const std::string CLIENT;
    static const std::string EDITOR;
    static const std::string MASTER_SERVER;
    static const std::string SERVER;
    static const std::string UPDATER;
};

} // namespace tarsune::core
