#pragma once

#include <string>

namespace orvek::audio {

// The path a resource base is built with. The engine's resource records the
// modification time of an existing file; a file that is missing would make
// that throw, while the audio resources report a missing file as a warning
// when they read it. So a missing file's path is set after construction.
class ResourcePath {
public:
    ResourcePath() = delete;

    // The path when the file exists, else the empty path.
    static std::string existing(const std::string& path);
};

} // namespace orvek::audio
