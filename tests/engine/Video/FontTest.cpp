/*
 * Builds glyph atlases from real font files and checks their pixels, metrics, kerning and
 * lifetime. A style passed to Font::getCache yields a FontCache, which hands out glyphs, line
 * metrics and a texture that the texture manager also holds by name. Expected values come from
 * comparing styles with a plain one, from the coverage table or from FreeType used directly.
 * Kerning has state: it answers for the size chosen last with setSize. Cache pointers are valid
 * only while the font keeps that cache, since it drops old ones beyond MAX_CACHES.
 */
#include "engine/Video/Font.h"

#include "engine/Core/Exception.h"
#include "engine/Core/GlyphCoverage.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontEngine.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/UTF32String.h"
#include "tests/engine/Video/VideoTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

using orvek::core::Vector;
using orvek::video::Font;
using orvek::video::FontCache;
using orvek::video::FontStyle;
using orvek::video::UTF32String;

// The name may carry a subdirectory, as "SciFi/Play-Regular" does.
std::string fontPath(const std::string& name) { return videotesting::dataDirectory() + "Video/Fonts/" + name + ".ttf"; }

FontStyle sizedStyle(unsigned int size) {
    FontStyle style;
    style.setSize(size);
    return style;
}

// Adds up pixel values and does not count inked pixels, so darker strokes raise the result too.
// The start value 0ul makes accumulate add in unsigned long; a plain 0 would add in int.
unsigned long inkOf(const orvek::video::Texture& texture) {
    const auto& pixels = texture.getPixels();
    return std::accumulate(pixels.begin(), pixels.end(), 0ul);
}

class FontTest : public ::testing::Test {
protected:
    // The font is built from *context, so context must stay declared before it: members are
    // constructed in that order and destroyed in reverse.
    FontTest() : font(*context, "DejaVuSans", fontPath("DejaVuSans")) {}
    videotesting::Context context;
    Font font;
};

TEST_F(FontTest, BuildsAnR8AtlasNamedAfterFontAndStyle) {
    const FontStyle style = sizedStyle(16);
    FontCache* cache = font.getCache(style);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->getTextureName(), "DejaVuSans" + style.toString());
    orvek::video::Texture& atlas = context->getTextureManager()->get("DejaVuSans" + style.toString());
    EXPECT_EQ(&atlas, &cache->getTexture());
    EXPECT_EQ(atlas.getFormat(), orvek::video::Texture::R8);
    EXPECT_EQ(atlas.getPixels().size(), std::size_t(atlas.getDimension().getX() * atlas.getDimension().getY()));
    EXPECT_GT(inkOf(atlas), 0u);
    EXPECT_EQ(font.getCache(style), cache) << "a built style is reused";

    // Every cell lies inside the atlas, in normalised coordinates.
    for (std::uint32_t c = 32; c < Font::LATIN_EXTENDED_A_END; ++c) {
        const auto& box = cache->getGlyph(c)->getTextureCoordinates();
        EXPECT_GE(box.getMinCorner().getX(), 0.0f) << c;
        EXPECT_LE(box.getMaxCorner().getX(), 1.0f) << c;
        EXPECT_LE(box.getMaxCorner().getY(), 1.0f) << c;
    }
    EXPECT_EQ(cache->getGlyph(0x4E2D), cache->getMissingGlyph()) << "codes beyond the map are drawn as the box";
    EXPECT_EQ(cache->getGlyph(0), cache->getMissingGlyph()) << "and so are the control characters";
    // The capital height is the X cell without its margins.
    EXPECT_EQ(cache->getCapitalGlyphHeight(), std::uint32_t(cache->getGlyph('X')->getDimension().getY()) - 16);
    EXPECT_GT(cache->getLineHeight(), cache->getCapitalGlyphHeight());
}

// The ink of a glyph's cell in the atlas.
unsigned long inkOf(const orvek::video::Texture& atlas, const orvek::video::FontGlyph& glyph) {
    // The box is normalised, so it is scaled back to pixels, with fractions cut off: in an atlas
    // 256 wide, 0.125 to 0.25 becomes columns 32 to 63, the right edge being exclusive. The min
    // calls keep the loops inside the pixel array, which holds one value per pixel, row after row.
    const auto& pixels = atlas.getPixels();
    const auto width = static_cast<std::size_t>(atlas.getDimension().getX());
    const auto height = static_cast<std::size_t>(atlas.getDimension().getY());
    const auto& box = glyph.getTextureCoordinates();
    const auto left = static_cast<std::size_t>(box.getMinCorner().getX() * float(width));
    const auto right = std::min(width, static_cast<std::size_t>(box.getMaxCorner().getX() * float(width)));
    const auto top = static_cast<std::size_t>(box.getMinCorner().getY() * float(height));
    const auto bottom = std::min(height, static_cast<std::size_t>(box.getMaxCorner().getY() * float(height)));
    unsigned long ink = 0;
    for (std::size_t y = top; y < bottom; ++y) {
        for (std::size_t x = left; x < right; ++x) {
            ink += pixels[y * width + x];
        }
    }
    return ink;
}

// Every font of the data set draws, of all codes, those the coverage table
// names with glyphs of their own, and each other code as a visible box: its
// own missing glyph (DejaVu's) or the one drawn in its stead (Play's is empty),
// at every size and in every variant a text can ask for.
TEST(FontCoverage, EachFontOfTheDataSetDrawsWhatTheTableSaysAndABoxForTheRest) {
    videotesting::Context context;
    const char* const names[] = {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono", "SciFi/Play-Regular",
                                 "SciFi/Play-Bold"};
    for (const char* name : names) {
        Font font(*context, name, fontPath(name));
        ASSERT_TRUE(font.isUsable()) << name;
        // Sweeps 12288 codes for each font; ASSERT ends the test at the first mismatch instead of
        // reporting thousands.
        for (char32_t code = 0; code < 0x3000; ++code) {
            ASSERT_EQ(font.drawsGlyph(code), orvek::core::GlyphCoverage::isDrawn(code)) << name << " U+" << std::hex
                                                                                      << std::uint32_t(code);
        }
        // Samples from above the swept range, up to 0x10FFFF, the last Unicode code point.
        for (const char32_t code : {char32_t(0x4E00), char32_t(0xFFFD), char32_t(0x1F600), char32_t(0x10FFFF)}) {
            EXPECT_FALSE(font.drawsGlyph(code)) << name;
            EXPECT_FALSE(orvek::core::GlyphCoverage::isDrawn(code));
        }
        // Two plain sizes, then size 16 once with a stroke and once slanted, since the box has to
        // be visible in each variant.
        FontStyle styles[4] = {sizedStyle(12), sizedStyle(40), sizedStyle(16), sizedStyle(16)};
        styles[2].setStrokeSize(2.0f);
        styles[3].setOblique(true);
        for (const FontStyle& style : styles) {
            FontCache& cache = *font.getCache(style);
            const orvek::video::FontGlyph* box = cache.getMissingGlyph();
            ASSERT_NE(box, nullptr) << name << style.toString();
            // More than 2040, the ink of eight fully covered pixels, so a few faint pixels do not
            // pass as a box.
            EXPECT_GT(inkOf(cache.getTexture(), *box), 255ul * 8) << name << style.toString() << ": the box is seen";
            // Integer division: at least 4 for size 12, 5 for size 16 and 13 for size 40.
            EXPECT_GE(box->getAdvance(), style.getSize() / 3) << name << style.toString() << ": and takes room";
            // Control characters such as tab and line feed, the first code after Latin Extended-A
            // (0x180) and codes far beyond it all share the one box.
            for (const std::uint32_t code : {0x4E00u, 0x0u, 0x0Au, 0x09u, 0x7Fu, 0x85u, 0x17Fu + 1, 0x10FFFFu}) {
                EXPECT_EQ(cache.getGlyph(code), box) << name << " " << code;
            }
            EXPECT_TRUE(cache.hasGlyph('A'));
            EXPECT_GT(inkOf(cache.getTexture(), *cache.getGlyph('A')), 0ul) << name;
            // The no-break space is a space, in the fonts that lack it too.
            EXPECT_NE(cache.getGlyph(0xA0), box) << name;
            EXPECT_EQ(cache.getGlyph(0xA0)->getAdvance(), cache.getGlyph(' ')->getAdvance()) << name;
        }
    }
}

TEST_F(FontTest, KerningAndLineWidths) {
    const FontStyle style = sizedStyle(20);
    font.getCache(style);
    // getKerning takes no style and answers for the size set last, so the size has to be chosen
    // before the pair is asked for.
    font.setSize(style);
    const std::int32_t kerning = font.getKerning('A', 'V');
    EXPECT_LT(kerning, 0) << "DejaVu Sans kerns the pair A V";
    // A code the font has no glyph for kerns like code 0, as both map to the same glyph index.
    EXPECT_EQ(font.getKerning(0x4E2D, 'V'), font.getKerning(0, 'V'));

    const FontCache* cache = font.getCache(style);
    const std::uint32_t a = cache->getGlyph('A')->getAdvance();
    const std::uint32_t v = cache->getGlyph('V')->getAdvance();
    EXPECT_EQ(font.getLineWidth(UTF32String(""), style, UTF32String("")), 0u);
    // The kerning is negative and is added to unsigned advances; the sum wraps around and still
    // comes out right. With advances of 14 and 14 and a kerning of -1, "AV" is 27 wide.
    EXPECT_EQ(font.getLineWidth(UTF32String("AV"), style, UTF32String("")), std::uint32_t(a + v + kerning));
    // The third argument is the text before the line: it kerns with the first character, but its
    // own advance is not counted. With the same numbers, "V" after "A" is 13 wide.
    EXPECT_EQ(font.getLineWidth(UTF32String("V"), style, UTF32String("A")), std::uint32_t(v + kerning));
    EXPECT_EQ(font.getLineWidth(UTF32String("V"), style, UTF32String("")), v);
}

TEST_F(FontTest, StrokeGlowObliqueAndWeightChangeTheAtlas) {
    const FontStyle plain = sizedStyle(16);
    // The plain style at the same size is the baseline for the variants below, so a difference
    // comes from the one property each of them sets.
    const unsigned long plainInk = inkOf(font.getCache(plain)->getTexture());
    const std::uint32_t plainCapital = font.getCache(plain)->getCapitalGlyphHeight();
    const float plainX = font.getCache(plain)->getGlyph('X')->getDimension().getX();

    FontStyle stroke = sizedStyle(16);
    stroke.setStrokeSize(2.0f);
    const FontCache* stroked = font.getCache(stroke);
    // The stroke of 2 is added on both sides, hence 2 x 2 = 4.
    EXPECT_EQ(stroked->getGlyph('X')->getDimension().getX(), plainX + 4.0f) << "the stroke widens each cell";
    EXPECT_EQ(stroked->getCapitalGlyphHeight(), plainCapital) << "the stroke is not part of the capital height";

    FontStyle thin = sizedStyle(16);
    thin.setStrokeSize(0.5f);
    EXPECT_EQ(font.getCache(thin)->getCapitalGlyphHeight(), plainCapital - 1) << "no stroke, yet 2 x 0.5 less";

    FontStyle glow = sizedStyle(16);
    glow.setGlowSize(2);
    glow.setGlowIntensity(2.0f);
    // Both references point into caches the font has to keep until the loop is done.
    const auto& glowPixels = font.getCache(glow)->getTexture().getPixels();
    const auto& plainPixels = font.getCache(plain)->getTexture().getPixels();
    // The loop reads both arrays with one index, so a difference in size would run past the
    // shorter one.
    ASSERT_EQ(glowPixels.size(), plainPixels.size());
    std::size_t spread = 0;
    for (std::size_t i = 0; i < plainPixels.size(); ++i) {
        // The condition is the whole && expression: a pixel counts as 1 if it is empty in the
        // plain atlas and inked in the glowing one.
        spread += plainPixels[i] == 0 && glowPixels[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(spread, 0u) << "the glow reaches pixels the faces leave empty";

    FontStyle oblique = sizedStyle(16);
    oblique.setOblique(true);
    EXPECT_GT(font.getCache(oblique)->getGlyph('I')->getDimension().getX(),
              font.getCache(plain)->getGlyph('I')->getDimension().getX())
        << "a slanted I is wider";

    orvek::core::Matrix wide;
    // Entry (0, 0) scales x by 2, which is why each glyph below has to be wider than the plain
    // one.
    wide.setEntry(0, 0, 2.0f);
    FontStyle matrixOnly = sizedStyle(16);
    matrixOnly.setTransformationMatrix(wide);
    // Copied from the style with the matrix, so the oblique flag is the only difference between
    // the two, and equal dimensions show that it has no effect here.
    FontStyle matrixAndOblique = matrixOnly;
    matrixAndOblique.setOblique(true);
    for (std::uint32_t c : {'I', 'W', 'l'}) {
        EXPECT_GT(font.getCache(matrixOnly)->getGlyph(c)->getDimension().getX(),
                  font.getCache(plain)->getGlyph(c)->getDimension().getX())
            << c;
        EXPECT_EQ(font.getCache(matrixAndOblique)->getGlyph(c)->getDimension(),
                  font.getCache(matrixOnly)->getGlyph(c)->getDimension())
            << "the matrix wins over the shear";
    }

    FontStyle heavy = sizedStyle(16);
    heavy.setWeight(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    EXPECT_GT(inkOf(font.getCache(heavy)->getTexture()), plainInk);
    EXPECT_GT(font.getCache(heavy)->getGlyph('o')->getAdvance(), font.getCache(plain)->getGlyph('o')->getAdvance());
}

// The line height FreeType gives DejaVu Sans at a number of pixels per em.
class FaceMetrics {
public:
    // Opens the same file with FreeType directly, so the expected line heights do not come from
    // the class under test.
    FaceMetrics() {
        FT_Init_FreeType(&library);
        FT_New_Face(library, fontPath("DejaVuSans").c_str(), 0, &face);
    }
    ~FaceMetrics() {
        // The face goes before the library, because FT_Done_FreeType also destroys the faces that
        // are still open, and releasing one after that would touch freed memory.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // The "X" height as a share of the em.
    double capitalShare() {
        // Without scaling the height is in font units, so the share does not depend on the pixel
        // size lineHeight() set before: 1493 / 2048 is about 0.729.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, 'X'), FT_LOAD_NO_SCALE);
        return double(face->glyph->metrics.height) / double(face->units_per_EM);
    }
    std::uint32_t lineHeight(unsigned int pixels) {
        FT_Set_Pixel_Sizes(face, pixels, pixels);
        // FreeType gives size metrics in 64ths of a pixel, so a height of 1856 is 29 pixels.
        return std::uint32_t(face->size->metrics.height / 64);
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST_F(FontTest, PixelsPerEmGrowWithTheRoomTheCapitalsLeave) {
    FaceMetrics metrics;
    const double share = metrics.capitalShare();
    ASSERT_NEAR(share, 0.729, 0.001) << "DejaVu Sans' X is 1493 of 2048 units high";
    // Pixels per em = (2 - X height / em) x size, rounded halves away from
    // zero; a size that gives 0 pixels gets 1. Size 20 gets 25.42 -> 25,
    // size 2 gets 2.54 -> 3 (truncating would give 2).
    for (unsigned int size = 0; size <= 40; ++size) {
        const double exact = (2.0 - share) * size;
        // Adding 0.5 and taking the floor rounds halves up, which for these non-negative values is
        // also away from zero. Size 0 gives 0 and is raised to 1; size 1 gives 1.27 and so 1.
        const unsigned int pixels = std::max(1u, unsigned(std::floor(exact + 0.5)));
        EXPECT_EQ(font.getCache(sizedStyle(size))->getLineHeight(), metrics.lineHeight(pixels))
            << "size " << size << ": " << pixels << " pixels per em";
    }
    EXPECT_EQ(metrics.lineHeight(25), font.getCache(sizedStyle(20))->getLineHeight());
    // If neighbouring pixel counts shared a line height, the loop above could not notice a result
    // that is off by one; at 25 both neighbours differ.
    EXPECT_NE(metrics.lineHeight(24), metrics.lineHeight(25)) << "a pixel more per em is a taller line";
    EXPECT_NE(metrics.lineHeight(26), metrics.lineHeight(25));
}

TEST_F(FontTest, TwoSizesKeepTheirOwnKerning) {
    const FontStyle small = sizedStyle(10);
    const FontStyle large = sizedStyle(40);
    font.getCache(small);
    font.getCache(large);
    font.setSize(small);
    const std::int32_t smallKerning = font.getKerning('A', 'V');
    font.setSize(large);
    // Kerning is negative and grows with the size, so the larger size gives the lower number.
    EXPECT_LT(font.getKerning('A', 'V'), smallKerning);
    // Going back must bring back the first value, which fails if a pair's kerning were remembered
    // without its size.
    font.setSize(small);
    EXPECT_EQ(font.getKerning('A', 'V'), smallKerning);
}

// Every size and weight a text names builds an atlas; a font keeps only the
// MAX_CACHES asked for last, and one dropped is built again the same.
TEST_F(FontTest, AtlasesAreBoundedAndADroppedOneIsBuiltAgainTheSame) {
    const FontStyle first = sizedStyle(12);
    const FontCache* built = font.getCache(first);
    // Copied by value, because the builds below drop this cache and the pointer must not be read
    // after that.
    const Vector firstX = built->getGlyph('X')->getDimension();
    const std::uint32_t firstLine = built->getLineHeight();
    std::vector<std::string> atlases = {"DejaVuSans" + first.toString()};
    for (unsigned int i = 0; i < 3 * Font::MAX_CACHES; ++i) {
        // Sizes run from 8 to 31 and the weight rises after each round: i = 0 is size 8 with 0.05,
        // i = 23 is size 31 with 0.05, i = 24 is size 8 with 0.10. No style repeats, so each call
        // has to build a new atlas.
        FontStyle style = sizedStyle(8 + i % 24);
        style.setWeight(Vector(0.05f * static_cast<float>(i / 24 + 1), 0.0f, 0.0f, 1.0f));
        font.getCache(style);
        atlases.push_back("DejaVuSans" + style.toString());
        ASSERT_LE(font.getCacheCount(), Font::MAX_CACHES) << i;
    }
    // The names are all different, so the number still found in the texture manager is the number
    // of atlases kept: MAX_CACHES out of 3 x MAX_CACHES + 1 built.
    const auto kept = std::count_if(atlases.begin(), atlases.end(), [this](const std::string& name) {
        return context->getTextureManager()->contains(name) != nullptr;
    });
    EXPECT_EQ(static_cast<std::size_t>(kept), Font::MAX_CACHES);
    EXPECT_EQ(context->getTextureManager()->contains(atlases.front()), nullptr) << "the oldest atlas went";
    // Its atlas is gone, so this call builds it anew and has to arrive at the same measurements.
    const FontCache* again = font.getCache(first);
    EXPECT_EQ(again->getGlyph('X')->getDimension(), firstX);
    EXPECT_EQ(again->getLineHeight(), firstLine);
    EXPECT_NE(context->getTextureManager()->contains(atlases.front()), nullptr);
    EXPECT_LE(font.getCacheCount(), Font::MAX_CACHES);
    // A style asked for often stays while others come and go.
    const FontStyle busy = sizedStyle(16);
    const FontCache* busyCache = font.getCache(busy);
    for (unsigned int i = 0; i < 2 * Font::MAX_CACHES; ++i) {
        FontStyle style = sizedStyle(30 + i % 20);
        // The weight is now in the second component, so these styles match neither the earlier
        // ones nor the busy one.
        style.setWeight(Vector(0.0f, 0.05f * static_cast<float>(i / 20 + 1), 0.0f, 1.0f));
        font.getCache(style);
        // Asking in each round renews the style's place. Dropping by age of building alone would
        // remove it, as twice MAX_CACHES other styles are built meanwhile.
        EXPECT_EQ(font.getCache(busy), busyCache) << i;
    }
}

TEST(FontLoading, AFileThatIsNotAFont) {
    videotesting::Context context;
    const std::string path = (videotesting::artefactDirectory() / "NotAFont.ttf").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the font opens it.
    std::ofstream(path) << "plain text, no glyphs";
    // Has to exist before the font, whose constructor reports the bad file as a warning and does
    // not throw.
    videotesting::QuietWarnings warnings;
    Font font(*context, "NotAFont", path);
    EXPECT_NE(warnings.last().find("Could not load \"NotAFont\" from file \"" + path + "\". Unknown file format."),
              std::string::npos)
        << warnings.last();
    // Asking for kerning without a face is allowed and gives 0; only work that needs a size of the
    // font throws, as below.
    EXPECT_EQ(font.getKerning('A', 'V'), 0);
    try {
        font.getCache(sizedStyle(12));
        ADD_FAILURE() << "a font without a face built an atlas";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Could not create new size of 12."), std::string::npos);
    }
    EXPECT_THROW(font.getLineWidth(UTF32String("a"), sizedStyle(12), UTF32String("")), orvek::core::Exception);
}

TEST(FontLoading, FromMemoryAndThroughTheManager) {
    videotesting::Context context;
    std::ifstream file(fontPath("DejaVuSansMono"), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function. The buffer is declared before the font and so outlives it.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Font memory(*context, "Mono", bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Index 0 is FreeType's missing glyph, so a character the font has must give another index,
    // and one it lacks gives the same as code 0.
    EXPECT_NE(memory.getGlyphIndex('M'), 0u);
    EXPECT_EQ(memory.getGlyphIndex(0x4E2D), memory.getGlyphIndex(0));

    context->getFontManager()->setFromDirectory(videotesting::dataDirectory() + "Video/Fonts/", 3);
    // Fonts loaded from a directory are found by file name without the extension.
    EXPECT_NE(context->getFontManager()->contains("DejaVuSans"), nullptr);
    EXPECT_NE(context->getFontManager()->contains("DejaVuSans-Bold"), nullptr);
    EXPECT_EQ(context->getFontManager()->contains("Plain/Default"), nullptr) << "styles are not fonts";
}

} // namespace
