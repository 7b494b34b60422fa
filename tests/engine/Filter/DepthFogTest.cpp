/*
 * Paints one known depth into a depth texture, lays fog over a plain red image and compares a
 * pixel with the colour worked out by hand. Depth and image are uniform, so a single pixel stands
 * for the whole picture. Both are prepared first, then the filter is built on their names, and the
 * target is bound right before the filter runs.
 */
#include "engine/Filter/DepthFog.h"

#include "engine/Video/FBO.h"
#include "tests/engine/Filter/FilterTesting.h"

namespace {

using filtertesting::Pixel;
using orvek::filter::DepthFog;

class DepthFogTest : public filtertesting::FilterTest {
protected:
    // A depth texture holding one depth everywhere.
    void depth(float value) {
        // The first call in a test makes the texture and its framebuffer object; later calls find
        // them and only clear the depth again.
        if (video->getTextureManager()->contains("Depth") == nullptr) {
            video->getTextureManager()->set(new orvek::video::Texture(
                *video, "Depth", orvek::core::Vector(float(WIDTH), float(HEIGHT)), orvek::video::Texture::DEPTH24, 0));
            video->getFBOManager()->set(new orvek::video::FBO(*video, "Depth", "Other", "Depth"));
        }
        video->getFBOManager()->get("Depth").bind();
        // glClear obeys the depth mask, so with depth writes off the old depth would stay in
        // place.
        video->getRenderer()->setDepthWrite(true);
        glClearDepth(value);
        video->getRenderer()->clearDepthBuffer();
        // The clear depth is GL state that outlasts this call, so it goes back to GL's default.
        glClearDepth(1.0);
    }
};

TEST_F(DepthFogTest, CoverageRisesFromTheMinimumToTheMaximumDepth) {
    // With depth 0.75 between 0.5 and 1.0 the coverage is 0.25 / 0.5 = 0.5, an even mix of red and
    // blue. Exponent 2 makes it 0.25, so red keeps 255 * 0.75 = 191 and blue gets 64; an alpha of
    // 0.5 halves the coverage to the same result.
    struct Case {
        float depth;
        float minimum;
        float maximum;
        float exponent;
        float alpha; // of the fog colour
        Pixel expected;
    };
    // Red image, blue fog, blended by the fog's coverage.
    const Case cases[] = {
        {0.75f, 0.5f, 1.0f, 1.0f, 1.0f, {128, 0, 128, 255}},
        {0.75f, 0.5f, 1.0f, 2.0f, 1.0f, {191, 0, 64, 255}},
        {0.75f, 0.5f, 1.0f, 1.0f, 0.5f, {191, 0, 64, 255}},
        {0.25f, 0.5f, 1.0f, 1.0f, 1.0f, {255, 0, 0, 255}},
        {1.0f, 0.5f, 0.75f, 1.0f, 1.0f, {0, 0, 255, 255}},
        // No range: the depth beyond the minimum is fog, none before it.
        {0.75f, 0.5f, 0.5f, 1.0f, 1.0f, {0, 0, 255, 255}},
        {0.25f, 0.5f, 0.5f, 1.0f, 1.0f, {255, 0, 0, 255}},
    };
    for (const Case& each : cases) {
        depth(each.depth);
        texture("Out", {255, 0, 0, 255});
        DepthFog fog(*video, "Depth", "Out");
        fog.setColor(orvek::core::Vector(0.0f, 0.0f, 1.0f, each.alpha));
        fog.setMinimum(each.minimum);
        fog.setMaximum(each.maximum);
        fog.setExponent(each.exponent);
        EXPECT_EQ(fog.getParameters().getW(), 1.0f);
        video->getRenderer()->setBlending(true);
        bindTarget();
        fog.apply();
        EXPECT_TRUE(video->getRenderer()->isBlending());
        const Pixel got = at(pixelsOf("Out"), 20, 20);
        EXPECT_TRUE(filtertesting::near(got, each.expected))
            << "depth " << each.depth << " exponent " << each.exponent << " gave " << filtertesting::text(got);
    }
}

TEST_F(DepthFogTest, BlendingIsLeftAsTheCallerSetIt) {
    depth(1.0f);
    texture("Out", {255, 0, 0, 255});
    DepthFog fog(*video, "Depth", "Out");
    fog.setColor(orvek::core::Vector(0.0f, 0.0f, 1.0f, 0.5f));
    fog.setMinimum(0.0f);
    fog.setMaximum(1.0f);
    fog.setExponent(1.0f);
    // The other test leaves blending on, so the two together show that the filter changes it in
    // neither state.
    video->getRenderer()->setBlending(false);
    bindTarget();
    fog.apply();
    EXPECT_FALSE(video->getRenderer()->isBlending());
    // Unblended, the fog's colour replaces the image.
    EXPECT_TRUE(filtertesting::near(at(pixelsOf("Out"), 5, 5), {0, 0, 255, 128}));
}

} // namespace
