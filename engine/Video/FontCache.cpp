/*
 * Keeps one style's glyph records by code and hands them out for measuring and drawing. Glyphs
 * come in with rectangles in atlas pixels; setTexture then looks the atlas up by name and divides
 * the rectangles by its size. Every glyph, the missing one included, must therefore be added
 * before setTexture, or its rectangle stays in pixels.
 */
#include "engine/Video/FontCache.h"

#include "engine/Video/FontGlyph.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"

namespace orvek::video {

FontCache::FontCache(TextureManager& textureManager, std::uint32_t glyphCount, std::uint32_t capitalGlyphHeight,
                     std::uint32_t lineHeight)
    : capitalGlyphHeight(capitalGlyphHeight),
      glyphs(glyphCount, nullptr),
      lineHeight(lineHeight),
      textureManager(textureManager) {}

FontCache::~FontCache() {
    for (FontGlyph* glyph : glyphs) {
        delete glyph;
    }
    delete missing;
}

void FontCache::addGlyph(std::uint32_t code, FontGlyph* glyph) {
    // The caller has already given the glyph up, so a refused one is freed here. With 384 slots,
    // code 383 is the last one taken.
    if (code >= glyphs.size()) {
        delete glyph;
        return;
    }
    // Adding a code twice keeps the later glyph, and pointers handed out for the earlier one
    // dangle.
    delete glyphs[code];
    glyphs[code] = glyph;
}

void FontCache::setMissingGlyph(FontGlyph* glyph) {
    delete missing;
    missing = glyph;
}

const FontGlyph* FontCache::getGlyph(std::uint32_t code) const {
    if (code < glyphs.size() && glyphs[code] != nullptr) {
        return glyphs[code];
    }
    return missing;
}

Texture& FontCache::getTexture() const { return textureManager.get(texture); }

void FontCache::setTexture(const std::string& name) {
    texture = name;
    calculateTextureCoordinates();
}

void FontCache::calculateTextureCoordinates() {
    const orvek::core::Vector dimension = getTexture().getDimension();
    for (FontGlyph* glyph : glyphs) {
        if (glyph != nullptr) {
            glyph->calculateTextureCoordinates(dimension);
        }
    }
    if (missing != nullptr) {
        missing->calculateTextureCoordinates(dimension);
    }
}

} // namespace orvek::video
