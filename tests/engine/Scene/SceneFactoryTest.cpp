/*
 * Calls the scene's factory for cameras, lights and queues and checks two things: the objects
 * carry the given or default values, and the scene knows nothing of them afterwards.
 */
#include "engine/Scene/SceneFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Scene/LightManager.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/UpdateQueue.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;

class SceneFactoryTest : public ::testing::Test {
protected:
    scenetesting::Log log;
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    // The factory is reached through the scene, so it is usable only as long as the stage lives.
    // The const reference shows that creating needs no change to it.
    const orvek::scene::SceneFactory& factory = *scene.getFactory();
};

TEST_F(SceneFactoryTest, MakesNewObjectsOfTheSceneWithoutAddingThem) {
    scenetesting::addMaterial(stage.getVideo(), "Opaque", log);
    // The caller owns what the factory returns, so each result goes straight into a smart pointer.
    // These locals end before the fixture's scene, to which they refer.
    std::unique_ptr<orvek::scene::PerspectiveCamera> perspective(factory.createPerspectiveCamera());
    std::unique_ptr<orvek::scene::PerspectiveCamera> perspective2(factory.createPerspectiveCamera());
    std::unique_ptr<orvek::scene::OrthographicCamera> orthographic(factory.createOrthographicCamera());
    std::unique_ptr<orvek::scene::PointLight> light(factory.createPointLight(Vector(1.0f, 2.0f, 3.0f)));
    std::unique_ptr<orvek::scene::PointLight> light2(factory.createPointLight(Vector(1.0f, 2.0f, 3.0f)));
    std::unique_ptr<orvek::scene::RenderQueue> renderQueue(factory.createRenderQueue(20, "Opaque"));
    // The same number twice is no conflict here, because numbers are checked only when a queue is
    // added to the scene.
    std::unique_ptr<orvek::scene::RenderQueue> renderQueue2(factory.createRenderQueue(20, "Opaque"));
    std::unique_ptr<orvek::scene::UpdateQueue> updateQueue(factory.createUpdateQueue(10, 1));
    std::unique_ptr<orvek::scene::UpdateQueue> updateQueue2(factory.createUpdateQueue(22, 3));

    // Equal arguments still give separate objects; nothing is shared or reused.
    EXPECT_NE(perspective, perspective2);
    EXPECT_NE(light, light2);
    EXPECT_NE(renderQueue, renderQueue2);
    EXPECT_EQ(&perspective->getScene(), &scene);
    EXPECT_EQ(&orthographic->getScene(), &scene);
    EXPECT_FLOAT_EQ(perspective->getClippingPlanes().near, 1.0f);
    EXPECT_FLOAT_EQ(perspective->getClippingPlanes().far, 2.0f);
    EXPECT_FLOAT_EQ(orthographic->getClippingPlanes().near, -1.0f);
    EXPECT_FLOAT_EQ(orthographic->getClippingPlanes().far, 1.0f);
    // A position given with three components gets 1 as its fourth.
    EXPECT_TRUE(scenetesting::near(light->getPosition(), Vector(1.0f, 2.0f, 3.0f, 1.0f)));
    EXPECT_EQ(renderQueue->getID(), 20u);
    EXPECT_EQ(scenetesting::nameOf(renderQueue->getMaterial()), "Opaque");
    EXPECT_EQ(&renderQueue->getVideo(), &stage.getVideo());
    EXPECT_EQ(updateQueue->getID(), 10u);
    EXPECT_EQ(updateQueue2->getThreadCount(), 3u);

    // Adding to the scene is a separate step for the caller: no child, light or queue has been
    // registered by the calls above.
    EXPECT_TRUE(scene.getChildren().empty());
    EXPECT_TRUE(scene.getLightManager()->getLights().empty());
    EXPECT_EQ(scene.getRenderQueue(20), nullptr);
    EXPECT_EQ(scene.getUpdateQueue(10), nullptr);
    EXPECT_EQ(perspective->getParent(), nullptr);
}

} // namespace
