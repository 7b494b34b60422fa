/*
 * Turns a font face into glyph atlases, one per style, and measures text with them. Loading opens
 * the face with FreeType and maps character codes to glyph indices; rendering waits until getCache
 * is asked for a style. A build then selects the pixel size, shapes and renders the glyphs, packs
 * them into one texture and records where each lies. Caches are numbered by last use, and the
 * oldest go once there are more than MAX_CACHES. The face has one active size and one
 * transformation at a time, so code that loads glyphs or reads kerning must set them first.
 */
#include "engine/Video/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include FT_BITMAP_H
#include FT_SIZES_H
#include FT_OUTLINE_H

#include "engine/Core/Exception.h"
#include "engine/Core/GlyphCoverage.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontEngine.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/UTF32String.h"
#include "engine/Video/Video.h"

namespace orvek::video {

namespace {

long roundToLong(double value) { return static_cast<long>(orvek::core::Math::round(value)); }

} // namespace

// A face that cannot be opened gives a warning, not an exception. The font then exists with a null
// face: drawsGlyph is false for every code, kerning is 0, and getCache throws from setSize.
Font::Font(Video& video, const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), face(nullptr), textureManager(*video.getTextureManager()), video(video) {
    load();
}

Font::Font(Video& video, const std::string& name, unsigned char* data, unsigned int size)
    : orvek::core::Resource(name, data, size),
      face(nullptr),
      textureManager(*video.getTextureManager()),
      video(video) {
    load();
}

// Closing an open face locks the font engine's mutex, so the engine must outlive the font.
Font::~Font() { unload(); }

// Nothing to do here: atlases depend on a style and are built on demand by getCache.
void Font::build() {}

void Font::load() {
    unload();
    const std::string quotedName = "\"" + getName() + "\"";
    FT_Error error = 0;
    {
        // FreeType changes the shared library object when it opens or closes a face, so both
        // happen under the engine's mutex.
        std::lock_guard<std::mutex> lock(video.getFontEngine()->getMutex());
        switch (getMedium()) {
        case MEDIUM_DISK:
            error = FT_New_Face(video.getFontEngine()->getLibrary(), getPath().c_str(), 0, &face);
            break;
        case MEDIUM_MEMORY:
            // FreeType reads the buffer in place and does not copy it, so the memory must stay
            // valid until the face is closed.
            error = FT_New_Memory_Face(video.getFontEngine()->getLibrary(), getMemoryAddress(),
                                       static_cast<FT_Long>(getMemorySize()), 0, &face);
            break;
        default:
            ORVEK_WARNING("Could not load " + quotedName + ". Unknown medium.");
            return;
        }
        if (error != 0) {
            face = nullptr;
        }
    }
    if (error != 0) {
        std::string message = "Could not load " + quotedName +
                              (getMedium() == MEDIUM_DISK ? " from file \"" + getPath() + "\"" : " from memory");
        ORVEK_WARNING(message + (error == FT_Err_Unknown_File_Format ? ". Unknown file format." : "."));
    }
    // Runs after a failed load too: the map then has its full length with every entry 0.
    setCharMap();
}

void Font::release() {
    for (auto& entry : caches) {
        delete entry.second;
    }
    caches.clear();
    lastUses.clear();
    sizes.clear();
}

// Drops everything derived from the face before the face itself. FT_Done_Face also frees the
// FT_Size objects that the size table points to, so that table must not be used past this point.
void Font::unload() {
    release();
    charMap.clear();
    closeFace();
}

void Font::closeFace() {
    if (face != nullptr) {
        std::lock_guard<std::mutex> lock(video.getFontEngine()->getMutex());
        FT_Done_Face(face);
        face = nullptr;
    }
}

void Font::setCharMap() {
    charMap.assign(LATIN_EXTENDED_A_END, 0);
    if (face == nullptr) {
        return;
    }
    for (std::uint32_t c = 0; c < LATIN_EXTENDED_A_END; ++c) {
        // A control character keeps entry 0: it is drawn as the missing-glyph
        // box, whatever glyph the face gives it (fonts often map the line
        // break to an empty one).
        charMap[c] = orvek::core::GlyphCoverage::isDrawn(c) ? FT_Get_Char_Index(face, c) : 0;
    }
    // A face without the no-break space draws it as the space.
    if (charMap[NO_BREAK_SPACE] == 0) {
        charMap[NO_BREAK_SPACE] = charMap[' '];
    }
}

bool Font::drawsGlyph(std::uint32_t code) const { return code < charMap.size() && charMap[code] != 0; }

// Makes the style's size the active one of the face. Each size number gets its own FT_Size, kept
// in the table, so coming back to a size only activates it and skips the measuring below.
void Font::setSize(const FontStyle& style) {
    const std::uint32_t s = style.getSize();
    const auto found = sizes.find(s);
    if (found != sizes.end()) {
        FT_Activate_Size(found->second);
        return;
    }
    FT_Size size = nullptr;
    if (face == nullptr || FT_New_Size(face, &size) != 0) {
        ORVEK_THROW("Could not create new size of " + orvek::core::toString(s) + ".");
    }
    // FT_New_Size does not activate the new object; without this call FT_Set_Pixel_Sizes would
    // change the size that was active before.
    FT_Activate_Size(size);
    double h = 0.0;
    // Measures the capital X (code 88) in font units, which do not depend on the active size. If
    // it cannot be loaded, the height stays 0 and the factor below becomes 2.
    if (FT_Load_Glyph(face, charMap.size() > 88 ? charMap[88] : charMap.empty() ? 0 : charMap[0], FT_LOAD_NO_SCALE) ==
        0) {
        h = static_cast<double>(face->glyph->metrics.height);
    }
    const double u = face->units_per_EM > 0 ? static_cast<double>(face->units_per_EM) : 1.0;
    // A size that rounds to 0 pixels gets 1, as FreeType gives a request for 0.
    long pixels = roundToLong((2.0 - h / u) * static_cast<double>(s));
    if (pixels == 0) {
        pixels = 1;
    }
    if (pixels < 0 || FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixels), static_cast<FT_UInt>(pixels)) != 0) {
        ORVEK_THROW("Could not set size to " + orvek::core::toString(s) + ".");
    }
    // Entered only after the pixel size was accepted, so a size found in the table is ready to
    // use.
    sizes.emplace(s, size);
}

namespace {

// The style's transformation of the glyph outlines; false for none.
bool transformationOf(const FontStyle& style, FT_Matrix& matrix) {
    const orvek::core::Matrix& m = style.getTransformationMatrix();
    if (m != orvek::core::Matrix()) {
        matrix.xx = static_cast<FT_Fixed>(m.getEntry(0, 0) * 65536.0f);
        matrix.xy = static_cast<FT_Fixed>(m.getEntry(0, 1) * 65536.0f);
        matrix.yx = static_cast<FT_Fixed>(m.getEntry(1, 0) * 65536.0f);
        matrix.yy = static_cast<FT_Fixed>(m.getEntry(1, 1) * 65536.0f);
        return true;
    }
    if (style.getOblique().has_value() && *style.getOblique()) {
        matrix.xx = 65536;
        // 13107 / 65536 is about 0.2: a point 10 pixels above the baseline moves 2 pixels to the
        // right.
        matrix.xy = 13107;
        matrix.yx = 0;
        matrix.yy = 65536;
        return true;
    }
    return false;
}

// Whether a loaded glyph shows anything: an outline with points or a bitmap
// with pixels.
bool isVisible(FT_GlyphSlot slot) {
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        return slot->outline.n_points > 0;
    }
    return slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.width > 0 && slot->bitmap.rows > 0;
}

} // namespace

void Font::setTransformation(const FontStyle& style) {
    FT_Matrix matrix;
    // The face keeps its transformation between loads, so a style without one must pass null to
    // clear what the previous style set.
    FT_Set_Transform(face, transformationOf(style, matrix) ? &matrix : nullptr, nullptr);
}

// Returns a glyph the caller must free, or null when the face offers neither a visible glyph 0 nor
// an outline to build the box in. Size and transformation must already be set.
FT_Glyph Font::loadMissingGlyph(const FontStyle& style, FT_Int32 flags) {
    // The face's own missing glyph (glyph 0), where it draws one.
    if (FT_Load_Glyph(face, 0, flags) == 0 && isVisible(face->glyph)) {
        FT_Glyph glyph = nullptr;
        return FT_Get_Glyph(face->glyph, &glyph) == 0 ? glyph : nullptr;
    }
    // Else a box of the capital height, a little narrower than high, with
    // strokes of a twelfth of the size: built as an outline, so that the
    // style's weight, stroke, slant and glow shape it as they shape letters.
    // The empty outline glyph of the face carries it.
    if (FT_Load_Glyph(face, 0, flags | FT_LOAD_NO_BITMAP) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return nullptr;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return nullptr;
    }
    const FT_Library library = video.getFontEngine()->getLibrary();
    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    // Frees only the outline inside the glyph; the glyph object is kept and gets a new outline of
    // 8 points in 2 contours.
    FT_Outline_Done(library, &outline);
    if (FT_Outline_New(library, 8, 2, &outline) != 0) {
        // The old outline is already freed, so it is emptied to keep FT_Done_Glyph from freeing it
        // again.
        outline = FT_Outline();
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    // 26.6 pixels, on whole pixels.
    const long em = std::max<long>(1, face->size->metrics.y_ppem) * 64;
    const long height = std::max<long>(5 * 64, em * 7 / 10 / 64 * 64);
    const long width = std::max<long>(4 * 64, height * 6 / 10 / 64 * 64);
    const long thickness = std::max<long>(64, em / 12 / 64 * 64);
    const long bearing = std::max<long>(64, em / 10 / 64 * 64);
    const long left = bearing;
    const long right = bearing + width;
    // The outer contour clockwise, the inner one against it: the hole.
    const FT_Vector points[8] = {{left, 0},
                                 {left, height},
                                 {right, height},
                                 {right, 0},
                                 {left + thickness, thickness},
                                 {right - thickness, thickness},
                                 {right - thickness, height - thickness},
                                 {left + thickness, height - thickness}};
    for (int i = 0; i < 8; ++i) {
        outline.points[i] = points[i];
        outline.tags[i] = FT_CURVE_TAG_ON;
    }
    // A contour is given by the index of its last point: points 0 to 3 are the outer one, 4 to 7
    // the inner.
    outline.contours[0] = 3;
    outline.contours[1] = 7;
    FT_Matrix matrix;
    // FT_Set_Transform acts only while a glyph is loaded, and these points were set afterwards, so
    // the slant has to be applied by hand.
    if (transformationOf(style, matrix)) {
        FT_Outline_Transform(&outline, &matrix);
    }
    // A glyph's advance is 16.16 while the points are 26.6, hence the factor 1024. In the 26-pixel
    // example, 128 + 640 + 128 = 896 becomes 917504, which is 14 pixels.
    glyph->advance.x = static_cast<FT_Fixed>(right + bearing) * 1024;
    glyph->advance.y = 0;
    return glyph;
}

// Leaves the stroker null for stroke sizes below 1 or on failure; strokeGlyph then passes glyphs
// through unchanged. The caller frees a non-null one.
void Font::initStroker(const FontStyle& style, FT_Stroker& stroker) {
    stroker = nullptr;
    if (style.getStrokeSize() < 1.0f) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(video.getFontEngine()->getMutex());
        if (FT_Stroker_New(video.getFontEngine()->getLibrary(), &stroker) != 0) {
            stroker = nullptr;
        }
    }
    if (stroker == nullptr) {
        ORVEK_WARNING("Could not create stroker.");
        return;
    }
    // The radius is in 1/64 pixel, so a stroke size of 1.5 gives 96. The outline grows by that
    // radius on every side.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(roundToLong(style.getStrokeSize() * 64.0)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
}

// Both arguments are references because both may be replaced: stroking puts a new glyph in place
// of the old one, and a bitmap glyph makes the stroker null. The warning for bitmap fonts thus
// appears once per build, and the remaining glyphs skip the step.
void Font::strokeGlyph(FT_Stroker& stroker, FT_Glyph& glyph) {
    if (stroker == nullptr || glyph == nullptr) {
        return;
    }
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (FT_Glyph_Stroke(&glyph, stroker, 1) != 0) {
            ORVEK_WARNING("Could not stroke glyph.");
        }
    } else {
        ORVEK_WARNING("Can only stroke vector fonts.");
        FT_Stroker_Done(stroker);
        stroker = nullptr;
    }
}

void Font::emboldenOutlineGlyph(const FontStyle& style, FT_Glyph& glyph) {
    const float x = style.getWeight().getX();
    const float y = style.getWeight().getY();
    // Only a weight equal in both directions is applied to the outline; unequal ones are left to
    // the bitmap step.
    if (glyph != nullptr && x != 0.0f && glyph->format == FT_GLYPH_FORMAT_OUTLINE && y == x) {
        FT_Outline_Embolden(&reinterpret_cast<FT_OutlineGlyph>(glyph)->outline,
                            static_cast<FT_Pos>(roundToLong(x * 64.0)));
    }
}

void Font::emboldenBitmapGlyph(const FontStyle& style, FT_BitmapGlyph& glyph) {
    const float x = style.getWeight().getX();
    const float y = style.getWeight().getY();
    if (glyph == nullptr) {
        return;
    }
    // A rendered glyph is never an outline any more.
    if (x != 0.0f || y != x) {
        FT_Bitmap_Embolden(video.getFontEngine()->getLibrary(), &glyph->bitmap,
                           static_cast<FT_Pos>(roundToLong(x * 64.0)), static_cast<FT_Pos>(roundToLong(y * 64.0)));
    }
}

// Renders all glyphs of one style into a new atlas and files the cache under that style, replacing
// an earlier one. Throws from setSize when there is no face.
void Font::build(const FontStyle& style) {
    setSize(style);
    const std::uint32_t xp = face->size->metrics.x_ppem;
    const std::uint32_t yp = face->size->metrics.y_ppem;
    // Room for about 20 glyphs in a row and 30 rows. The width is final, while the height is only
    // a first estimate that is adjusted to the rows really used.
    const std::uint32_t width = Texture::getValidDimension(20 * (xp + SPACING));
    std::uint32_t height = Texture::getValidDimension(30 * (yp + SPACING));
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(width) * height, 0);

    // Face metrics are in 1/64 pixel. Negative values are raised to 0 before the cast, which would
    // otherwise turn them into huge unsigned numbers.
    auto* cache = new FontCache(textureManager, LATIN_EXTENDED_A_END,
                                static_cast<std::uint32_t>(std::max<FT_Pos>(0, face->size->metrics.ascender / 64)),
                                static_cast<std::uint32_t>(std::max<FT_Pos>(0, face->size->metrics.height / 64)));
    FT_Stroker stroker = nullptr;
    initStroker(style, stroker);
    setTransformation(style);

    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (style.getHinting() == FontStyle::HINTING_ENGINE) {
        flags = FT_LOAD_FORCE_AUTOHINT;
    } else if (style.getHinting() == FontStyle::HINTING_NONE) {
        flags = FT_LOAD_NO_HINTING;
    }

    const long xWeight = roundToLong(style.getWeight().getX());
    std::uint32_t x = SPACING;
    std::uint32_t y = SPACING;
    std::uint32_t rowHeight = 0;
    // The codes in order, then the missing-glyph box, which takes the slot
    // past the last code.
    for (std::uint32_t c = 0; c <= LATIN_EXTENDED_A_END; ++c) {
        const bool box = c == LATIN_EXTENDED_A_END;
        if (!box && !drawsGlyph(c)) {
            // Drawn as the box.
            continue;
        }
        FT_Glyph glyph = nullptr;
        if (box) {
            glyph = loadMissingGlyph(style, flags);
            if (glyph == nullptr) {
                ORVEK_WARNING("\"" + getName() + "\" has no missing-glyph box: codes without a glyph show nothing.");
                continue;
            }
        } else {
            if (FT_Load_Glyph(face, getGlyphIndex(c), flags) != 0) {
                ORVEK_WARNING("Could not load glyph for character + \"" + orvek::core::toString(c) + "\".");
            }
            if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
                ORVEK_WARNING("Could not get glyph from glyph slot.");
                // The slot stays empty: the code is drawn as the box.
                continue;
            }
        }
        // The order matters: outline weight and stroke need the vector form, which the rendering
        // below replaces with a bitmap.
        emboldenOutlineGlyph(style, glyph);
        strokeGlyph(stroker, glyph);
        // On success the outline glyph is freed and the pointer names the bitmap glyph; on failure
        // the old glyph stays, so it still has to be freed here.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0 ||
            glyph->format != FT_GLYPH_FORMAT_BITMAP) {
            // Nothing to place; the slot stays empty.
            FT_Done_Glyph(glyph);
            continue;
        }
        auto bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        emboldenBitmapGlyph(style, bitmapGlyph);
        // Read after the bitmap weight was applied, since that step can enlarge the bitmap.
        const FT_Bitmap& source = bitmapGlyph->bitmap;
        const std::uint32_t w = source.width;
        const std::uint32_t h = source.rows;
        const std::uint32_t cellWidth = w + 2 * SPACING;
        // Starts a new row when the cell would reach the right edge.
        if (x + cellWidth >= width) {
            y += rowHeight;
            x = SPACING;
        }
        // Added in 64 bits so that a very large glyph height cannot wrap around and pass the test.
        if (static_cast<std::uint64_t>(y) + h + 2 * SPACING > MAX_ATLAS_HEIGHT) {
            ORVEK_WARNING("The atlas of \"" + getName() + "\" is full: codes from " + orvek::core::toString(c) +
                          " on are left empty.");
            FT_Done_Glyph(glyph);
            break;
        }
        const auto advance = static_cast<long>(glyph->advance.x / 65536) + xWeight;
        // The recorded area reaches 8 pixels past the bitmap on each side, so a glow blurred into
        // that margin is drawn too. A 10 by 18 bitmap at (100, 40) is recorded as (92, 32) to
        // (118, 66), 26 by 34. FreeType counts the top upwards from the baseline; the minus sign
        // turns it downwards.
        auto* record = new FontGlyph(orvek::core::Box(orvek::core::Vector(float(x) - 8.0f, float(y) - 8.0f),
                                                      orvek::core::Vector(float(x + w + 8), float(y + h + 8))),
                                     orvek::core::Vector(float(bitmapGlyph->left), -float(bitmapGlyph->top)),
                                     orvek::core::Vector(float(w + 16), float(h + 16)),
                                     static_cast<std::uint32_t>(std::max(0L, advance)));
        if (box) {
            cache->setMissingGlyph(record);
        } else {
            cache->addGlyph(c, record);
        }
        // The working bitmap grows to hold every row written; a cell wider
        // than the atlas is cut at its right edge.
        if (y + h + SPACING > height) {
            height = y + h + SPACING;
            // The width is the row stride and does not change, so resizing keeps the rows already
            // written in place.
            bitmap.resize(static_cast<std::size_t>(width) * height, 0);
        }
        const std::uint32_t copied = x < width ? std::min(w, width - x) : 0;
        const int pitch = source.pitch;
        for (std::uint32_t j = 0; j < h && copied > 0 && source.buffer != nullptr; ++j) {
            // Rows are copied top first. With a negative pitch the buffer begins with the bottom
            // row, so the row index is counted from the end.
            const unsigned char* row =
                pitch >= 0 ? source.buffer + static_cast<std::size_t>(j) * pitch
                           : source.buffer + static_cast<std::size_t>(h - 1 - j) * static_cast<std::size_t>(-pitch);
            unsigned char* target = bitmap.data() + static_cast<std::size_t>(y + j) * width + x;
            if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::copy(row, row + copied, target);
            } else if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (std::uint32_t i = 0; i < copied; ++i) {
                    // One bit per pixel, highest bit first: pixel 10 is bit 0x20 of byte 1. It
                    // becomes 255 or 0 to match the grey bitmaps.
                    target[i] = (row[i / 8] & (0x80 >> (i % 8))) != 0 ? 255 : 0;
                }
            }
        }
        FT_Done_Glyph(glyph);
        rowHeight = std::max(rowHeight, h + 16);
        x += cellWidth;
    }
    if (stroker != nullptr) {
        FT_Stroker_Done(stroker);
    }

    // Cuts or extends the bitmap to the end of the last row, so that its size agrees with the
    // dimension given to the texture.
    const std::uint32_t atlasHeight = y + rowHeight;
    bitmap.resize(static_cast<std::size_t>(width) * atlasHeight, 0);
    const orvek::core::Vector dimension(static_cast<float>(width), static_cast<float>(atlasHeight));
    // The blur runs over the whole atlas once every glyph is in place. Afterwards an intensity of
    // 1.5 turns 100 into 150 and 200 into 255, the upper limit; an intensity of 0 or less leaves
    // the blurred values as they are.
    if (style.getGlowSize() != 0) {
        orvek::core::Math::convolute2D(bitmap, dimension, orvek::core::Math::getGaussianKernel(style.getGlowSize()),
                                       1, 1);
        const float intensity = style.getGlowIntensity();
        if (intensity > 0.0f && intensity != 1.0f) {
            for (unsigned char& value : bitmap) {
                value = static_cast<unsigned char>(std::min(255L, roundToLong(intensity * value)));
            }
        }
    }
    const FontGlyph* capital = cache->getGlyph(88);
    if (capital != nullptr) {
        // Takes the margins and the stroke on both sides off again: a recorded height of 38 with
        // stroke size 2 gives 38 - 4 - 16 = 18.
        const float capitalHeight = capital->getDimension().getY() - 2.0f * style.getStrokeSize() - 16.0f;
        cache->setCapitalGlyphHeight(static_cast<std::uint32_t>(std::max(0.0f, capitalHeight)));
    }

    const std::string name = getName() + style.toString();
    textureManager.set(new Texture(video, name, dimension, Texture::R8, bitmap));
    cache->setTexture(name);

    const auto found = caches.find(style);
    if (found != caches.end()) {
        delete found->second;
        caches.erase(found);
    }
    caches.emplace(style, cache);
    // The counter only goes up, so a larger number means a more recent use.
    lastUses[style] = ++requests;
    while (caches.size() > MAX_CACHES && evictOldestCacheBut(style)) {
    }
}

// Removes the least recently used style other than the given one. With uses A 4, B 2 and C 7, and
// C given, B goes. Each true result removes one entry from the use table, and false means no other
// style is left, so the caller's loop ends.
bool Font::evictOldestCacheBut(const FontStyle& style) {
    auto oldest = lastUses.end();
    for (auto use = lastUses.begin(); use != lastUses.end(); ++use) {
        if (!(use->first == style) && (oldest == lastUses.end() || use->second < oldest->second)) {
            oldest = use;
        }
    }
    if (oldest == lastUses.end()) {
        return false;
    }
    const auto cached = caches.find(oldest->first);
    if (cached != caches.end()) {
        // Styles whose texts read alike share an atlas name: the atlas goes
        // with the last cache that names it.
        const std::string texture = cached->second->getTextureName();
        delete cached->second;
        caches.erase(cached);
        const bool shared = std::any_of(caches.begin(), caches.end(), [&texture](const auto& entry) {
            return entry.second->getTextureName() == texture;
        });
        if (!shared) {
            textureManager.remove(texture, true);
        }
    }
    lastUses.erase(oldest);
    return true;
}

// The font keeps ownership of the cache. A later call for another style may evict and delete it,
// so do not hold the pointer across such calls.
FontCache* Font::getCache(const FontStyle& style) {
    const auto found = caches.find(style);
    if (found != caches.end()) {
        lastUses[style] = ++requests;
        return found->second;
    }
    build(style);
    // Always found: the build has just added this style, and eviction spares it.
    return caches.find(style)->second;
}

std::uint32_t Font::getGlyphIndex(std::uint32_t code) const {
    // Glyph 0 is the face's missing glyph.
    return code < charMap.size() ? charMap[code] : 0;
}

// Gives the kerning in whole pixels for the size active in the face, so setSize must come first.
// FreeType answers in 1/64 pixel: -128 becomes -2.
std::int32_t Font::getKerning(std::uint32_t left, std::uint32_t right) {
    if (face == nullptr || !FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector kerning;
    if (FT_Get_Kerning(face, getGlyphIndex(left), getGlyphIndex(right), FT_KERNING_DEFAULT, &kerning) != 0) {
        return 0;
    }
    return static_cast<std::int32_t>(kerning.x / 64);
}

std::uint32_t Font::getLineWidth(const UTF32String& text, const FontStyle& style, const UTF32String& previous) {
    FontCache* cache = getCache(style);
    // A cache that already exists is returned without touching the face, so the size must be
    // activated here for the kerning to fit the style.
    setSize(style);
    long sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const FontGlyph* glyph = cache->getGlyph(text[i]);
        if (i > 0) {
            sum += getKerning(text[i - 1], text[i]);
        } else if (!previous.empty()) {
            // Kerns the first character against the end of the text before it, so a line measured
            // in pieces adds up. Advances 10 and 12 with kerning -1 make 21; a -2 against the
            // previous text makes 19.
            sum += getKerning(previous.back(), text[0]);
        }
        if (glyph != nullptr) {
            sum += glyph->getAdvance();
        }
    }
    // Negative kerning can outweigh the advances; the sum is held at 0 so that it does not wrap as
    // an unsigned value.
    return static_cast<std::uint32_t>(std::max(0L, sum));
}

std::string Font::toString() const { return getName(); }

} // namespace orvek::video
