#pragma once

#include <string>

namespace orvek::core {

// The running program's name and the path it was started through; written once
// at start-up on the main thread, read from anywhere afterwards.
class Executable {
public:
    Executable() = delete;

    static const std::string& getName();
    static const std::string& getPath();
    static void setName(const std::string& name);
    static void setPath(const std::string& path);

    // The last component of the path ("Tarsune" for "../Binaries/Tarsune").
    static std::string getFileName();
    // Whether anything named getFileName() exists in the working directory.
    // File-system failures other than a missing entry throw
    // std::filesystem::filesystem_error.
    static bool isInWorkingDirectory();
    // The absolute path of the running program's file as the system knows it
    // (/proc/self/exe); empty when it cannot be read.
    static std::string getSystemPath();

private:
    static std::string name;
    static std::string path;
};

} // namespace orvek::core
