#include "engine/Scene/AnimatedModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Scene/SceneFactory.h"
#include "engine/Video/Animation.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/support/TestFiles.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::scene::AnimatedModel;
using scenetesting::near;

using scenetesting::videoData;

// Counts the changes of its skinning matrices.
class CountingModel : public AnimatedModel {
public:
    explicit CountingModel(orvek::scene::Scene& scene) : AnimatedModel(scene) {}
    void onBonesUpdated() override { ++updates; }
    int updates = 0;
};

// Where a skinning matrix takes the top of the arm (its bind-pose tip).
Vector tip(const AnimatedModel& model) {
    return model.getBones().at(1) * Vector(0.0f, 0.0f, 2.0f, 1.0f);
}

// The tip of the arm with its upper segment bent about x by the angle.
Vector bentTip(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return Vector(0.0f, -std::sin(a), 1.0f + std::cos(a), 1.0f);
}

// The data set's two-bone arm and its bending animation (1500 ms: 0, 45 and
// 90 degrees at 0, 750 and 1500 ms).
class AnimatedModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        video.getMeshManager()->set(new orvek::video::Mesh(video, "Arm", videoData("Meshes/Arm.xml")));
        video.getAnimationManager()->set(new orvek::video::Animation("Arm/Bend", videoData("Animations/Arm/Bend.xml")));
        model.setMesh("Arm");
    }

    scenetesting::Stage stage;
    orvek::video::Video& video = stage.getVideo();
    CountingModel model{stage.getScene()};
};

TEST_F(AnimatedModelTest, TheDataSetsArmAndItsAnimation) {
    const orvek::video::Animation& bend = video.getAnimationManager()->get("Arm/Bend");
    EXPECT_EQ(bend.getDuration(), 1500u);
    EXPECT_EQ(bend.getBoneNames(), (std::vector<std::string>{"Lower", "Upper"}));
    EXPECT_EQ(video.getMeshManager()->get("Arm").getBoneNames(), bend.getBoneNames());
}

TEST_F(AnimatedModelTest, WithoutAnimationsTheBindPoseStands) {
    EXPECT_TRUE(model.isProgressive());
    ASSERT_EQ(model.getBones().size(), 2u);
    EXPECT_EQ(model.getBones()[0], Matrix());
    EXPECT_EQ(model.getBones()[1], Matrix());
    EXPECT_EQ(model.updates, 1);
    // The bind pose is the mesh's own.
    EXPECT_TRUE(near(model.getBoneTransformation("Upper").getTranslation(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_EQ(model.getBoneTransformation("Missing"), Matrix());
    // No mesh: the matrices stay and the model stops animating.
    model.setMesh("Missing");
    EXPECT_EQ(model.getMesh(), nullptr);
    EXPECT_EQ(model.getBones().size(), 2u);
    EXPECT_EQ(model.getBoneTransformation("Upper"), Matrix());
}

TEST_F(AnimatedModelTest, ThePoseFollowsThePlayTime) {
    model.addAnimation("Arm/Bend", AnimatedModel::LOOP, 0.5);
    // The first pose is set at once.
    EXPECT_EQ(model.updates, 2);
    EXPECT_TRUE(near(tip(model), bentTip(0.0f)));
    model.update(1500);
    EXPECT_DOUBLE_EQ(model.getTime(), 750.0);
    EXPECT_TRUE(near(tip(model), bentTip(45.0f)));
    // The current transformation of the bone in model space: the animation's.
    const Matrix upper = model.getBoneTransformation("Upper");
    EXPECT_TRUE(near(upper * Vector(0.0f, 0.0f, 1.0f, 1.0f), bentTip(45.0f)));
    // The lower bone never moves.
    EXPECT_TRUE(near(model.getBones()[0], Matrix()));
}

TEST_F(AnimatedModelTest, PlaybackModesAtTheEnd) {
    struct Case {
        unsigned int playback;
        unsigned int elapsed;  // from the start
        double time;           // afterwards
        bool playing;
        Vector tip;
    };
    const Case cases[] = {
        // A time equal to the duration is not past the end.
        {AnimatedModel::ONCE, 1500, 1500.0, true, bentTip(90.0f)},
        {AnimatedModel::ONCE, 1501, 0.0, false, Vector(0.0f, 0.0f, 2.0f, 1.0f)},
        {AnimatedModel::LOOP, 2250, 750.0, true, bentTip(45.0f)},
        // One duration only is taken off; the animation folds the rest.
        {AnimatedModel::LOOP, 3751, 2251.0, true, bentTip(45.0f)},
        {AnimatedModel::HOLD, 9000, 1500.0, true, bentTip(90.0f)},
        // An unknown mode leaves the time as it is; the animation folds it to
        // 99 ms, 0.132 of the way from the first frame to the second, blended
        // entry by entry.
        {7, 1600, 1600.0, true, Vector(0.0f, -0.0933381f, 1.9613381f, 1.0f)},
    };
    for (const Case& each : cases) {
        model.clearAnimations();
        model.updates = 0;
        model.addAnimation("Arm/Bend", each.playback, 1.0);
        model.update(each.elapsed);
        EXPECT_DOUBLE_EQ(model.getTime(), each.time) << each.playback << " " << each.elapsed;
        EXPECT_EQ(model.hasAnimation(), each.playing) << each.playback;
        EXPECT_TRUE(near(tip(model), each.tip, 1e-3f)) << each.playback << " " << each.elapsed;
        EXPECT_EQ(model.updates, 2);
    }
}

TEST_F(AnimatedModelTest, QueuedEntriesWaitForTheFrontToEnd) {
    model.addAnimation("Arm/Bend", AnimatedModel::HOLD, 1.0);
    model.addAnimation("Arm/Bend-Idle", AnimatedModel::LOOP, 1.0);
    EXPECT_TRUE(model.hasAnimation("Bend"));
    EXPECT_TRUE(model.hasAnimation("Arm/"));
    EXPECT_FALSE(model.hasAnimation("Idle"));
    // Held at the last frame for as long as it stays at the front.
    for (int i = 0; i < 5; ++i) {
        model.update(1000);
    }
    EXPECT_EQ(model.getAnimations().size(), 2u);
    EXPECT_TRUE(near(tip(model), bentTip(90.0f), 1e-3f));

    // Ended gracefully: the last pose is taken at time 0 of the ended
    // animation, the next entry plays from then on.
    model.setPlayback(AnimatedModel::ONCE);
    model.update(1);
    EXPECT_EQ(model.getAnimations().size(), 1u);
    EXPECT_TRUE(model.hasAnimation("Idle"));
    EXPECT_DOUBLE_EQ(model.getTime(), 0.0);
    EXPECT_TRUE(near(tip(model), bentTip(0.0f), 1e-3f));

    // The idle entry's animation does not exist: it is dropped silently, the
    // matrices and the time stay.
    const std::vector<Matrix> before = model.getBones();
    const int updates = model.updates;
    model.update(40);
    EXPECT_FALSE(model.hasAnimation());
    EXPECT_FALSE(model.hasAnimation(""));
    EXPECT_DOUBLE_EQ(model.getTime(), 40.0);
    EXPECT_EQ(model.getBones(), before);
    EXPECT_EQ(model.updates, updates);
}

TEST_F(AnimatedModelTest, ClearingRestoresTheBindPoseOnlyWhenPlaying) {
    model.clearAnimations();
    EXPECT_EQ(model.updates, 1);
    model.addAnimation("Arm/Bend", AnimatedModel::LOOP, 1.0);
    model.update(750);
    model.setPlayback(AnimatedModel::HOLD);
    model.clearAnimations();
    EXPECT_DOUBLE_EQ(model.getTime(), 0.0);
    EXPECT_EQ(model.getBones()[1], Matrix());
    EXPECT_EQ(model.updates, 4);
    // Appending to a queue that plays only appends.
    model.addAnimation("Arm/Bend", AnimatedModel::LOOP, 1.0);
    const int updates = model.updates;
    model.addAnimation("Arm/Bend", AnimatedModel::ONCE, 1.0);
    EXPECT_EQ(model.updates, updates);
    EXPECT_EQ(model.getAnimations().back().playback, unsigned(AnimatedModel::ONCE));
}

TEST_F(AnimatedModelTest, BoneCountsThatDifferFromTheMeshsAreGuarded) {
    testsupport::TemporaryDirectory directory("tarsune-skinning");
    const std::string identity = " 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
    const struct {
        const char* name;
        std::string bones;
        std::size_t count;
    } meshes[] = {
        {"One", "Lower" + identity, 1},
        {"Three", "Lower" + identity + "Upper 1 0 0 0 0 1 0 0 0 0 1 0 0 0 1 1 Extra" + identity, 3},
    };
    for (const auto& each : meshes) {
        const std::string path = directory.string() + "/" + each.name + ".xml";
        std::ofstream(path) << "<mesh version=\"1.0\"><bones count=\"" << each.count << "\">" << each.bones
                            << "</bones></mesh>";
        video.getMeshManager()->set(new orvek::video::Mesh(video, each.name, path));
        model.clearAnimations();
        model.setMesh(each.name);
        model.addAnimation("Arm/Bend", AnimatedModel::LOOP, 1.0);
        model.update(750);
        ASSERT_EQ(model.getBones().size(), each.count) << each.name;
        if (each.count == 3) {
            EXPECT_TRUE(near(tip(model), bentTip(45.0f)));
            EXPECT_EQ(model.getBones()[2], Matrix());
        }
    }
}

TEST_F(AnimatedModelTest, AHiddenBoneDrawsNothingButKeepsItsPose) {
    model.addAnimation("Arm/Bend", AnimatedModel::LOOP, 1.0);
    model.update(750);
    EXPECT_TRUE(model.isBoneShown("Upper"));
    EXPECT_EQ(model.getShaderBones(), model.getBones());

    model.setBoneShown("Upper", false);
    EXPECT_FALSE(model.isBoneShown("Upper"));
    EXPECT_TRUE(model.isBoneShown("Lower"));
    const std::vector<Matrix> shaded = model.getShaderBones();
    ASSERT_EQ(shaded.size(), 2u);
    EXPECT_EQ(shaded[0], model.getBones()[0]);
    // Every vertex of the hidden bone lands on one point: its faces have no area.
    for (const Vector& vertex : {Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.3f, -0.2f, 2.0f, 1.0f)}) {
        EXPECT_TRUE(near(shaded[1] * vertex, Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    }
    // The bone itself still follows the animation.
    EXPECT_TRUE(near(tip(model), bentTip(45.0f)));
    EXPECT_TRUE(near(model.getBoneTransformation("Upper") * Vector(0.0f, 0.0f, 1.0f, 1.0f), bentTip(45.0f)));

    // Names the mesh lacks change nothing; the hiding outlives a change of mesh.
    model.setBoneShown("Missing", false);
    model.setMesh("Missing");
    model.setMesh("Arm");
    model.update(1);
    EXPECT_FALSE(model.isBoneShown("Upper"));
    EXPECT_EQ(model.getShaderBones().size(), 2u);
    EXPECT_TRUE(near(model.getShaderBones()[1] * Vector(0.0f, 0.0f, 2.0f, 1.0f), Vector(0.0f, 0.0f, 0.0f, 1.0f)));

    model.setBoneShown("Upper", true);
    EXPECT_TRUE(model.isBoneShown("Upper"));
    EXPECT_EQ(model.getShaderBones(), model.getBones());
}

TEST_F(AnimatedModelTest, TheFactoryMakesModelsAtTheOrigin) {
    std::unique_ptr<AnimatedModel> made(stage.getScene().getFactory()->createAnimatedModel());
    EXPECT_TRUE(near(made->getPosition(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(made->getBones().empty());
    EXPECT_FALSE(made->hasAnimation());
    EXPECT_TRUE(stage.getScene().getChildren().empty());
}

} // namespace
