/*
 * Answers a missing file, or a check that fails, with the empty path instead of throwing.
 */
#include "engine/Audio/ResourcePath.h"

#include <filesystem>
#include <system_error>

namespace orvek::audio {

std::string ResourcePath::existing(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

} // namespace orvek::audio
