/*
 * Runs the edge smoothing over a black and white staircase and over a flat colour, then reads back
 * both the output and the intermediate buffer. The staircase shows that edges soften while flat
 * areas stay, and the flat colour that nothing shifts when there is no edge. A further test pins
 * down the blending state the filter leaves behind.
 */
#include "engine/Filter/FXAA.h"

#include "tests/engine/Filter/FilterTesting.h"

namespace {

using filtertesting::Pixel;
using orvek::filter::FXAA;

class FXAATest : public filtertesting::FilterTest {
protected:
    // Black left of a diagonal edge, white right of it.
    std::vector<unsigned char> diagonal() const {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // The edge moves one pixel right per row: in row 0 the first white pixel is x = 9,
                // in row 47 it is x = 56.
                const unsigned char value = x > y + 8 ? 255 : 0;
                rgba.insert(rgba.end(), {value, value, value, 255});
            }
        }
        return rgba;
    }
};

TEST_F(FXAATest, BlendingIsOnAfterwardsWhateverItWasBefore) {
    FXAA fxaa(*video, "In", "Out", "Buffer");
    // Starting from both states tells switching blending on apart from merely restoring it.
    for (bool before : {false, true}) {
        video->getRenderer()->setBlending(before);
        bindTarget();
        fxaa.apply();
        EXPECT_TRUE(video->getRenderer()->isBlending()) << before;
    }
}

TEST_F(FXAATest, SmoothsEdgesAndKeepsFlatAreas) {
    image("In", diagonal());
    FXAA fxaa(*video, "In", "Out", "Buffer");
    bindTarget();
    fxaa.apply();
    const std::vector<Pixel> out = pixelsOf("Out");
    // Far from the edge nothing changes.
    EXPECT_TRUE(filtertesting::near(at(out, 2, 40), {0, 0, 0, 255})) << filtertesting::text(at(out, 2, 40));
    EXPECT_TRUE(filtertesting::near(at(out, 60, 2), {255, 255, 255, 255})) << filtertesting::text(at(out, 60, 2));
    // Along the staircase some pixels take values between black and white.
    int between = 0;
    // Looks at five columns around the edge in 36 rows, 180 pixels in all. The input holds only 0
    // and 255, so each value counted here comes from the filter.
    for (int y = 4; y < 40; ++y) {
        for (int x = y + 6; x <= y + 10; ++x) {
            const int value = at(out, x, y)[0];
            between += value > 10 && value < 245 ? 1 : 0;
        }
    }
    EXPECT_GT(between, 20);
    // The buffer holds the image with its luminance in alpha.
    const std::vector<Pixel> buffer = pixelsOf("Buffer");
    EXPECT_EQ(at(buffer, 60, 2)[3], 255);
    EXPECT_EQ(at(buffer, 2, 40)[3], 0);
}

TEST_F(FXAATest, AUniformImageStaysUniform) {
    // Three different channel values would also reveal swapped channels.
    texture("In", {40, 120, 200, 255});
    FXAA fxaa(*video, "In", "Out", "Buffer");
    bindTarget();
    fxaa.apply();
    const std::vector<Pixel> out = pixelsOf("Out");
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 47}, {32, 24}}) {
        EXPECT_TRUE(filtertesting::near(at(out, x, y), {40, 120, 200, 255})) << filtertesting::text(at(out, x, y));
    }
}

} // namespace
