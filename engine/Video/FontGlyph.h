#pragma once

#include <cstdint>

#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"

namespace orvek::video {

// One glyph of an atlas: the pen advance, the bitmap's offset from the pen on
// the baseline (y down), the cell's size (bitmap plus the margin on each side)
// and the cell's rectangle in the atlas, in pixels until normalised.
class FontGlyph {
public:
    FontGlyph(const orvek::core::Box& textureCoordinates, const orvek::core::Vector& position,
              const orvek::core::Vector& dimension, std::uint32_t advance);

    // Divides the rectangle by the atlas's width and height.
    void calculateTextureCoordinates(const orvek::core::Vector& dimension);

    std::uint32_t getAdvance() const { return advance; }
    const orvek::core::Vector& getDimension() const { return dimension; }
    const orvek::core::Vector& getPosition() const { return position; }
    const orvek::core::Box& getTextureCoordinates() const { return textureCoordinates; }

private:
    std::uint32_t advance;
    orvek::core::Vector dimension;
    orvek::core::Vector position;
    orvek::core::Box textureCoordinates;
};

} // namespace orvek::video
