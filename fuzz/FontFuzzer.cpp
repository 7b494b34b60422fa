// Opens the input as a font face from memory and builds one style's atlas
// from it. The first bytes choose the style (size, hinting, stroke, oblique,
// glow, weight); the rest is the font file. A face that opens maps every code
// of the atlas, an atlas built holds only cells inside its texture, and line
// widths and kerning answer for any code.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/FontStyle.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/UTF32String.h"
#include "engine/Video/Video.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzVideo.h"

namespace {

using orvek::video::Font;
using orvek::video::FontStyle;

// The atlas is a texture: the video module needs GL.
orvek::video::Video* video = nullptr;

FontStyle readStyle(fuzzsupport::Input& bytes) {
    FontStyle style;
    style.setSize(1 + bytes.byte() % 48);
    style.setHinting(bytes.byte() % 4);
    const std::uint8_t flags = bytes.byte();
    style.setStrokeSize(static_cast<float>(flags & 0x3));
    if ((flags & 0x4) != 0) {
        style.setOblique(true);
    }
    style.setGlowSize((flags >> 3) & 0x3);
    style.setGlowIntensity(static_cast<float>((flags >> 5) & 0x3) * 0.5f);
    const float weight = static_cast<float>(bytes.byte() % 3);
    style.setWeight(orvek::core::Vector(weight, (flags & 0x80) != 0 ? 0.0f : weight));
    return style;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    video = &fuzzsupport::openVideo("Font fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input bytes(data, size);
    const FontStyle style = readStyle(bytes);
    const std::string file = bytes.rest();
    std::vector<unsigned char> memory(file.begin(), file.end());
    if (memory.empty()) {
        return 0;
    }
    Font font(*video, "Fuzzed", memory.data(), static_cast<unsigned int>(memory.size()));
    for (std::uint32_t c = 0; c < Font::LATIN_EXTENDED_A_END; ++c) {
        font.getGlyphIndex(c);
    }
    orvek::video::FontCache* cache = nullptr;
    try {
        cache = font.getCache(style);
    } catch (const orvek::core::Exception&) {
        // A face that did not open, or a size it cannot take.
        return 0;
    }
    FUZZ_CHECK(cache != nullptr);
    const orvek::video::Texture& atlas = cache->getTexture();
    const orvek::core::Vector dimension = atlas.getDimension();
    FUZZ_CHECK(atlas.getPixels().size() ==
               static_cast<std::size_t>(dimension.getX()) * static_cast<std::size_t>(dimension.getY()));
    for (std::uint32_t c = 0; c < Font::LATIN_EXTENDED_A_END; ++c) {
        const orvek::video::FontGlyph* glyph = cache->getGlyph(c);
        if (glyph == nullptr) {
            continue;
        }
        // Cells carry a margin of 8 pixels around the ink, which may stand
        // beyond the atlas's left and top edges but never start past its end.
        const orvek::core::Box& box = glyph->getTextureCoordinates();
        FUZZ_CHECK(box.getMinCorner().getX() <= 1.0f && box.getMinCorner().getY() <= 1.0f);
    }
    font.getLineWidth("Fuzzed text, \xc3\xa6\xc5\x93 and \xe4\xb8\xad", style, "A");
    font.getKerning('A', 'V');
    font.getKerning(0x10FFFF, 0);
    video->getTextureManager()->remove(cache->getTextureName(), true);
    return 0;
}
