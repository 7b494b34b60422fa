/*
 * Holds one glyph's metrics and turns its atlas rectangle from pixels into fractions of the atlas.
 */
#include "engine/Video/FontGlyph.h"

namespace orvek::video {

FontGlyph::FontGlyph(const orvek::core::Box& textureCoordinates, const orvek::core::Vector& position,
                     const orvek::core::Vector& dimension, std::uint32_t advance)
    : advance(advance), dimension(dimension), position(position), textureCoordinates(textureCoordinates) {}

void FontGlyph::calculateTextureCoordinates(const orvek::core::Vector& atlas) {
    // The results overwrite the pixel values, so a second call would divide again: x 64 in an
    // atlas 256 wide becomes 0.25, then about 0.001.
    const orvek::core::Vector minimum = textureCoordinates.getMinCorner();
    const orvek::core::Vector maximum = textureCoordinates.getMaxCorner();
    textureCoordinates.getMinCorner() =
        orvek::core::Vector(minimum.getX() / atlas.getX(), minimum.getY() / atlas.getY(), 0.0f, 1.0f);
    textureCoordinates.getMaxCorner() =
        orvek::core::Vector(maximum.getX() / atlas.getX(), maximum.getY() / atlas.getY(), 0.0f, 1.0f);
}

} // namespace orvek::video
