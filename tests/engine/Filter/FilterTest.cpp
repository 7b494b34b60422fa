/*
 * Covers what the fog, FXAA and bloom filters share: looking up textures and shaders by name,
 * changing the textures later, and drawing only while a framebuffer object is bound. Construction
 * must fail with an exception when a name is unknown. A refused change must leave the previous
 * texture in use. The fixture builds a new video module for each test, so shaders removed in one
 * test are back in the next.
 */
#include "engine/Filter/Filter.h"

#include "engine/Core/Exception.h"
#include "engine/Filter/Bloom.h"
#include "engine/Filter/DepthFog.h"
#include "engine/Filter/FXAA.h"
#include "tests/engine/Filter/FilterTesting.h"

#include <functional>
#include <memory>

namespace {

using filtertesting::Pixel;
using orvek::filter::Bloom;
using orvek::filter::DepthFog;
using orvek::filter::Filter;
using orvek::filter::FXAA;

class FilterBase : public filtertesting::FilterTest {};

TEST_F(FilterBase, MissingTexturesAndShadersAreRefusedAtConstruction) {
    using Make = std::function<std::unique_ptr<Filter>()>;
    // Each filter is made through a function, so that its constructor runs inside EXPECT_THROW and
    // not while the table is built.
    struct Case {
        const char* label;
        Make make;
    };
    const Case cases[] = {
        {"fog input", [this] { return std::make_unique<DepthFog>(*video, "Missing", "Out"); }},
        {"fog output", [this] { return std::make_unique<DepthFog>(*video, "In", "Missing"); }},
        {"fxaa buffer", [this] { return std::make_unique<FXAA>(*video, "In", "Out", "Missing"); }},
        {"bloom buffer", [this] { return std::make_unique<Bloom>(*video, "In", "Out", "Missing"); }},
    };
    for (const Case& each : cases) {
        EXPECT_THROW(each.make(), orvek::core::Exception) << each.label;
    }
    // Each filter's shaders must exist as well.
    video->getShaderManager()->remove("Luminance", true);
    video->getShaderManager()->remove("ScreenBlend", true);
    video->getShaderManager()->remove("DepthFog", true);
    // The textures named from here on all exist, so a throw can no longer come from a texture
    // lookup.
    EXPECT_THROW(FXAA(*video, "In", "Out", "Buffer"), orvek::core::Exception);
    EXPECT_THROW(Bloom(*video, "In", "Out", "Buffer"), orvek::core::Exception);
    EXPECT_THROW(DepthFog(*video, "In", "Out"), orvek::core::Exception);
}

TEST_F(FilterBase, TheOutputCanBeRedirectedWithoutRebuilding) {
    DepthFog fog(*video, "In", "Out");
    fog.setColor(orvek::core::Vector(0.0f, 1.0f, 0.0f, 1.0f));
    // A fog that starts at once covers everything in its colour.
    fog.setMinimum(-1.0f);
    // Even the smallest depth, 0, gives (0 + 1) / (0 + 1) = 1, full coverage. The result therefore
    // does not depend on what the input texture holds.
    fog.setMaximum(0.0f);
    fog.setExponent(1.0f);
    texture("Out", {255, 0, 0, 255});
    texture("Other", {255, 0, 0, 255});

    fog.setOutputTexture("Other");
    EXPECT_EQ(fog.getOutputTexture(), &video->getTextureManager()->get("Other"));
    EXPECT_THROW(fog.setOutputTexture("Missing"), orvek::core::Exception);
    EXPECT_EQ(fog.getOutputTexture(), &video->getTextureManager()->get("Other"));
    EXPECT_THROW(fog.setInputTexture("Missing"), orvek::core::Exception);
    EXPECT_EQ(fog.getInputTexture(), &video->getTextureManager()->get("In"));

    // The framebuffer object was made with "Out" as its colour texture; applying the filter has to
    // attach "Other" in its place.
    bindTarget();
    fog.apply();
    const Pixel green = {0, 255, 0, 255};
    const Pixel red = {255, 0, 0, 255};
    EXPECT_TRUE(filtertesting::near(at(pixelsOf("Other"), 10, 10), green)) << filtertesting::text(at(pixelsOf("Other"), 10, 10));
    EXPECT_TRUE(filtertesting::near(at(pixelsOf("Out"), 10, 10), red));
    // The last target stays attached.
    EXPECT_EQ(video->getFBOManager()->get("Filter").getColorTexture(0), &video->getTextureManager()->get("Other"));
}

TEST_F(FilterBase, WithoutABoundFramebufferObjectNothingIsDrawn) {
    DepthFog fog(*video, "In", "Out");
    fog.setColor(orvek::core::Vector(0.0f, 1.0f, 0.0f, 1.0f));
    fog.setMinimum(-1.0f);
    texture("Out", {255, 0, 0, 255});
    FXAA fxaa(*video, "In", "Out", "Buffer");
    Bloom bloom(*video, "In", "Out", "Buffer");
    video->getRenderer()->setFBO(nullptr);
    // The list type is spelled out because pointers to three different filter classes have no
    // common type to deduce.
    for (Filter* filter : std::initializer_list<Filter*>{&fog, &fxaa, &bloom}) {
        filter->apply();
    }
    // The fog would have turned the image green, so red shows that it did not draw.
    EXPECT_TRUE(filtertesting::near(at(pixelsOf("Out"), 10, 10), {255, 0, 0, 255}));
}

} // namespace
