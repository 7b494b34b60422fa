// The scene graph and the post-processing filters together, as the client's
// map scenes use them: a lit box on a ground plate casts its shadow through
// the shadow map, and the frame goes through anti-aliasing and bloom.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Filter/Bloom.h"
#include "engine/Filter/FXAA.h"
#include "engine/Input/Input.h"
#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/ShadowMap.h"
#include "engine/Scene/ShadowRenderQueue.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "tests/engine/Video/VideoTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using orvek::video::Texture;

constexpr float WIDTH = 320.0f;
constexpr float HEIGHT = 240.0f;

class SceneRendering : public ::testing::Test {
protected:
    void SetUp() override {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        const std::string data = videotesting::dataDirectory() + "Video/";
        video->getShaderManager()->setFromDirectory(data + "Shaders/", 1);
        video->getMeshManager()->setFromDirectory(data + "Meshes/", 1);
        video->getMaterialManager()->setFromDirectory(data + "Materials/", 1);
        video->getTextureManager()->setFromDirectory(data + "Textures/", 1);
        // Opens the window with the offscreen frame "Display" and builds everything.
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(WIDTH, HEIGHT));
        videotesting::keepGraphicsDriverLoaded();

        orvek::video::TextureManager& textures = *video->getTextureManager();
        textures.set(new Texture(*video, "ShadowMapColor", Vector(512.0f, 512.0f), Texture::R32F, Texture::LINEAR));
        textures.set(new Texture(*video, "ShadowMapBuffer", Vector(512.0f, 512.0f), Texture::R32F, Texture::LINEAR));
        textures.set(new Texture(*video, "ShadowMapDepth", Vector(512.0f, 512.0f), Texture::DEPTH24, Texture::NEAREST));
        for (const char* name : {"PostEffects0", "PostEffects1", "PostEffects2"}) {
            textures.set(new Texture(*video, name, Vector(WIDTH, HEIGHT), Texture::RGBA8, Texture::LINEAR));
        }
        video->getFBOManager()->set(new orvek::video::FBO(*video, "ShadowMap", "ShadowMapColor", "ShadowMapDepth"));
        video->getFBOManager()->set(new orvek::video::FBO(*video, "PostEffects", "PostEffects0", ""));
        // The materials find their shaders now.
        video->getMaterialManager()->rebuild();

        scene = std::make_unique<orvek::scene::Scene>(*video, nullptr, nullptr, nullptr);
        orvek::scene::SceneFactory& factory = *scene->getFactory();
        camera.reset(factory.createPerspectiveCamera());
        camera->setClippingPlanes({-0.75f, 40.0f, -1.0f, 1.0f, 1.0f, 0.75f});
        camera->setPosition(Vector(6.0f, -6.0f, 5.0f, 1.0f));
        camera->facePoint(Vector(0.0f, 0.0f, 0.5f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
        scene->setCamera(camera.get());

        // High up on the far side, so that the shadow falls towards the camera.
        light.reset(factory.createPointLight(Vector(-4.0f, 2.0f, 10.0f, 1.0f)));
        light->setAmbientColor(Vector(0.3f, 0.3f, 0.3f, 1.0f));
        light->setDiffuseColor(Vector(0.7f, 0.7f, 0.7f, 1.0f));
        light->setSpecularColor(Vector(0.0f, 0.0f, 0.0f, 1.0f));
        scene->getLightManager()->add(*light);

        shadowMap = std::make_unique<orvek::scene::ShadowMap>(
            *scene, video->getFBOManager()->get("ShadowMap"), textures.get("ShadowMapColor"),
            textures.get("ShadowMapDepth"), &textures.get("ShadowMapBuffer"));
        orvek::scene::OrthographicCamera& lightCamera = *shadowMap->getLightCamera();
        lightCamera.setPosition(light->getPosition());
        lightCamera.facePoint(Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
        std::vector<Vector> ground;
        for (float x : {-4.0f, 4.0f}) {
            for (float y : {-4.0f, 4.0f}) {
                for (float z : {-0.1f, 2.5f}) {
                    ground.emplace_back(x, y, z, 1.0f);
                }
            }
        }
        shadowMap->coverPoints(ground);

        scene->addRenderQueue(factory.createShadowRenderQueue(*shadowMap, 0, ""));
        scene->addRenderQueue(factory.createRenderQueue(20, "Opaque"));

        // A box 2.5 high that casts, on a plate that receives.
        orvek::scene::SimpleModel* box = factory.createSimpleModel();
        box->setMesh("Box");
        box->setScale(Vector(1.0f, 1.0f, 2.5f, 1.0f));
        box->setColor(Color(0.8f, 0.3f, 0.2f, 1.0f));
        box->addToRenderQueue(0, "Depth", 0);
        box->addToRenderQueue(20, "Model", 0);
        scene->addChild(box);
        orvek::scene::SimpleModel* plate = factory.createSimpleModel();
        plate->setMesh("Box");
        plate->setPosition(Vector(0.0f, 0.0f, -0.1f, 1.0f));
        plate->setScale(Vector(8.0f, 8.0f, 0.1f, 1.0f));
        plate->setColor(Color(0.6f, 0.65f, 0.6f, 1.0f));
        plate->addToRenderQueue(20, "Model", 0);
        scene->addChild(plate);
    }

    void TearDown() override {
        shadowMap.reset();
        scene.reset();
        light.reset();
        camera.reset();
        video.reset();
        input.reset();
    }

    // One frame: the scene into the display's frame, then anti-aliasing in
    // place and bloom into "PostEffects0".
    void renderFrame() {
        orvek::video::Renderer& renderer = *video->getRenderer();
        orvek::video::Display& display = *video->getDisplay();
        display.getFBO().bind();
        renderer.setViewport(Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT));
        renderer.setClearColor(Color(0.15f, 0.2f, 0.3f, 1.0f));
        renderer.setDepthWrite(true);
        renderer.clearColorAndDepthBuffer();
        // The shadow texture starts at the farthest depth.
        renderer.setClearColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        scene->render();

        video->getFBOManager()->get("PostEffects").bind();
        display.setDefaultProjection();
        renderer.setDepthTest(false);
        orvek::filter::FXAA fxaa(*video, "Display", "Display", "PostEffects2");
        fxaa.apply();
        orvek::filter::Bloom bloom(*video, "Display", "PostEffects0", "PostEffects1");
        bloom.apply();
    }

    // The texture's pixels as RGB rows in memory order. The filters draw with
    // the display's pixel projection (y down), so the bloom's output holds
    // the picture's top row first.
    std::vector<unsigned char> picture(const std::string& name) const {
        Texture& texture = video->getTextureManager()->get(name);
        std::vector<unsigned char> rgb(std::size_t(WIDTH * HEIGHT * 3));
        {
            videotesting::BindingKeeper keeper;
            glBindTexture(GL_TEXTURE_2D, texture.getID());
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        }
        return rgb;
    }

    // The brightness (sum of the three channels) where a point of the ground appears.
    int brightnessAt(const std::vector<unsigned char>& rgb, const Vector& point) const {
        const Vector pixel = camera->project(point);
        const int x = static_cast<int>(pixel.getX());
        const int y = static_cast<int>(pixel.getY());
        EXPECT_TRUE(x >= 0 && x < int(WIDTH) && y >= 0 && y < int(HEIGHT)) << x << ", " << y;
        const std::size_t at = (std::size_t(y) * std::size_t(WIDTH) + std::size_t(x)) * 3;
        return rgb[at] + rgb[at + 1] + rgb[at + 2];
    }

    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<orvek::scene::Scene> scene;
    std::unique_ptr<orvek::scene::PerspectiveCamera> camera;
    std::unique_ptr<orvek::scene::PointLight> light;
    std::unique_ptr<orvek::scene::ShadowMap> shadowMap;
};

TEST_F(SceneRendering, ALitBoxCastsItsShadowThroughTheFilters) {
    renderFrame();
    const std::vector<unsigned char> frame = picture("PostEffects0");
    const std::string path = (videotesting::artefactDirectory() / "LitBoxWithShadow.png").string();
    ASSERT_TRUE(orvek::video::PNG::write(path, frame, Vector(WIDTH, HEIGHT), 24));

    // The shadow of the box's top falls on the ground 1.33 towards +x and
    // 0.67 towards -y from its foot; the same distance from the box on the
    // other side lies in the light.
    const int shadowed = brightnessAt(frame, Vector(0.85f, -0.42f, 0.0f, 1.0f));
    const int lit = brightnessAt(frame, Vector(0.6f, 1.6f, 0.0f, 1.0f));
    const int farLit = brightnessAt(frame, Vector(2.5f, -2.5f, 0.0f, 1.0f));
    EXPECT_LT(shadowed * 10, lit * 8) << "shadowed " << shadowed << ", lit " << lit;
    EXPECT_LT(shadowed * 10, farLit * 8) << "shadowed " << shadowed << ", lit " << farLit;
    // The box itself is drawn in its colour, far more red than green.
    const Vector face = camera->project(Vector(0.5f, -0.1f, 1.5f, 1.0f));
    const std::size_t at = (std::size_t(face.getY()) * std::size_t(WIDTH) + std::size_t(face.getX())) * 3;
    EXPECT_GT(frame[at], 2 * frame[at + 1]);
    // The sky beyond the plate keeps its colour, blue above red.
    EXPECT_GT(frame[2], frame[0]);
}

TEST_F(SceneRendering, WithoutTheCasterTheGroundIsEvenlyLit) {
    scene->getChildren()[0]->setVisible(false);
    renderFrame();
    const std::vector<unsigned char> frame = picture("PostEffects0");
    const int formerShadow = brightnessAt(frame, Vector(0.85f, -0.42f, 0.0f, 1.0f));
    const int lit = brightnessAt(frame, Vector(0.6f, 1.6f, 0.0f, 1.0f));
    EXPECT_NEAR(formerShadow, lit, 30);
}

// The shadow queue keeps the drawing of its still casters (the box) and
// draws the moving ones (animated models) over it every
// frame; whatever it keeps, the map must equal the one drawn from scratch.
TEST_F(SceneRendering, TheShadowQueueDrawsAgainOnlyWhatChanged) {
    using Drawing = orvek::scene::ShadowRenderQueue::Drawing;
    auto& queue = static_cast<orvek::scene::ShadowRenderQueue&>(*scene->getRenderQueue(0));
    auto shadowTexels = [this] {
        Texture& texture = video->getTextureManager()->get("ShadowMapColor");
        std::vector<float> texels(512 * 512);
        videotesting::BindingKeeper keeper;
        glBindTexture(GL_TEXTURE_2D, texture.getID());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, texels.data());
        return texels;
    };
    // Drawn from scratch: a new build of the box's mesh counts as a change.
    auto fromScratch = [&] {
        video->getMeshManager()->get("Box").build();
        renderFrame();
        EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);
        return shadowTexels();
    };
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);
    const std::vector<float> first = shadowTexels();
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::NONE);
    EXPECT_EQ(shadowTexels(), first);

    // A moving caster beside the box: the box comes from the kept drawing.
    orvek::scene::AnimatedModel* mover = scene->getFactory()->createAnimatedModel();
    mover->setMesh("Box");
    mover->setPosition(Vector(-2.5f, 2.0f, 0.0f, 1.0f));
    mover->addToRenderQueue(0, "Depth", 0);
    scene->addChild(mover);
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::MOVING);
    const std::vector<float> withMover = shadowTexels();
    EXPECT_NE(withMover, first);
    mover->setPosition(Vector(-2.5f, -2.0f, 0.0f, 1.0f));
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::MOVING);
    const std::vector<float> moved = shadowTexels();
    EXPECT_NE(moved, withMover);
    EXPECT_EQ(moved, fromScratch());

    // The still box moved, hidden, shown, the light moved: drawn again each time.
    orvek::scene::Component& box = *scene->getChildren()[0];
    box.setPosition(Vector(1.0f, 0.0f, 0.0f, 1.0f));
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);
    EXPECT_NE(shadowTexels(), moved);
    box.setVisible(false);
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);
    box.setVisible(true);
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);
    shadowMap->getLightCamera()->setPosition(Vector(-3.0f, 2.0f, 10.0f, 1.0f));
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::ALL);

    // Without the mover the map of the still casters stays, blurred once.
    mover->removeFromParent();
    delete mover;
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::MOVING);
    const std::vector<float> still = shadowTexels();
    renderFrame();
    EXPECT_EQ(queue.getLastDrawing(), Drawing::NONE);
    EXPECT_EQ(shadowTexels(), still);
    EXPECT_EQ(still, fromScratch());
}

TEST_F(SceneRendering, ParticlesAreDrawnAsBillboardsOfTheirAtlasCell) {
    for (orvek::scene::Component* child : scene->getChildren()) {
        child->setVisible(false);
    }
    scene->addRenderQueue(scene->getFactory()->createRenderQueue(40, "Transparent"));
    orvek::scene::SimpleParticleSystem* sparks = scene->getFactory()->createSimpleParticleSystem(Vector(0.0f, 0.0f, 0.5f, 1.0f));
    sparks->setVariationCount(Vector(4.0f, 2.0f));
    sparks->addToRenderQueue(40, "Particles", 0);
    scene->addChild(sparks);
    // One particle of cell (0, 0), 2 wide, in orange.
    orvek::scene::Particle particle(1000, Vector(2.0f, 2.0f), 0, 0);
    particle.setColor(Vector(1.0f, 0.5f, 0.0f, 1.0f));
    sparks->getParticles().push_back(particle);
    sparks->update(0);
    renderFrame();
    const std::vector<unsigned char> frame = picture("Display");
    // The offscreen frame holds the scene with GL's bottom row first.
    const Vector centre = camera->project(Vector(0.0f, 0.0f, 0.5f, 1.0f));
    const std::size_t row = std::size_t(HEIGHT) - 1 - std::size_t(centre.getY());
    const std::size_t at = (row * std::size_t(WIDTH) + std::size_t(centre.getX())) * 3;
    EXPECT_GT(frame[at], 200);
    EXPECT_GT(frame[at + 1], 90);
    EXPECT_LT(frame[at + 2], 80);
    // Beside the quad the sky shows through.
    const std::size_t corner = ((row - 40) * std::size_t(WIDTH) + std::size_t(centre.getX()) + 60) * 3;
    EXPECT_GT(frame[corner + 2], frame[corner]);
}

} // namespace
