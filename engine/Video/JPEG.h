#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"

namespace orvek::video {

// Writes raw RGB pixel buffers (rows top first, three bytes per pixel at the
// start of each row) as baseline JPEG files.
class JPEG {
public:
    JPEG() = delete;

    // bitsPerPixel sets the distance between rows and must be at least 24;
    // quality runs from 0 to 100. Refused arguments leave the file untouched; a
    // failed write removes the partial file. Failures are logged warnings.
    static bool write(const std::string& path, const std::vector<unsigned char>& pixels,
                      const orvek::core::Vector& dimension, unsigned int bitsPerPixel, unsigned int quality);
};

} // namespace orvek::video
