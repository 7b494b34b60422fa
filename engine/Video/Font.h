#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/Core/Resource.h"
#include "engine/Video/FontStyle.h"

namespace orvek::video {

class FontCache;
class TextureManager;
class UTF32String;
class Video;

// One font face from a TrueType or OpenType file or memory block. Loading
// opens the face and maps the codes 0 to 383 to glyph indices; the first use
// of a font style renders the glyphs of all of them, and the missing-glyph box
// that every other code is drawn with (the face's own missing glyph where it
// shows one, else a box drawn here), into one R8 atlas texture, named after
// the font and the style, and keeps a glyph cache for it. At most MAX_CACHES
// styles keep theirs: a text may name any size and weight, so a new style
// beyond them drops the cache and atlas used longest ago, which is built
// again, the same, when next asked for.
// Faces open on loader threads; everything else runs on the GL thread.
class Font : public orvek::core::Resource {
public:
    static constexpr std::uint32_t LATIN_EXTENDED_A_END = 384;
    static constexpr std::uint32_t NO_BREAK_SPACE = 0xA0;
    static constexpr std::uint32_t SPACING = 8;
    // The tallest atlas a style builds: a face whose glyphs would need more
    // leaves the codes that no longer fit empty.
    static constexpr std::uint32_t MAX_ATLAS_HEIGHT = 8192;
    // The most styles whose atlases a font keeps at once; the data set's own
    // styles take about a dozen of a face.
    static constexpr std::size_t MAX_CACHES = 32;

    Font(Video& video, const std::string& name, const std::string& path);
    Font(Video& video, const std::string& name, unsigned char* data, unsigned int size);
    ~Font() override;

    // Atlases are built per style when first asked for.
    void build() override;
    void load() override;
    // Drops every cache; the atlas textures stay in the texture manager.
    void release() override;
    void unload() override;
    // Whether the face opened.
    bool isUsable() const override { return face != nullptr; }

    // Makes the style's size the face's active size; throws "Could not create
    // new size of N." or "Could not set size to N.".
    void setSize(const FontStyle& style);
    // Renders the style's atlas and stores its cache, replacing an equal style's.
    void build(const FontStyle& style);
    // The style's cache, built first when there is none (only then is the
    // style's size activated). The cache lives until MAX_CACHES other styles
    // have been asked for since: keep it no longer than one measure or draw.
    FontCache* getCache(const FontStyle& style);
    std::size_t getCacheCount() const { return caches.size(); }
    std::uint32_t getGlyphIndex(std::uint32_t code) const;
    // Whether the face draws the code with a glyph of its own: a code below
    // LATIN_EXTENDED_A_END that is no control character and that the face
    // maps (the no-break space through the space). Every other code is drawn
    // as the missing-glyph box. orvek::core::GlyphCoverage says the same of
    // the data set's fonts without opening them.
    bool drawsGlyph(std::uint32_t code) const;
    // Kerning of the pair at the active size, whole pixels.
    std::int32_t getKerning(std::uint32_t left, std::uint32_t right);
    // Advances plus kerning of the text, kerned against the last code of previous.
    std::uint32_t getLineWidth(const UTF32String& text, const FontStyle& style, const UTF32String& previous);
    std::string toString() const;

    // The steps of a build.
    void setCharMap();
    void setTransformation(const FontStyle& style);
    void initStroker(const FontStyle& style, FT_Stroker& stroker);
    void strokeGlyph(FT_Stroker& stroker, FT_Glyph& glyph);
    void emboldenOutlineGlyph(const FontStyle& style, FT_Glyph& glyph);
    void emboldenBitmapGlyph(const FontStyle& style, FT_BitmapGlyph& glyph);

private:
    void closeFace();
    // The glyph every code without one of its own is drawn with, loaded at
    // the active size with the style's transformation; null for a face whose
    // glyphs are all bitmaps without a visible missing glyph.
    FT_Glyph loadMissingGlyph(const FontStyle& style, FT_Int32 flags);
    // Drops the cache and atlas asked for longest ago, never the style's;
    // false when there is no other.
    bool evictOldestCacheBut(const FontStyle& style);

    std::map<FontStyle, FontCache*> caches;
    // When each cached style was last asked for, on the count of requests.
    std::map<FontStyle, std::uint64_t> lastUses;
    std::uint64_t requests = 0;
    std::vector<std::uint32_t> charMap;
    FT_Face face;
    std::map<std::uint32_t, FT_Size> sizes;
    TextureManager& textureManager;
    Video& video;
};

} // namespace orvek::video
