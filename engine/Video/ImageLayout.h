#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Core/Vector.h"

namespace orvek::video {

// The rows of an image that an image writer takes from a pixel buffer.
struct ImageLayout {
    unsigned int width = 0;
    unsigned int height = 0;
    std::size_t rowSize = 0;

    // The layout of an image of the dimension (a negative size counts as 0)
    // and bits per pixel; none, with a warning, when the buffer holds fewer
    // bytes than such an image needs.
    static std::optional<ImageLayout> of(const std::vector<unsigned char>& pixels,
                                         const orvek::core::Vector& dimension, unsigned int bitsPerPixel);
};

} // namespace orvek::video
