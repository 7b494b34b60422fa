#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvek::video {

class FontGlyph;
class Texture;
class TextureManager;

// The glyphs of one font style, the name of their atlas texture, the line
// height and the capital height. Owns its glyph records. Besides a slot per
// code it keeps one for the missing-glyph box, which every code without a
// glyph of its own is drawn with.
class FontCache {
public:
    FontCache(TextureManager& textureManager, std::uint32_t glyphCount, std::uint32_t capitalGlyphHeight,
              std::uint32_t lineHeight);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Takes the glyph over; a code at or beyond the slot count is refused.
    void addGlyph(std::uint32_t code, FontGlyph* glyph);
    // Takes the missing-glyph box over.
    void setMissingGlyph(FontGlyph* glyph);
    // The code's glyph, else the missing-glyph box (null when there is none).
    const FontGlyph* getGlyph(std::uint32_t code) const;
    // Whether the code has a glyph of its own, not the box.
    bool hasGlyph(std::uint32_t code) const { return code < glyphs.size() && glyphs[code] != nullptr; }
    const FontGlyph* getMissingGlyph() const { return missing; }

    std::uint32_t getCapitalGlyphHeight() const { return capitalGlyphHeight; }
    void setCapitalGlyphHeight(std::uint32_t height) { capitalGlyphHeight = height; }
    std::uint32_t getLineHeight() const { return lineHeight; }

    // Throws when the texture manager holds no texture of the name.
    Texture& getTexture() const;
    const std::string& getTextureName() const { return texture; }
    // Stores the name and normalises the glyph rectangles; call once, after
    // the atlas is in the texture manager.
    void setTexture(const std::string& name);
    void calculateTextureCoordinates();

private:
    std::uint32_t capitalGlyphHeight;
    std::vector<FontGlyph*> glyphs;
    FontGlyph* missing = nullptr;
    std::uint32_t lineHeight;
    std::string texture;
    TextureManager& textureManager;
};

} // namespace orvek::video
