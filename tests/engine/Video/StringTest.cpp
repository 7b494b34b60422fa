#include "engine/Video/String.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/Icon.h"
#include "engine/Video/IconStyle.h"
#include "tests/engine/Video/TextTesting.h"

#include <gtest/gtest.h>

namespace {

using orvek::video::Font;
using orvek::video::FontCache;
using orvek::video::String;
using orvek::video::StringStyle;
using orvek::video::UTF32String;

class StringTest : public ::testing::Test {
protected:
    StringTest() : video(*context) {}
    StringStyle effective() const {
        StringStyle style;
        style.addStringStyle(*String::getDefaultStyle());
        return style;
    }
    Font& font() const { return video.getFontManager()->get(effective().getFont()); }
    FontCache& cache() const { return *font().getCache(effective()); }

    videotesting::TextContext context;
    orvek::video::Video& video;
};

TEST_F(StringTest, MeasuresWithTheFontOfItsEffectiveStyle) {
    const String text(UTF32String("Sample"), StringStyle());
    EXPECT_EQ(text.getWidth(video), font().getLineWidth(UTF32String("Sample"), effective(), UTF32String("")));
    EXPECT_EQ(text.getHeight(video), cache().getCapitalGlyphHeight());
    EXPECT_EQ(text.getVertices().size(), 6u * 8u);

    const String empty(UTF32String(""), StringStyle());
    EXPECT_EQ(empty.getWidth(video), 0u);
    EXPECT_EQ(empty.getHeight(video), cache().getCapitalGlyphHeight()) << "an empty string still has a height";
    EXPECT_GT(empty.getLineHeight(video), 0u);
    EXPECT_EQ(empty.getKerning(video, 'V'), 0);

    StringStyle missing;
    missing.setFont("NoSuchFont");
    EXPECT_THROW(String(UTF32String("x"), missing).getWidth(video), orvek::core::Exception);
}

TEST_F(StringTest, LineHeightRules) {
    const std::uint32_t capital = cache().getCapitalGlyphHeight();
    const std::uint32_t fontLine = cache().getLineHeight();
    struct Case {
        std::uint32_t minimum;
        float multiplier;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {capital + 16, 0.0f, capital + 16},
        {capital + 16, 1.5f, std::uint32_t(1.5f * float(capital + 16))},
        {1, 0.0f, capital},
        {1, 1.5f, capital},
    };
    for (const auto& c : cases) {
        StringStyle style;
        style.setMinLineHeight(c.minimum);
        style.setMinLineHeightMultiplier(c.multiplier);
        EXPECT_EQ(String(UTF32String("x"), style).getLineHeight(video), c.expected) << c.minimum << " " << c.multiplier;
    }
    // Without a minimum of its own or the default's, the font's line height counts.
    StringStyle fontOnly;
    fontOnly.setFont("DejaVuSans");
    fontOnly.setSize(12);
    fontOnly.setMinLineHeight(0);
    String::setDefaultStyle(fontOnly);
    StringStyle multiplied;
    multiplied.setMinLineHeightMultiplier(1.5f);
    EXPECT_EQ(String(UTF32String("x"), multiplied).getLineHeight(video),
              std::max(capital, std::uint32_t(1.5f * float(fontLine))));
}

TEST_F(StringTest, KernsThePairAVInsideAndAcrossStrings) {
    Font& f = font();
    const FontCache& c = cache();
    f.setSize(effective());
    const std::int32_t kerning = f.getKerning('A', 'V');
    ASSERT_LT(kerning, 0);
    const String pair(UTF32String("AV"), StringStyle());
    const std::uint32_t a = c.getGlyph('A')->getAdvance();
    const std::uint32_t v = c.getGlyph('V')->getAdvance();
    EXPECT_EQ(pair.getWidth(video), std::uint32_t(a + v + kerning));
    const float secondLeft = pair.getVertices()[8];
    EXPECT_FLOAT_EQ(secondLeft, -8.0f + float(a) + float(kerning) + c.getGlyph('V')->getPosition().getX());

    const String first(UTF32String("A"), StringStyle());
    const String second(UTF32String("V"), StringStyle());
    EXPECT_EQ(second.getWidth(video, first), std::uint32_t(std::int32_t(v) + kerning));
    EXPECT_EQ(first.getKerning(video, 'V'), kerning);
    video.getTextureManager()->set(new orvek::video::Texture(video, "Dot", orvek::core::Vector(4.0f, 4.0f),
                                                             orvek::video::Texture::RGBA8,
                                                             std::vector<unsigned char>(64, 255)));
    const orvek::video::Icon icon("Dot", orvek::video::IconStyle());
    EXPECT_EQ(second.getWidth(video, icon), v) << "no kerning after an icon";
    EXPECT_EQ(icon.getWidth(video, first), 4u) << "nor before one";
}

TEST_F(StringTest, StaleAfterChangesAndComparedByOwnStyle) {
    String text(UTF32String("ab"), StringStyle());
    const unsigned int before = text.getWidth(video);
    text += "cd";
    EXPECT_GT(text.getWidth(video), before);
    StringStyle big;
    big.setSize(30);
    const unsigned int normal = text.getWidth(video);
    text.setStringStyle(big);
    EXPECT_GT(text.getWidth(video), normal);

    StringStyle same;
    same.setFont(String::getDefaultStyle()->getFont());
    EXPECT_NE(String(UTF32String("x"), same), String(UTF32String("x"), StringStyle()))
        << "own styles differ although they look the same";
    EXPECT_EQ(String(UTF32String("x"), same), String(UTF32String("x"), same));

    StringStyle upper;
    upper.setUpperCase(true);
    String shout(UTF32String("abz \xC3\xA4\xC3\xA9\xC3\x9F"), upper);
    shout.transform();
    EXPECT_EQ(shout.toString(), "ABZ \xC3\xA4\xC3\xA9\xC3\x9F");
}

TEST_F(StringTest, PassesWithoutTheirEffectAdvanceAlike) {
    context.beginFrame(32, 32);
    String text(UTF32String("W"), StringStyle());
    const String start(UTF32String(""), StringStyle());
    const unsigned int faces = text.render(video, orvek::core::Vector(0.0f, 0.0f), 20, 0, 1.0f, start);
    EXPECT_EQ(text.render(video, orvek::core::Vector(0.0f, 0.0f), 20, 1, 1.0f, start), faces);
    EXPECT_EQ(text.render(video, orvek::core::Vector(0.0f, 0.0f), 20, 2, 1.0f, start), faces);
    EXPECT_EQ(faces, text.getWidth(video));
    String empty(UTF32String(""), StringStyle());
    EXPECT_EQ(empty.render(video, orvek::core::Vector(0.0f, 0.0f), 20, 0, 1.0f, start), 0u);
    context.endFrame(32, 32);
}

} // namespace
