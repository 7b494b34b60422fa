#include "engine/Scene/Light.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Container.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/engine/Video/VideoTesting.h"

namespace {

using orvek::core::Vector;
using scenetesting::near;

// Counts what the light manager asks of it.
class CountingLight : public orvek::scene::PointLight {
public:
    CountingLight(orvek::scene::Scene& scene, const Vector& position) : orvek::scene::PointLight(scene, position) {}
    void bind(unsigned int index) override {
        indices += std::to_string(index);
        orvek::scene::PointLight::bind(index);
    }
    void transformToEyeSpace() override {
        ++transforms;
        orvek::scene::PointLight::transformToEyeSpace();
    }
    std::string indices;
    int transforms = 0;
};

class LightTest : public ::testing::Test {
protected:
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    orvek::scene::LightManager& lights = *scene.getLightManager();
};

TEST_F(LightTest, TheRenderPassMovesLightsIntoEyeSpace) {
    orvek::scene::PerspectiveCamera camera(scene);
    camera.setPosition(Vector());
    scene.setCamera(&camera);
    auto* light = new orvek::scene::PointLight(scene, Vector(0.0f, 0.0f, 10.0f));
    scene.addChild(light);
    lights.add(*light);
    EXPECT_TRUE(near(light->getEyePosition(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    scene.render();
    // Eye space looks along -z with y up: the light above the camera is at +y.
    EXPECT_TRUE(near(light->getEyePosition(), Vector(0.0f, 10.0f, 0.0f, 1.0f)));

    // A move shows at the next pass, and the position is the one relative to the parent.
    light->setPosition(Vector(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near(light->getEyePosition(), Vector(0.0f, 10.0f, 0.0f, 1.0f)));
    scene.render();
    EXPECT_TRUE(near(light->getEyePosition(), Vector(0.0f, 0.0f, -5.0f, 1.0f)));
}

TEST_F(LightTest, ManagerHandlesOnlyTheFirstMaxLightsInListOrder) {
    CountingLight first(scene, Vector());
    CountingLight second(scene, Vector());
    EXPECT_EQ(lights.getMaxLights(), 8u);
    lights.add(first);
    lights.add(second);
    lights.add(first);
    lights.transformToEyeSpace();
    lights.bind();
    EXPECT_EQ(first.transforms, 2);
    EXPECT_EQ(first.indices, "02");
    EXPECT_EQ(second.indices, "1");

    lights.setMaxLights(1);
    lights.transformToEyeSpace();
    lights.bind();
    EXPECT_EQ(first.transforms, 3);
    EXPECT_EQ(second.transforms, 1);
    EXPECT_EQ(first.indices, "020");
    EXPECT_EQ(second.indices, "1");

    lights.sortByPriorityAndDistance(Vector(100.0f, 0.0f, 0.0f));
    lights.remove(first);
    ASSERT_EQ(lights.getLights().size(), 1u);
    EXPECT_EQ(lights.getLights()[0], &second);
    lights.removeAll();
    EXPECT_TRUE(lights.getLights().empty());
}

TEST_F(LightTest, TheEyePositionTakesThePositionRelativeToTheParent) {
    orvek::scene::PerspectiveCamera camera(scene);
    camera.setPosition(Vector());
    scene.setCamera(&camera);
    auto* carrier = new orvek::scene::Container(scene, Vector(100.0f, 50.0f, 0.0f));
    scene.addChild(carrier);
    auto* light = new orvek::scene::PointLight(scene, Vector(0.0f, 0.0f, 10.0f));
    carrier->addChild(light);
    lights.add(*light);
    scene.render();
    EXPECT_TRUE(near(light->getAbsolutePosition(), Vector(100.0f, 50.0f, 10.0f, 1.0f)));
    EXPECT_TRUE(near(light->getEyePosition(), Vector(0.0f, 10.0f, 0.0f, 1.0f)));
}

TEST_F(LightTest, EitherALightOrItsManagerMayGoFirst) {
    orvek::scene::PerspectiveCamera camera(scene);
    scene.setCamera(&camera);
    auto* kept = new CountingLight(scene, Vector());
    auto* gone = new CountingLight(scene, Vector());
    scene.addChild(kept);
    scene.addChild(gone);
    lights.add(*gone);
    lights.add(*kept);
    lights.add(*gone);
    // Deleted with the scene's deletion step, the light leaves the manager.
    gone->registerForDeletion();
    scene.update(1);
    EXPECT_EQ(lights.getLights(), std::vector<orvek::scene::Light*>{kept});
    scene.render();
    EXPECT_EQ(kept->transforms, 1);
    // Deleted directly, too.
    delete kept;
    EXPECT_TRUE(lights.getLights().empty());
    scene.render();

    // A manager that goes first leaves its lights unlinked.
    orvek::scene::PointLight survivor(scene, Vector());
    {
        orvek::scene::LightManager other;
        other.add(survivor);
        other.add(survivor);
        EXPECT_EQ(survivor.getWatcherCount(), 2u);
    }
    EXPECT_EQ(survivor.getWatcherCount(), 0u);
}

TEST_F(LightTest, ColoursStartAsAmbientBlackAndWhiteLight) {
    orvek::scene::PointLight light(scene, Vector(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(near(light.getPosition(), Vector(1.0f, 2.0f, 3.0f, 1.0f)));
    EXPECT_TRUE(near(light.getAbsolutePosition(), Vector(1.0f, 2.0f, 3.0f, 1.0f)));
    EXPECT_TRUE(near(light.getAmbientColor(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(light.getDiffuseColor(), Vector(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(near(light.getSpecularColor(), Vector(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(light.getRenderQueueItems().empty());
    EXPECT_TRUE(light.getUpdateQueueItems().empty());
}

// Binding writes the four uniforms of the shader in use; without one nothing happens.
TEST(LightShaderTest, BindSetsTheLightUniformsOfTheCurrentShader) {
    videotesting::Context context;
    orvek::scene::Scene scene(*context, nullptr, nullptr, nullptr);
    const std::string vertex = "uniform vec4 lightPosition;\n"
                               "attribute vec4 vertexPosition;\n"
                               "void main() { gl_Position = vertexPosition + lightPosition; }\n";
    const std::string fragment = "uniform vec4 lightAmbientColor;\n"
                                 "uniform vec4 lightDiffuseColor;\n"
                                 "uniform vec4 lightSpecularColor;\n"
                                 "void main() { gl_FragColor = lightAmbientColor + lightDiffuseColor + "
                                 "lightSpecularColor; }\n";
    orvek::video::Shader shader(*context, "LightProbe", vertex, fragment);
    orvek::scene::PointLight light(scene, Vector());
    light.setAmbientColor(Vector(0.1f, 0.2f, 0.3f, 0.4f));
    light.setDiffuseColor(Vector(0.5f, 0.6f, 0.7f, 0.8f));
    light.setSpecularColor(Vector(0.9f, 1.0f, 0.25f, 0.5f));

    auto uniform = [&](const char* name) {
        GLfloat value[4] = {};
        glGetUniformfv(shader.getID(), shader.getUniformLocation(name), value);
        return Vector(value[0], value[1], value[2], value[3]);
    };
    context->getRenderer()->setShader(nullptr);
    light.bind(0u);
    EXPECT_TRUE(near(uniform("lightAmbientColor"), Vector(0.0f, 0.0f, 0.0f, 0.0f)));

    shader.bind();
    light.bind(3u);
    EXPECT_TRUE(near(uniform("lightPosition"), light.getEyePosition()));
    EXPECT_TRUE(near(uniform("lightAmbientColor"), Vector(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_TRUE(near(uniform("lightDiffuseColor"), Vector(0.5f, 0.6f, 0.7f, 0.8f)));
    EXPECT_TRUE(near(uniform("lightSpecularColor"), Vector(0.9f, 1.0f, 0.25f, 0.5f)));

    // A colour change reaches the next bind; the last light bound wins.
    orvek::scene::PointLight other(scene, Vector());
    other.setAmbientColor(Vector(1.0f, 0.0f, 1.0f, 1.0f));
    scene.getLightManager()->add(light);
    scene.getLightManager()->add(other);
    scene.getLightManager()->bind();
    EXPECT_TRUE(near(uniform("lightAmbientColor"), Vector(1.0f, 0.0f, 1.0f, 1.0f)));
    context->getRenderer()->setShader(nullptr);
    scene.getLightManager()->removeAll();
}

} // namespace
