/*
 * Checks what SimpleModel takes over from its mesh, the bounding sphere and the bone
 * transformations, and what its bind hands to the renderer. The meshes are read from the data set,
 * while the material only records its calls in a log, so everything runs on a stage without a
 * window.
 */
#include "engine/Scene/SimpleModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Scene/LightManager.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::scene::SimpleModel;
using scenetesting::near;

using scenetesting::videoData;

// Registers the two meshes by name before each test, since setMesh finds them through the mesh
// manager.
class SimpleModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        video.getMeshManager()->set(new orvek::video::Mesh(video, "Box", videoData("Meshes/Box.xml")));
        video.getMeshManager()->set(new orvek::video::Mesh(video, "Arm", videoData("Meshes/Arm.xml")));
    }
    scenetesting::Stage stage;
    // Refers into the stage and so has to be declared after it: members are initialised in the
    // order of declaration.
    orvek::video::Video& video = stage.getVideo();
};

TEST_F(SimpleModelTest, TheBoundingSphereIsTheMeshs) {
    std::unique_ptr<SimpleModel> model(stage.getScene().getFactory()->createSimpleModel());
    // A copy, so that it still holds the old sphere after the setMesh calls.
    const orvek::core::Sphere before = model->getBoundingSphere();
    // A name the manager lacks gives no mesh and keeps the sphere.
    model->setMesh("Missing");
    EXPECT_EQ(model->getMesh(), nullptr);
    EXPECT_EQ(model->getBoundingSphere().getRadius(), before.getRadius());
    model->setMesh("Box");
    const orvek::core::Sphere& box = video.getMeshManager()->get("Box").getBoundingSphere();
    EXPECT_TRUE(near(model->getBoundingSphere().getCenter(), box.getCenter()));
    EXPECT_EQ(model->getBoundingSphere().getRadius(), box.getRadius());
    EXPECT_TRUE(near(box.getCenter(), Vector(0.0f, 0.0f, 0.5f, 1.0f)));
    model->setMesh("Arm");
    EXPECT_EQ(model->getBoundingSphere().getRadius(), video.getMeshManager()->get("Arm").getBoundingSphere().getRadius());
}

TEST_F(SimpleModelTest, BonesAreLookedUpInTheBindPose) {
    SimpleModel model(stage.getScene(), Vector(1.0f, 2.0f, 3.0f, 1.0f));
    // Without a mesh there are no bones to search, and the answer is a default matrix instead of
    // an error.
    EXPECT_EQ(model.getBoneTransformation("Upper"), Matrix());
    model.setMesh("Arm");
    // The model stands at (1, 2, 3), yet the bone's translation is (0, 0, 1): the result is
    // relative to the model and leaves out its own position.
    EXPECT_TRUE(near(model.getBoneTransformation("Upper").getTranslation(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_EQ(model.getBoneTransformation("Lower"), Matrix());
    // Names are case-sensitive: "upper" does not find "Upper" and gives the default matrix.
    EXPECT_EQ(model.getBoneTransformation("upper"), Matrix());
}

TEST_F(SimpleModelTest, BindingPutsTheModelOnTheRendererAndBindsMaterialAndLights) {
    scenetesting::Log log;
    auto* material = scenetesting::addMaterial(video, "Plain", log);
    SimpleModel model(stage.getScene(), Vector(1.0f, 2.0f, 3.0f, 1.0f));
    model.setScale(Vector(2.0f, 2.0f, 2.0f, 1.0f));
    model.setColor(orvek::core::Color(0.5f, 0.25f, 1.0f, 0.75f));
    orvek::video::Renderer& renderer = *video.getRenderer();
    // The renderer takes the view matrix and its inverse as a pair, here a shift by -10 along z
    // and one by +10. They have to match, because the inverse model-view matrix is checked below
    // against a computed inverse.
    renderer.setViewMatrix(Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -10, 0, 0, 0, 1),
                           Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1));
    model.bind(material);
    EXPECT_EQ(log, (scenetesting::Log{"bind Plain"}));
    EXPECT_EQ(renderer.getModelMatrix(), model.getTransformation());
    EXPECT_TRUE(near(renderer.getInverseModelMatrix(), model.getTransformation().getInverse()));
    EXPECT_TRUE(near(renderer.getInverseModelViewMatrix(), renderer.getModelViewMatrix().getInverse()));
    EXPECT_TRUE(near(renderer.getColor(), Vector(0.5f, 0.25f, 1.0f, 0.75f)));
    // Without a mesh nothing is drawn (no context is current here).
    model.render();
    model.unbind(material);
    EXPECT_EQ(log, (scenetesting::Log{"bind Plain", "unbind Plain"}));
    // A null material binds none; the transformation still goes to the renderer.
    SimpleModel other(stage.getScene(), Vector(5.0f, 0.0f, 0.0f, 1.0f));
    other.bind(nullptr);
    EXPECT_EQ(renderer.getModelMatrix(), other.getTransformation());
    // Still the two entries from the first model, so the null material caused no further bind.
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
