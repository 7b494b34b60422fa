/*
 * Measures and draws strings through the fixture's video context and compares the results with the
 * font's own numbers or with the pixels drawn. The measuring tests ask Font and FontCache for the
 * same style that the string ends up with. The drawing tests render between beginFrame and
 * endFrame, then reduce the returned pixels to bounding boxes or to runs of inked columns.
 * String's default style is shared by all strings and fills whatever a string's own style leaves
 * unset, so expected values have to be worked out with it.
 */
#include "engine/Video/String.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/Icon.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/PNG.h"
#include "tests/engine/Video/TextTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using orvek::video::Font;
using orvek::video::FontCache;
using orvek::video::String;
using orvek::video::StringStyle;
using orvek::video::UTF32String;

class StringTest : public ::testing::Test {
protected:
    StringTest() : video(*context) {}
    // Gives the style a string with no settings of its own is drawn in. It is built anew on each
    // call, so font() and cache() follow a change of the default style; a value needed from before
    // such a change has to be saved first.
    StringStyle effective() const {
        StringStyle style;
        style.addStringStyle(*String::getDefaultStyle());
        return style;
    }
    Font& font() const { return video.getFontManager()->get(effective().getFont()); }
    FontCache& cache() const { return *font().getCache(effective()); }

    // Must stay declared before video: members are initialised in this order, and video refers to
    // what the context holds.
    videotesting::TextContext context;
    orvek::video::Video& video;
};

TEST_F(StringTest, MeasuresWithTheFontOfItsEffectiveStyle) {
    const String text(UTF32String("Sample"), StringStyle());
    EXPECT_EQ(text.getWidth(video), font().getLineWidth(UTF32String("Sample"), effective(), UTF32String("")));
    // The height is that of a capital in the font, whatever letters the string holds.
    EXPECT_EQ(text.getHeight(video), cache().getCapitalGlyphHeight());
    // Each character takes eight values, so the six letters of "Sample" give 48.
    EXPECT_EQ(text.getVertices().size(), 6u * 8u);

    const String empty(UTF32String(""), StringStyle());
    EXPECT_EQ(empty.getWidth(video), 0u);
    EXPECT_EQ(empty.getHeight(video), cache().getCapitalGlyphHeight()) << "an empty string still has a height";
    EXPECT_GT(empty.getLineHeight(video), 0u);
    // Kerning needs a character on both sides, and an empty string has none to put before the V.
    EXPECT_EQ(empty.getKerning(video, 'V'), 0);

    // A font the manager lacks measures and draws in the default style's font.
    videotesting::QuietWarnings warnings;
    StringStyle missing;
    missing.setFont("NoSuchFont");
    const String unknown(UTF32String("Sample"), missing);
    EXPECT_EQ(unknown.getWidth(video), text.getWidth(video));
    EXPECT_EQ(unknown.getKerning(video, 'V'), text.getKerning(video, 'V'));
    // The guard was created before the unknown font was first used, so the warning is still there
    // to be read.
    EXPECT_NE(warnings.last().find("The font \"NoSuchFont\" does not exist"), std::string::npos) << warnings.last();
}

// A minimum line height is scaled by the multiplier unless that is 0, and the result is never
// lower than a capital. With a capital of 10, a minimum of 26 and a multiplier of 1.5 give 39,
// while a minimum of 1 gives 1.5, cut to 1 and then raised to 10.
TEST_F(StringTest, LineHeightRules) {
    const std::uint32_t capital = cache().getCapitalGlyphHeight();
    // Read under the default style the test starts with, yet used again at the end after that
    // default is replaced. The final check therefore needs both defaults to give the same font
    // metrics.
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
    // Zero means no minimum, which leaves the font's line height as the value to be multiplied.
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
    // getKerning takes no style and answers for the size the font is set to, so the size has to be
    // set first.
    f.setSize(effective());
    const std::int32_t kerning = f.getKerning('A', 'V');
    // Stops here if the font does not kern this pair: with a kerning of 0 the checks below would
    // pass even if strings ignored kerning.
    ASSERT_LT(kerning, 0);
    const String pair(UTF32String("AV"), StringStyle());
    const std::uint32_t a = c.getGlyph('A')->getAdvance();
    const std::uint32_t v = c.getGlyph('V')->getAdvance();
    // The negative kerning turns into a large unsigned number here, and the sum wraps round to the
    // right width: 9 + 9 with a kerning of -1 gives 17.
    EXPECT_EQ(pair.getWidth(video), std::uint32_t(a + v + kerning));
    // Index 8 is the first value of the second character, the left edge of the V. It lies one
    // advance of the A further on, pulled back by the kerning and shifted by the glyph's own
    // offset.
    const float secondLeft = pair.getVertices()[8];
    EXPECT_FLOAT_EQ(secondLeft, -8.0f + float(a) + float(kerning) + c.getGlyph('V')->getPosition().getX());

    const String first(UTF32String("A"), StringStyle());
    const String second(UTF32String("V"), StringStyle());
    // The kerning between two strings is charged to the second one. The A's own width plus this
    // one thus equals the width of "AV" as a single string.
    EXPECT_EQ(second.getWidth(video, first), std::uint32_t(std::int32_t(v) + kerning));
    EXPECT_EQ(first.getKerning(video, 'V'), kerning);
    // Four by four pixels of four bytes each make the 64 bytes, all at full value.
    video.getTextureManager()->set(new orvek::video::Texture(video, "Dot", orvek::core::Vector(4.0f, 4.0f),
                                                             orvek::video::Texture::RGBA8,
                                                             std::vector<unsigned char>(64, 255)));
    const orvek::video::Icon icon("Dot", orvek::video::IconStyle());
    EXPECT_EQ(second.getWidth(video, icon), v) << "no kerning after an icon";
    EXPECT_EQ(icon.getWidth(video, first), 4u) << "nor before one";
}

TEST_F(StringTest, StaleAfterChangesAndComparedByOwnStyle) {
    String text(UTF32String("ab"), StringStyle());
    // Measured before the text changes, because a width that was kept from an earlier call can
    // only be stale if there was such a call. The same goes for the width taken before the style
    // changes.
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

    // Only the ASCII letters change case; the characters made of two UTF-8 bytes come back as they
    // were.
    StringStyle upper;
    upper.setUpperCase(true);
    String shout(UTF32String("abz \xC3\xA4\xC3\xA9\xC3\x9F"), upper);
    shout.transform();
    EXPECT_EQ(shout.toString(), "ABZ \xC3\xA4\xC3\xA9\xC3\x9F");
}

// Pass 0 draws the faces, 1 the glow and 2 the stroke. A pass with nothing to draw must still
// return the full advance, or whatever follows the string would be placed differently in each
// pass.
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

// The bounds (left, top, right, bottom) of the pixels that pass the test, or
// all -1 when none does.
template <typename Test>
std::vector<int> boundsWhere(const std::vector<unsigned char>& pixels, int width, int height, Test test) {
    std::vector<int> bounds = {-1, -1, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are three bytes each, row after row. In a frame 32 wide, the pixel at x 2, y
            // 1 starts at byte (32 + 2) * 3 = 102.
            const unsigned char* p = &pixels[std::size_t(y * width + x) * 3];
            if (!test(int(p[0]), int(p[1]), int(p[2]))) {
                continue;
            }
            // The first hit sets all four bounds. Without this the starting -1 would win every
            // minimum, and left and top would never move.
            if (bounds[0] < 0) {
                bounds = {x, y, x, y};
            }
            bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x), std::max(bounds[3], y)};
        }
    }
    return bounds;
}

TEST_F(StringTest, CentredInTheLineHeight) {
    String text(UTF32String("W"), StringStyle());
    const String start(UTF32String(""), StringStyle());
    const unsigned int height = text.getHeight(video);
    // Draws the W in a fresh frame with the given line height and returns the bounds of its ink.
    // Even the faintest edge pixel counts, so the ground must have no red in it.
    const auto lit = [&](unsigned int lineHeight) {
        context.beginFrame(48, 64);
        text.render(video, orvek::core::Vector(8.0f, 4.0f), lineHeight, 0, 1.0f, start);
        return boundsWhere(context.endFrame(48, 64), 48, 64, [](int r, int, int) { return r > 0; });
    };
    const std::vector<int> tight = lit(height);
    ASSERT_GE(tight[0], 0) << "the W was drawn";
    // (line height - height) / 2 lower, the horizontal place unchanged.
    for (const unsigned int extra : {20u, 6u, 0u}) {
        const std::vector<int> centred = lit(height + extra);
        EXPECT_EQ(centred[0], tight[0]) << extra;
        EXPECT_EQ(centred[2], tight[2]) << extra;
        EXPECT_EQ(centred[1], tight[1] + int(extra / 2)) << extra;
        EXPECT_EQ(centred[3], tight[3] + int(extra / 2)) << extra;
    }
}

// Stroke and glow drawn on a grey ground, where a dark outline and a dark
// glow can show; each pass draws its own effect in its own colour.
TEST_F(StringTest, StrokeAndGlowShowAroundTheFaces) {
    StringStyle style;
    style.setStrokeSize(2.0f);
    style.setStrokeColor(orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f));
    style.setGlowSize(6);
    style.setGlowIntensity(4.0f);
    style.setGlowColor(orvek::core::Color(0.0f, 0.0f, 1.0f, 1.0f));
    String text(UTF32String("W"), style);
    const String start(UTF32String(""), StringStyle());
    const orvek::core::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const int w = 64;
    const int h = 48;
    // A pass of 0 or more draws that pass alone, with the string's height as its line height. A
    // negative one calls the overload that draws all passes in one go. Each picture is also
    // written to the artefact directory under a name of its own, so a failure can be looked at.
    const auto draw = [&](int pass) {
        context.beginFrame(w, h, grey);
        if (pass < 0) {
            text.render(video, orvek::core::Vector(16.0f, 12.0f), 1.0f, start);
        } else {
            text.render(video, orvek::core::Vector(16.0f, 12.0f), text.getHeight(video), unsigned(pass), 1.0f, start);
        }
        std::vector<unsigned char> pixels = context.endFrame(w, h);
        const std::string name = "StrokeAndGlow" + std::string(pass < 0 ? "" : "Pass" + std::to_string(pass));
        orvek::video::PNG::write((videotesting::artefactDirectory() / (name + ".png")).string(), pixels,
                                 orvek::core::Vector(float(w), float(h)), 24);
        return pixels;
    };
    // A grey of 0.5 is stored as 127 or 128. The tolerance of 8 absorbs that rounding and leaves
    // out the faintest traces of an edge.
    const auto changed = [](int r, int g, int b) {
        return std::abs(r - 128) > 8 || std::abs(g - 128) > 8 || std::abs(b - 128) > 8;
    };
    const auto none = std::vector<int>{-1, -1, -1, -1};

    const std::vector<unsigned char> faces = draw(0);
    const std::vector<int> face = boundsWhere(faces, w, h, changed);
    ASSERT_NE(face, none);
    // The test function picks out offenders: pixels that changed but are not a lighter, even grey.
    // White blended over grey keeps the three channels equal, so none may be found. The stroke and
    // glow checks below are built the same way.
    EXPECT_EQ(boundsWhere(faces, w, h, [&](int r, int g, int b) { return changed(r, g, b) && !(r == g && g == b && r > 128); }),
              none)
        << "the faces only lighten the grey, in white";
    const std::vector<unsigned char> stroke = draw(2);
    const std::vector<int> outline = boundsWhere(stroke, w, h, changed);
    // Red that half covers the grey gives about (191, 64, 64), so green and blue sink together
    // while red rises. Any tint from another effect would break g == b.
    EXPECT_EQ(boundsWhere(stroke, w, h, [&](int r, int g, int b) { return changed(r, g, b) && !(r > g && g == b); }),
              none)
        << "the stroke draws in its own colour only";
    EXPECT_NE(boundsWhere(stroke, w, h, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }), none)
        << "in full red where it covers";
    const std::vector<unsigned char> glow = draw(1);
    const std::vector<int> halo = boundsWhere(glow, w, h, changed);
    EXPECT_EQ(boundsWhere(glow, w, h, [&](int r, int g, int b) { return changed(r, g, b) && !(b > r && r == g); }),
              none)
        << "the glow draws in its own colour only";
    EXPECT_NE(boundsWhere(glow, w, h, [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; }), none)
        << "in full blue at its heart";
    // Side 0 is left and 1 is top, with right and bottom two places further on in the bounds. The
    // margin of 2 is the stroke size.
    for (int side = 0; side < 2; ++side) {
        // Both reach past the faces on every side.
        EXPECT_LE(outline[side], face[side] - 2) << side;
        EXPECT_GE(outline[side + 2], face[side + 2] + 2) << side;
        EXPECT_LE(halo[side], face[side] - 2) << side;
        EXPECT_GE(halo[side + 2], face[side + 2] + 2) << side;
    }

    // All three passes together: white faces over a red outline over a blue glow.
    const std::vector<unsigned char> all = draw(-1);
    // The faces can be left out of this union, since the loop above has shown that they lie inside
    // both the outline and the halo.
    EXPECT_EQ(boundsWhere(all, w, h, changed),
              (std::vector<int>{std::min(halo[0], outline[0]), std::min(halo[1], outline[1]),
                                std::max(halo[2], outline[2]), std::max(halo[3], outline[3])}));
    EXPECT_NE(boundsWhere(all, w, h, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }), none)
        << "the faces come last, on top";
    EXPECT_NE(boundsWhere(all, w, h, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }), none)
        << "the outline shows around them";
    // Picks pixels where blue stands out and red does not: a half-covering glow gives about (64,
    // 64, 191) and counts, an outline pixel of (191, 64, 64) does not.
    EXPECT_NE(boundsWhere(all, w, h, [](int r, int g, int b) { return b > g + 16 && r < g + 16; }), none)
        << "the glow shows outside the outline";
}

// The runs of inked columns of a drawn frame, and of each run whether it is
// a box: as tall as a capital (Play's "o" is a small one), with a left edge
// inked all along and a middle column inked at the run's top and bottom but
// not half-way between.
struct InkRun {
    // Both columns belong to the run, so it is last - first + 1 wide.
    int first;
    int last;
    bool box;
};

// Works in two steps: it first groups neighbouring inked columns into runs, then measures each run
// to decide whether it is a box. Letters that touch share one run, so the number of runs may be
// lower than the number of characters.
std::vector<InkRun> inkRunsOf(const std::vector<unsigned char>& pixels, int w, int h, int capital) {
    // Red alone is enough to go by, as the text is drawn in white. The threshold drops faint edge
    // pixels, which would otherwise join neighbouring letters.
    const auto inked = [&](int x, int y) { return pixels[(std::size_t(y) * w + x) * 3] > 96; };
    std::vector<InkRun> runs;
    for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int y = 0; y < h && !any; ++y) {
            any = inked(x, y);
        }
        if (!any) {
            continue;
        }
        // One column without ink is enough to end a run.
        if (!runs.empty() && runs.back().last == x - 1) {
            runs.back().last = x;
        } else {
            runs.push_back({x, x, false});
        }
    }
    for (InkRun& run : runs) {
        // Top and bottom start the wrong way round so that the first inked pixel replaces both; a
        // run has at least one by the way it was built.
        int top = h;
        int bottom = -1;
        for (int x = run.first; x <= run.last; ++x) {
            for (int y = 0; y < h; ++y) {
                if (inked(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        int edge = 0;
        for (int y = top; y <= bottom; ++y) {
            edge += inked(run.first, y) ? 1 : 0;
        }
        const int middle = (run.first + run.last) / 2;
        // A run in columns 10 to 16 and rows 5 to 13, with a capital of 9, is a box if at least 8
        // of the 9 pixels in column 10 are inked and column 13 has ink in rows 5 and 13 but not in
        // row 9. One gap in the left edge is forgiven, and at least four columns are needed so
        // that there is an inside.
        run.box = run.last - run.first >= 3 && bottom - top + 1 >= capital && edge >= bottom - top &&
                  inked(middle, top) &&
                  inked(middle, bottom) && !inked(middle, (top + bottom) / 2);
    }
    return runs;
}

// A name holding characters the font lacks shows each of them as a box, in
// the body font names are drawn in (Play, whose own missing glyph is empty)
// and in the plain one (DejaVu, whose missing glyph is a box), at the sizes
// names are shown in: "Mara_Host一" never reads as "Mara_Host".
TEST_F(StringTest, CharactersTheFontLacksShowAsBoxes) {
    const int w = 200;
    const int h = 40;
    const char* const fonts[] = {"<style font='SciFi/Play-Regular' size='12' color='White'/>",
                                 "<style font='SciFi/Play-Bold' size='16' color='White'/>",
                                 "<style font='DejaVuSans' size='12' color='White'/>"};
    // Counts on across the fonts, so the five pictures of one font do not overwrite those of
    // another.
    int picture = 0;
    for (const char* markup : fonts) {
        const StringStyle style(*video.getStringStyleManager(), markup);
        const String start(UTF32String(""), StringStyle());
        int capital = 0;
        const auto draw = [&](const std::string& text) {
            String name{UTF32String(text), style};
            // One row less than the measured height, to allow for a box whose top or bottom row is
            // too faint to count as ink.
            capital = int(name.getHeight(video)) - 1;
            context.beginFrame(w, h);
            name.render(video, orvek::core::Vector(4.0f, 4.0f), name.getLineHeight(video), 0, 1.0f, start);
            std::vector<unsigned char> pixels = context.endFrame(w, h);
            orvek::video::PNG::write(
                (videotesting::artefactDirectory() / ("MissingGlyphs" + std::to_string(picture++) + ".png")).string(),
                pixels, orvek::core::Vector(float(w), float(h)), 24);
            return inkRunsOf(pixels, w, h, capital);
        };
        // Serves as the yardstick: the counts below are compared with this one, not with the
        // number of letters, because letters may share a run.
        const std::vector<InkRun> host = draw("Mara_Host");
        ASSERT_FALSE(host.empty()) << markup;
        for (const InkRun& run : host) {
            EXPECT_FALSE(run.box) << markup << ": no letter of the name reads as a box, at " << run.first;
        }
        const std::vector<InkRun> after = draw("Mara_Host\xE4\xB8\x80");
        // One more run than before means that the missing character is drawn and stands clear of
        // its neighbour.
        ASSERT_EQ(after.size(), host.size() + 1) << markup;
        EXPECT_TRUE(after.back().box) << markup;
        EXPECT_GT(after.back().first, host.back().last) << markup;
        const std::vector<InkRun> before = draw("\xE4\xB8\x80Mara_Host");
        ASSERT_EQ(before.size(), host.size() + 1) << markup;
        EXPECT_TRUE(before.front().box) << markup;
        // Drawing starts at x 4, and the box may begin up to three pixels after that.
        EXPECT_LE(before.front().first, 4 + 3) << markup << ": at the start of the name";
        const std::vector<InkRun> three = draw("\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82");
        ASSERT_EQ(three.size(), 3u) << markup << ": an unnamed row is three boxes";
        for (const InkRun& run : three) {
            EXPECT_TRUE(run.box) << markup;
        }
        // A line break or a tab inside a run of text is a box on its line.
        const std::vector<InkRun> broken = draw("l\nl\tl");
        // The runs are l, box, l, box, l, so the line break and the tab are at index 1 and 3.
        ASSERT_EQ(broken.size(), 5u) << markup;
        EXPECT_TRUE(broken[1].box && broken[3].box) << markup;
    }
}

} // namespace
