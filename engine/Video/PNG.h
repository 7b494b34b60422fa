#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"

namespace orvek::video {

// Reads PNG images into raw pixel buffers and writes raw pixel buffers as PNG
// files. A buffer holds the rows one after the other, the top row first, each
// exactly width * bits per pixel / 8 bytes, with the samples as the file stores
// them (no transformation: palette indices, 16-bit samples most significant byte
// first, grey stays grey), except that images of 1, 2 or 4 bits per pixel are
// read as 8: one palette index a byte, or grey scaled to 0 to 255. Every
// failure is a logged warning and a false result.
class PNG {
public:
    PNG() = delete;

    // The largest pixel buffer a read produces; bigger images are refused.
    static constexpr std::size_t MAX_BUFFER_SIZE = std::size_t(1) << 30;

    // An image whose pixel buffer would exceed maxBufferSize (at most
    // MAX_BUFFER_SIZE) is refused before any pixel is decoded.
    static bool read(const std::string& path, std::vector<unsigned char>& pixels, orvek::core::Vector& dimension,
                     unsigned int& bitsPerPixel, std::size_t maxBufferSize = MAX_BUFFER_SIZE);
    // From an encoded image in memory, which is only read.
    static bool read(unsigned char* data, unsigned int size, std::vector<unsigned char>& pixels,
                     orvek::core::Vector& dimension, unsigned int& bitsPerPixel,
                     std::size_t maxBufferSize = MAX_BUFFER_SIZE);
    // From a stream positioned at the signature.
    static bool read(std::istream& stream, std::vector<unsigned char>& pixels, orvek::core::Vector& dimension,
                     unsigned int& bitsPerPixel, std::size_t maxBufferSize = MAX_BUFFER_SIZE);
    // Writes an 8-bit grey (8), RGB (24) or RGBA (32) image. Other bit counts and
    // buffers shorter than the image are refused before the file is touched; a
    // failed write removes the partial file.
    static bool write(const std::string& path, const std::vector<unsigned char>& pixels,
                      const orvek::core::Vector& dimension, unsigned int bitsPerPixel);
};

} // namespace orvek::video
