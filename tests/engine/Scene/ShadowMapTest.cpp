/*
 * Checks ShadowMap under a real GL context at three levels: its matrices and clipping planes, the
 * renderer state it sets, and the texels it leaves behind. The fixture registers shaders, textures
 * and framebuffers by name in the video managers, then builds scene, camera and map on top of them
 * and takes these three down in reverse order. Tests that need a fitted projection aim the light
 * and cover some points first. Drawing then goes between the map's bind and unbind; unbind blurs
 * the result and gives the renderer back the framebuffer that was bound before, if there was one.
 */
#include "engine/Scene/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/ShadowRenderQueue.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/engine/Video/VideoTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::scene::ShadowMap;
using orvek::video::Texture;
using scenetesting::near;

// Under a GL context: the data set's blur shaders, the shadow textures of 64
// texels and their framebuffer object, and a scene with a camera.
class ShadowMapTest : public ::testing::Test {
protected:
    static constexpr float SIDE = 64.0f;

    void SetUp() override {
        orvek::video::Video& video = *context;
        for (const char* name : {"HorizontalBlur5", "VerticalBlur5", "MinimalTextured"}) {
            video.getShaderManager()->setFromFile(name, videotesting::dataDirectory() + "Video/Shaders/" + name + ".xml");
        }
        video.getShaderManager()->rebuild();
        auto* color = new Texture(video, "ShadowMapColor", Vector(SIDE, SIDE), Texture::R32F, Texture::LINEAR);
        auto* buffer = new Texture(video, "ShadowMapBuffer", Vector(SIDE, SIDE), Texture::R32F, Texture::LINEAR);
        auto* depth = new Texture(video, "ShadowMapDepth", Vector(SIDE, SIDE), Texture::DEPTH24, Texture::NEAREST);
        for (Texture* texture : {color, buffer, depth}) {
            video.getTextureManager()->set(texture);
        }
        // Framebuffers refer to their textures by name, so the textures are registered first.
        video.getFBOManager()->set(new orvek::video::FBO(video, "ShadowMap", "ShadowMapColor", "ShadowMapDepth"));
        // Frame stands for whatever was being drawn before the shadow pass. Its colour texture is
        // the same 64 texel buffer that the map receives as its last argument.
        video.getFBOManager()->set(new orvek::video::FBO(video, "Frame", "ShadowMapBuffer", ""));
        scene = std::make_unique<orvek::scene::Scene>(video, nullptr, nullptr, nullptr);
        camera.reset(scene->getFactory()->createPerspectiveCamera());
        // Away from the origin and tilted, so the camera's view matrix is not the identity and a
        // texture matrix lacking the inverse view would give wrong lookups.
        camera->setPosition(Vector(0.0f, -5.0f, 5.0f, 1.0f));
        camera->facePoint(Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
        // The scene gets a plain pointer; the fixture's unique_ptr keeps the ownership.
        scene->setCamera(camera.get());
        map = std::make_unique<ShadowMap>(*scene, fbo(), *color, *depth, buffer);
    }
    // The map was built on the scene and the camera came from the scene's factory, so both go
    // before the scene does.
    void TearDown() override {
        map.reset();
        camera.reset();
        scene.reset();
    }

    orvek::video::FBO& fbo() const { return context->getFBOManager()->get("ShadowMap"); }
    Texture& colour() const { return context->getTextureManager()->get("ShadowMapColor"); }

    // The colour texture's single float channel, the bottom row first.
    std::vector<float> shadowTexels() const {
        // Holds 64 * 64 = 4096 floats. glGetTexImage writes the whole level, so call this only
        // while the colour texture still has its first size; a larger one would overrun the
        // vector.
        std::vector<float> texels(std::size_t(SIDE * SIDE));
        videotesting::BindingKeeper keeper;
        glBindTexture(GL_TEXTURE_2D, colour().getID());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, texels.data());
        return texels;
    }

    // The light 10 above the origin looking down, its up axis +y.
    void aimLight() {
        map->getLightCamera()->setPosition(Vector(0.0f, 0.0f, 10.0f, 1.0f));
        map->getLightCamera()->facePoint(Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
    }

    // Declared first and so destroyed last: the textures, framebuffers and shaders that the other
    // members use live in its managers.
    videotesting::Context context{32, 32};
    std::unique_ptr<orvek::scene::Scene> scene;
    std::unique_ptr<orvek::scene::PerspectiveCamera> camera;
    std::unique_ptr<ShadowMap> map;
};

TEST_F(ShadowMapTest, TheScaleSetsTheViewportAndTheScaleBias) {
    EXPECT_TRUE(near(map->getViewport(), Vector(SIDE, SIDE, 0.0f, 1.0f)));
    // The viewport is the texture's size times the scale: 64 * 0.5 = 32 and 64 * 0.25 = 16.
    map->setScale(Vector(0.5f, 0.25f));
    EXPECT_TRUE(near(map->getViewport(), Vector(32.0f, 16.0f, 0.0f, 1.0f)));
    // Clip coordinates from -1 to 1 land on 0 to the scale, depth on 0 to 1.
    const Matrix& bias = map->getScaleBiasMatrix();
    EXPECT_TRUE(near(bias * Vector(-1.0f, -1.0f, -1.0f, 1.0f), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    // Each of x and y becomes (c + 1) / 2 * scale, so 1 gives 0.5 in x and 0.25 in y. Depth is
    // halved and shifted too but not scaled, so 1 stays 1.
    EXPECT_TRUE(near(bias * Vector(1.0f, 1.0f, 1.0f, 1.0f), Vector(0.5f, 0.25f, 1.0f, 1.0f)));
}

TEST_F(ShadowMapTest, AResizedColourTextureRenewsTheViewport) {
    map->setScale(Vector(0.5f, 0.5f));
    // The map is not told directly; it has to notice the texture's change itself. The viewport
    // goes from 64 * 0.5 = 32 to 128 * 0.5 = 64.
    colour().setDimension(Vector(128.0f, 128.0f));
    EXPECT_TRUE(near(map->getViewport(), Vector(64.0f, 64.0f, 0.0f, 1.0f)));
    // Other textures' changes are ignored.
    context->getTextureManager()->get("ShadowMapBuffer").setDimension(Vector(16.0f, 16.0f));
    // Had the buffer's new size counted, the viewport would be 16 * 0.5 = 8.
    EXPECT_TRUE(near(map->getViewport(), Vector(64.0f, 64.0f, 0.0f, 1.0f)));
    // The next bind draws into the new viewport.
    map->bind();
    GLint viewport[4] = {};
    // GL fills in x, y, width and height, so the size is in entries 2 and 3.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 64);
    map->unbind();
}

TEST_F(ShadowMapTest, CoverPointsFitsTheLightsPlanes) {
    aimLight();
    // A copy, not a reference, so the values survive the coverPoints call they are compared with.
    // An empty list must leave the planes as they were.
    const orvek::scene::Camera::ClippingPlanes before = map->getLightCamera()->getClippingPlanes();
    map->coverPoints({});
    EXPECT_EQ(map->getLightCamera()->getClippingPlanes().near, before.near);
    EXPECT_EQ(map->getLightCamera()->getClippingPlanes().left, before.left);

    // A box from (-2, -1, 0) to (4, 3, 1) under the light.
    map->coverPoints({Vector(-2.0f, -1.0f, 0.0f, 1.0f), Vector(4.0f, 3.0f, 1.0f, 1.0f), Vector(4.0f, -1.0f, 0.0f, 1.0f)});
    const auto& planes = map->getLightCamera()->getClippingPlanes();
    const Matrix& view = map->getLightCamera()->getViewMatrix();
    // These two corners hold the extremes on every axis; the third point adds nothing to the box.
    const Vector a = view * Vector(-2.0f, -1.0f, 0.0f, 1.0f);
    const Vector b = view * Vector(4.0f, 3.0f, 1.0f, 1.0f);
    EXPECT_NEAR(planes.left, std::min(a.getX(), b.getX()), 1e-4f);
    EXPECT_NEAR(planes.right, std::max(a.getX(), b.getX()), 1e-4f);
    EXPECT_NEAR(planes.right - planes.left, 6.0f, 1e-4f);
    // The bottom plane holds the larger value here, 3 - (-1) = 4 above the top one. That is why
    // the texel height below comes out negative, -4 / 64 = -0.0625.
    EXPECT_NEAR(planes.bottom - planes.top, 4.0f, 1e-4f);
    // The light looks down from 10: the nearest point is 9 away, the farthest 10.
    EXPECT_NEAR(planes.near, 9.0f, 1e-4f);
    EXPECT_NEAR(planes.far, 10.0f, 1e-4f);
    EXPECT_NEAR(map->getTexelSize().getX(), 6.0f / SIDE, 1e-5f);
    EXPECT_NEAR(map->getTexelSize().getY(), -4.0f / SIDE, 1e-5f);

    // Points in one plane facing the light: near equals far.
    map->coverPoints({Vector(-1.0f, -1.0f, 2.0f, 1.0f), Vector(1.0f, 1.0f, 2.0f, 1.0f)});
    // Both points lie 8 below the light, and the comparison is exact: the map does not widen an
    // empty depth range.
    EXPECT_EQ(map->getLightCamera()->getClippingPlanes().near, map->getLightCamera()->getClippingPlanes().far);
}

TEST_F(ShadowMapTest, SnappingMovesTheLightByWholeTexels) {
    aimLight();
    map->coverPoints({Vector(-4.0f, -4.0f, 0.0f, 1.0f), Vector(4.0f, 4.0f, 0.0f, 1.0f)});
    const float texel = map->getTexelSize().getX();
    // The covered width of 8 spread over 64 texels.
    ASSERT_NEAR(texel, 0.125f, 1e-6f);
    const Vector offset(0.0f, 0.0f, 10.0f, 1.0f);
    // 1.01 / 0.125 = 8.08 snaps to 8 texels, which is 1.0, and 2.02 / 0.125 = 16.16 snaps to 16,
    // which is 2.0.
    map->snapToTexel(Vector(1.01f, 2.02f, 0.0f, 1.0f), offset);
    const Vector first = map->getLightCamera()->getPosition();
    // On the texel grid of the light's view plane, plus the offset.
    EXPECT_TRUE(near(first, Vector(1.0f, 2.0f, 10.0f, 1.0f), 1e-4f));
    // Snapping goes to the nearest texel, not downwards: 0.97 / 0.125 = 7.76 becomes 8 and again
    // gives 1.0, where cutting off would give 0.875.
    map->snapToTexel(Vector(0.97f, 1.99f, 0.0f, 1.0f), offset);
    EXPECT_TRUE(near(map->getLightCamera()->getPosition(), first, 1e-4f));
    // A focus moved by one texel moves the light by one texel.
    map->snapToTexel(Vector(1.01f + texel, 2.02f, 0.0f, 1.0f), offset);
    EXPECT_TRUE(near(map->getLightCamera()->getPosition(), first + Vector(texel, 0.0f, 0.0f, 1.0f), 1e-4f));
}

TEST_F(ShadowMapTest, BindDrawsWithTheLightAndLeavesTheTextureMatrix) {
    aimLight();
    map->coverPoints({Vector(-4.0f, -4.0f, 0.0f, 1.0f), Vector(4.0f, 4.0f, 2.0f, 1.0f)});
    orvek::video::Renderer& renderer = *context->getRenderer();
    orvek::video::FBO& frame = context->getFBOManager()->get("Frame");
    frame.bind();
    // Smaller than Frame's texture on purpose of the last checks: after unbind the width is 64, so
    // the viewport comes from the texture and not from this call.
    renderer.setViewport(Vector(0.0f, 0.0f), Vector(8.0f, 8.0f));
    map->bind();
    EXPECT_EQ(renderer.getFBO(), &fbo());
    EXPECT_TRUE(renderer.isDepthTest());
    EXPECT_EQ(renderer.getViewMatrix(), map->getLightCamera()->getViewMatrix());
    // The texture matrix takes an eye-space point of the scene's camera to
    // the light's texture coordinates: the origin lies in the middle.
    const Vector eye = camera->getViewMatrix() * Vector(0.0f, 0.0f, 0.0f, 1.0f);
    const Vector lookup = renderer.getTextureMatrix() * eye;
    // The covered x range runs from -4 to 4, so the origin is 0 in clip space and (0 + 1) / 2 =
    // 0.5 in the texture at full scale.
    EXPECT_NEAR(lookup.getX() / lookup.getW(), 0.5f, 1e-4f);
    EXPECT_NEAR(lookup.getY() / lookup.getW(), 0.5f, 1e-4f);
    map->unbind();
    EXPECT_FALSE(renderer.isDepthTest());
    // The frame bound before is back, with its texture's viewport, and the
    // scene's camera again.
    EXPECT_EQ(renderer.getFBO(), &frame);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(renderer.getViewMatrix(), camera->getViewMatrix());
    // Read from right to left: eye space to world, world to the light's view, to its clip space,
    // to texture coordinates. It has to outlast unbind, since later passes look up the shadow with
    // it.
    EXPECT_EQ(renderer.getTextureMatrix(), map->getScaleBiasMatrix() * map->getLightCamera()->getProjectionMatrix() *
                                               map->getLightCamera()->getViewMatrix() * camera->getInverseViewMatrix());
}

TEST_F(ShadowMapTest, WithoutAFramebufferBeforeTheShadowFramebufferStays) {
    orvek::video::Renderer& renderer = *context->getRenderer();
    // With no framebuffer to return to, unbind leaves the shadow one bound and the viewport as it
    // was set in between, 5 by 7.
    renderer.setFBO(nullptr);
    map->bind();
    renderer.setViewport(Vector(0.0f, 0.0f), Vector(5.0f, 7.0f));
    map->unbind();
    EXPECT_EQ(renderer.getFBO(), &fbo());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 5);
    EXPECT_EQ(viewport[3], 7);
}

TEST_F(ShadowMapTest, UnbindingBlursTheUsedPartOfTheTexture) {
    map->setScale(Vector(0.5f, 0.5f));
    orvek::video::Renderer& renderer = *context->getRenderer();
    map->bind();
    // A bright square in the used quarter, drawn in the viewport's pixels.
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // A clear ignores the viewport but obeys the scissor, so this one blackens the whole texture
    // and the next one fills only texels 12 to 19 in both directions.
    renderer.clearColorBuffer();
    glEnable(GL_SCISSOR_TEST);
    glScissor(12, 12, 8, 8);
    renderer.setClearColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f));
    renderer.clearColorBuffer();
    // The scissor must be off before unbind, or the blur would be clipped to the square and
    // nothing would soften outside it.
    glDisable(GL_SCISSOR_TEST);
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
    map->unbind();
    const std::vector<float> texels = shadowTexels();
    // Rows start at the bottom, as in glScissor, so both use the same coordinates: at(11, 16) is
    // entry 16 * 64 + 11 = 1035.
    const auto at = [&texels](int x, int y) { return texels[std::size_t(y) * 64 + x]; };
    // Inside the square the value stays 1, at its edges it softens, beyond
    // the blur's reach it stays 0; the unused part of the texture is untouched.
    EXPECT_NEAR(at(16, 16), 1.0f, 1e-3f);
    EXPECT_GT(at(11, 16), 0.05f);
    EXPECT_LT(at(11, 16), 0.95f);
    EXPECT_GT(at(20, 16), 0.05f);
    EXPECT_LT(at(20, 16), 0.95f);
    // Rows 11 and 20 lie just outside the square's lower and upper edge, so a symmetric blur gives
    // them equal values.
    EXPECT_NEAR(at(16, 11), at(16, 20), 1e-3f);
    EXPECT_NEAR(at(4, 4), 0.0f, 1e-4f);
    EXPECT_NEAR(at(16, 27), 0.0f, 1e-4f);
    // Outside the used quarter, which covers texels 0 to 31.
    EXPECT_NEAR(at(48, 48), 0.0f, 1e-4f);
}

TEST_F(ShadowMapTest, TheShadowQueueBindsTheMapAroundItsMaterial) {
    std::unique_ptr<orvek::scene::ShadowRenderQueue> queue(
        scene->getFactory()->createShadowRenderQueue(*map, 0, ""));
    EXPECT_EQ(&queue->getShadowMap(), map.get());
    // Cleared first, so the shadow framebuffer found afterwards can only come from the queue's
    // bind.
    context->getRenderer()->setFBO(nullptr);
    queue->bind();
    EXPECT_EQ(context->getRenderer()->getFBO(), &fbo());
    queue->unbind();
    EXPECT_FALSE(context->getRenderer()->isDepthTest());
}

TEST_F(ShadowMapTest, MissingBlurShadersAreRefused) {
    // Lacking one of the two blur shaders is enough for the constructor to throw. The fixture's
    // own map was built while both were there.
    context->getShaderManager()->remove("VerticalBlur5", true);
    EXPECT_THROW(ShadowMap(*scene, fbo(), colour(), context->getTextureManager()->get("ShadowMapDepth"), nullptr),
                 orvek::core::Exception);
}

} // namespace
