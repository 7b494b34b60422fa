#include "engine/Filter/Bloom.h"

#include "tests/engine/Filter/FilterTesting.h"

namespace {

using filtertesting::Pixel;
using orvek::filter::Bloom;

class BloomTest : public filtertesting::FilterTest {};

TEST_F(BloomTest, TheScaleSetsTheCentredRegion) {
    Bloom bloom(*video, "In", "Out", "Buffer");
    EXPECT_EQ(bloom.getScale(), 0.25f);
    EXPECT_EQ(bloom.getLowerBound(), 0.375f);
    EXPECT_EQ(bloom.getUpperBound(), 0.625f);
    EXPECT_EQ(bloom.getBrightness(), 0.5f);
    EXPECT_EQ(bloom.getContrast(), 0.25f);
    const struct {
        float scale;
        float lower;
        float upper;
    } cases[] = {{0.5f, 0.25f, 0.75f}, {1.0f, 0.0f, 1.0f}, {0.25f, 0.375f, 0.625f}, {0.0f, 0.5f, 0.5f}};
    for (const auto& each : cases) {
        bloom.setScale(each.scale);
        EXPECT_FLOAT_EQ(bloom.getLowerBound(), each.lower) << each.scale;
        EXPECT_FLOAT_EQ(bloom.getUpperBound(), each.upper) << each.scale;
    }
}

TEST_F(BloomTest, OnlyTheBrightPartsGlow) {
    struct Case {
        Pixel input;
        float brightness;
        float contrast;
        Pixel expected; // in the middle of the screen
    };
    const Case cases[] = {
        // Below the threshold nothing glows.
        {{0, 0, 0, 255}, 0.5f, 0.25f, {0, 0, 0, 255}},
        {{51, 51, 51, 255}, 0.5f, 0.25f, {51, 51, 51, 255}},
        // 0.5 grey: glow (0.5 - 0.25) / 0.75 * 0.5 = 1/6, screened over 0.5 gives 0.5833.
        {{128, 128, 128, 255}, 0.5f, 0.25f, {149, 149, 149, 255}},
        // Twice the brightness: glow 1/3, giving 0.6667.
        {{128, 128, 128, 255}, 1.0f, 0.25f, {170, 170, 170, 255}},
        // Each channel on its own.
        {{255, 0, 128, 255}, 0.5f, 0.25f, {255, 0, 149, 255}},
    };
    for (const Case& each : cases) {
        texture("In", each.input);
        texture("Out", {0, 0, 0, 255});
        texture("Buffer", {0, 0, 0, 255});
        Bloom bloom(*video, "In", "Out", "Buffer");
        bloom.setBrightness(each.brightness);
        bloom.setContrast(each.contrast);
        bindTarget();
        bloom.apply();
        const Pixel got = at(pixelsOf("Out"), WIDTH / 2, HEIGHT / 2);
        EXPECT_TRUE(filtertesting::near(got, each.expected, 3)) << filtertesting::text(each.input) << " gave " << filtertesting::text(got);
    }
}

TEST_F(BloomTest, ABrightSpotGlowsIntoItsSurroundings) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const bool spot = x >= 28 && x < 36 && y >= 20 && y < 28;
            const unsigned char value = spot ? 255 : 0;
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    }
    image("In", rgba);
    texture("Out", {0, 0, 0, 255});
    Bloom bloom(*video, "In", "Out", "Buffer");
    // A spot this small blurs below the default threshold: every part glows.
    bloom.setContrast(0.0f);
    bloom.setBrightness(1.0f);
    const bool blending = video->getRenderer()->isBlending();
    bindTarget();
    bloom.apply();
    EXPECT_EQ(video->getRenderer()->isBlending(), blending);
    const std::vector<Pixel> out = pixelsOf("Out");
    EXPECT_EQ(at(out, 32, 24)[0], 255);
    // Black beside the spot in the input, lit by the glow in the output.
    EXPECT_GT(at(out, 26, 24)[0], 20);
    EXPECT_GT(at(out, 32, 18)[0], 20);
    // The glow stays near the spot; the corners stay black.
    EXPECT_EQ(at(out, 2, 2)[0], 0);
    EXPECT_EQ(at(out, 61, 45)[0], 0);
    // The glow is symmetric left and right of the spot.
    EXPECT_NEAR(at(out, 25, 24)[0], at(out, 38, 24)[0], 16);
}

} // namespace
