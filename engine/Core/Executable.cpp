/*
 * Holds the program's name and start path as given by the setters, and answers questions about its
 * file. getFileName and isInWorkingDirectory rest on the stored path, while getSystemPath asks the
 * system instead.
 */
#include "engine/Core/Executable.h"

#include <filesystem>
#include <system_error>

namespace orvek::core {

std::string Executable::name;
std::string Executable::path;

const std::string& Executable::getName() { return name; }
const std::string& Executable::getPath() { return path; }
void Executable::setName(const std::string& value) { name = value; }
void Executable::setPath(const std::string& value) { path = value; }

std::string Executable::getFileName() {
    const std::size_t slash = path.find_last_of('/');
    // A path without a slash is already the file name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Executable::isInWorkingDirectory() {
    const std::filesystem::path candidate = std::filesystem::current_path().string() + "/" + getFileName();
    // symlink_status does not follow links, so even a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(candidate));
}

std::string Executable::getSystemPath() {
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : own.string();
}

} // namespace orvek::core
