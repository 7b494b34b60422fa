#include "engine/Cinematics/Clip.h"

#include <filesystem>
#include <system_error>

namespace orvek::cinematics {

namespace {

// The engine's resource reads the modification time of an existing file; a
// clip's file is looked at only when it is opened, where a missing one is an
// error of open.
std::string existing(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

} // namespace

Clip::Clip(const std::string& name, const std::string& path) : orvek::core::Resource(name, existing(path)) {
    if (getPath().empty() && !path.empty()) {
        setPath(path);
    }
}

Clip::~Clip() = default;

} // namespace orvek::cinematics
