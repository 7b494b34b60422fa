/*
 * Measures icons against textures registered in a test context, then renders them into small
 * frames and inspects the pixels. Sizes come from fitting the texture into the style's bounds, and
 * rendering returns the width taken up. Each rendering sequence runs between beginFrame and
 * endFrame, and endFrame hands back the picture as three bytes per pixel.
 */
#include "engine/Video/Icon.h"

#include "engine/Core/Exception.h"
#include "engine/Video/IconStyle.h"
#include "tests/engine/Video/TextTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvek::video::Icon;
using orvek::video::IconStyle;

// Scaling keeps the proportions and only shrinks. For the 100 x 50 texture in 20 x 20 bounds the
// tighter factor is 20 / 100, giving 20 x 10, while a width bound of 400 leaves it at 100 x 50.
// The 30 x 20 texture at width 20 has a height of 13.33, which becomes 13.
TEST(Icon, FitsItsTextureIntoTheStyleBounds) {
    videotesting::TextContext context;
    context.addTexture("Square", 64, 64);
    context.addTexture("Wide", 100, 50);
    context.addTexture("Small", 30, 20);
    struct Case {
        const char* texture;
        const char* style;
        unsigned int width;
        unsigned int height;
    };
    const Case cases[] = {
        {"Square", "<style height='32'/>", 32, 32},
        {"Wide", "<style width='20' height='20'/>", 20, 10},
        {"Wide", "<style/>", 100, 50},
        {"Wide", "<style width='400'/>", 100, 50},
        {"Small", "<style width='20'/>", 20, 13},
    };
    for (const auto& c : cases) {
        const Icon icon(c.texture, IconStyle(c.style));
        EXPECT_EQ(icon.getWidth(*context), c.width) << c.texture << c.style;
        EXPECT_EQ(icon.getHeight(*context), c.height) << c.texture << c.style;
        EXPECT_EQ(icon.getLineHeight(*context), c.height) << c.texture << c.style;
    }
}

TEST(Icon, ComparesByTextureAndAMissingPictureTakesNoRoomAndDrawsNothing) {
    videotesting::TextContext context;
    videotesting::QuietWarnings warnings;
    const Icon red("Missing", IconStyle("<style color='Red'/>"));
    const Icon blue("Missing", IconStyle("<style color='Blue' width='3'/>"));
    // The two styles differ in colour and width, yet the icons are equal: only the texture name
    // counts, and it is also the only thing toString writes.
    EXPECT_EQ(red, blue);
    EXPECT_EQ(red.toString(), "<icon texture='Missing'/>");
    // A style without a colour becomes white in the effective style.
    EXPECT_EQ(Icon("Other", IconStyle()).getEffectiveStyle().getColor(), orvek::core::Color::WHITE);

    Icon missing("Icon test/No such picture", IconStyle("<style color='Red'/>"));
    EXPECT_EQ(missing.getWidth(*context), 0u);
    EXPECT_EQ(missing.getHeight(*context), 0u);
    EXPECT_EQ(missing.getLineHeight(*context), 0u);
    EXPECT_NE(warnings.last().find("\"Icon test/No such picture\" does not exist"), std::string::npos)
        << warnings.last();
    const std::string warned = warnings.last();
    context.beginFrame(16, 16);
    const Icon previous("Missing", IconStyle());
    for (unsigned int pass : {1u, 2u, 0u}) {
        EXPECT_EQ(missing.render(*context, orvek::core::Vector(0.0f, 0.0f), 16, pass, 1.0f, previous), 0u);
    }
    const auto pixels = context.endFrame(16, 16);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](unsigned char value) { return value == 0; }));
    // A copy of the icon is measured as well, and must not bring up a new warning text.
    EXPECT_EQ(Icon(missing).getWidth(*context), 0u);
    EXPECT_EQ(warnings.last(), warned) << "one warning for the name, however often it is measured";
}

TEST(Icon, DrawsTintedInTheFacesPassOnly) {
    videotesting::TextContext context;
    context.addTexture("Block", 10, 20);
    context.beginFrame(32, 32);
    Icon icon("Block", IconStyle("<style color='Red'/>"));
    const Icon previous("Block", IconStyle());
    // Passes 1 and 2 still return the width of 10, so the space taken by an icon does not depend
    // on the pass.
    EXPECT_EQ(icon.render(*context, orvek::core::Vector(2.0f, 0.0f), 25, 1, 1.0f, previous), 10u);
    EXPECT_EQ(icon.render(*context, orvek::core::Vector(2.0f, 0.0f), 25, 2, 1.0f, previous), 10u);
    auto pixels = context.endFrame(32, 32);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 32 * 32 * 3) << "glow and stroke passes draw nothing";

    context.beginFrame(32, 32);
    EXPECT_EQ(icon.render(*context, orvek::core::Vector(2.0f, 0.0f), 25, 0, 0.5f, previous), 10u);
    pixels = context.endFrame(32, 32);
    // Captures the pixel vector by reference, so it reads the second frame. Pixel (2, 3) starts at
    // byte (3 * 32 + 2) * 3 = 294.
    auto at = [&](int x, int y) { return std::vector<int>{pixels[(y * 32 + x) * 3], pixels[(y * 32 + x) * 3 + 1],
                                                          pixels[(y * 32 + x) * 3 + 2]}; };
    // 20 high in a line of 25: from row 3 (2.5 rounded away from zero) to row 22.
    EXPECT_EQ(at(2, 2), (std::vector<int>{0, 0, 0}));
    // Half opacity over the black frame halves the red; adding 0.5 before the cast rounds to the
    // nearest integer. A red component of 1.0 would give 128.
    const int halfRed = int(orvek::core::Color::RED.getRed() * 0.5f * 255.0f + 0.5f);
    EXPECT_NEAR(at(6, 12)[0], halfRed, 2) << "red at half opacity";
    EXPECT_NEAR(at(2, 3)[0], halfRed, 2);
    EXPECT_EQ(at(2, 3)[1], 0);
    // Last covered pixel: columns run from 2 to 2 + 10 - 1 = 11 and rows from 3 to 3 + 20 - 1 =
    // 22. The neighbours in row 23 and column 12 must stay black.
    EXPECT_NEAR(at(11, 22)[0], halfRed, 2);
    EXPECT_EQ(at(11, 23), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(12, 10), (std::vector<int>{0, 0, 0}));
}

} // namespace
