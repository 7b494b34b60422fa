/*
 * Turns an image's dimension and bits per pixel into whole sizes and a row length in bytes, and
 * refuses a pixel buffer too short for them.
 */
#include "engine/Video/ImageLayout.h"

#include <string>

#include "engine/Core/Logger.h"

namespace orvek::video {

std::optional<ImageLayout> ImageLayout::of(const std::vector<unsigned char>& pixels,
                                           const orvek::core::Vector& dimension, unsigned int bitsPerPixel) {
    const float x = dimension.getX();
    const float y = dimension.getY();
    ImageLayout layout;
    layout.width = x > 0.0f ? static_cast<unsigned int>(x) : 0;
    layout.height = y > 0.0f ? static_cast<unsigned int>(y) : 0;
    layout.rowSize = static_cast<std::size_t>(layout.width) * (bitsPerPixel / 8);
    // Dividing instead of multiplying keeps the test from overflowing. At 2x3 pixels and 24 bits a
    // row takes 6 bytes: a buffer of 18 passes (18 / 3 = 6), one of 17 fails (17 / 3 = 5).
    if (layout.height != 0 && layout.rowSize > pixels.size() / layout.height) {
        ORVEK_WARNING("The pixel buffer holds fewer bytes than an image of " + std::to_string(layout.width) + "x" +
                      std::to_string(layout.height) + " pixels needs.");
        return std::nullopt;
    }
    return layout;
}

} // namespace orvek::video
