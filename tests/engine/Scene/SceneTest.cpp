/*
 * Runs whole scene passes and compares the log that probes and queues write with the expected
 * order of calls. An update pass collects items, works through the update queues by number and
 * then deletes the registered components; a render pass needs a camera, works through the render
 * queues and puts the 2D projection back. Several tests concern lifetime: who owns queues,
 * children, cameras and lights, and what happens to a component that is deleted while the scene
 * still refers to it. A global test environment adjusts the software rasteriser before the first
 * context is opened.
 */
#include "engine/Scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/Core/Matrix.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Display.h"
#include "engine/Video/Renderer.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/support/Exceptions.h"

namespace {

// Mesa's software rasteriser draws on threads of its own, whose internal
// synchronisation the thread sanitizer cannot see. The scene's tests that open
// a GL context have it draw on the calling thread instead; the variable is
// read when the driver loads, at the first context of the program.
class SingleThreadedRasteriser : public ::testing::Environment {
public:
    // Runs once before the first test of the program, which is early enough for the driver to read
    // the variable.
    void SetUp() override {
        if (const char* old = std::getenv("LP_NUM_THREADS")) {
            // Copied into a string, because the pointer from getenv may no longer be valid once
            // setenv has changed the variable.
            saved = old;
        }
        setenv("LP_NUM_THREADS", "0", 1);
    }
    void TearDown() override {
        // Tells a variable that was set, even to an empty value, from one that was absent. The
        // latter is removed again instead of being left behind empty.
        if (saved) {
            setenv("LP_NUM_THREADS", saved->c_str(), 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
    }

private:
    // Holds no value if the variable was not set before.
    std::optional<std::string> saved;
};

// Initialising this constant registers the environment before main starts the tests. Google Test
// takes ownership and deletes the object, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const rasteriser =
    ::testing::AddGlobalTestEnvironment(new SingleThreadedRasteriser);

using orvek::core::Matrix;
using orvek::core::Vector;
using scenetesting::filtered;
using scenetesting::Log;
using scenetesting::Probe;

// A render queue that logs its four steps as "<id> sort" and so on.
class LoggingRenderQueue : public orvek::scene::RenderQueue {
public:
    LoggingRenderQueue(orvek::video::Video& video, unsigned int id, Log& log)
        : orvek::scene::RenderQueue(video, id, ""), log(log) {}
    void sort() override {
        log.push_back(std::to_string(getID()) + " sort");
        orvek::scene::RenderQueue::sort();
    }
    // Logs before the base class acts, while unbind logs after it. Whatever the base class causes
    // therefore falls between the two lines in the log.
    void bind() override {
        log.push_back(std::to_string(getID()) + " bind");
        orvek::scene::RenderQueue::bind();
    }
    void unbind() override {
        orvek::scene::RenderQueue::unbind();
        log.push_back(std::to_string(getID()) + " unbind");
    }

private:
    Log& log;
};

// Registers a component for deletion from its update.
class Deleter : public orvek::scene::Component {
public:
    // The victim is a plain pointer that has to be valid in each update of this component. The
    // test that uses it runs a single update pass, after which the victim is gone.
    Deleter(orvek::scene::Scene& scene, orvek::scene::Component* victim, Log& log)
        : orvek::scene::Component(scene, Vector()), victim(victim), log(log) {}
    void update(unsigned int) override {
        log.push_back("deleter update");
        victim->registerForDeletion();
    }

private:
    orvek::scene::Component* victim;
    Log& log;
};

class SceneTest : public ::testing::Test {
protected:
    // A probe child of the scene with items in the render and update queue of the given numbers.
    Probe* addProbe(const std::string& name, unsigned int renderQueue, unsigned int updateQueue,
                    orvek::scene::Container* parent = nullptr) {
        // Passes to the parent or the scene with addChild, which deletes it later; the returned
        // pointer is for use only until then.
        auto* probe = new Probe(scene, name, log);
        probe->addToRenderQueue(renderQueue, "", 0);
        probe->addToUpdateQueue(updateQueue, 0);
        (parent != nullptr ? parent : &scene)->addChild(probe);
        return probe;
    }

    // Gives each number both a render queue that logs and an update queue. The update queues have
    // one thread each, so the order of the log lines is fixed.
    void addQueues(std::initializer_list<unsigned int> ids) {
        for (unsigned int id : ids) {
            // The scene owns a queue it accepts. A failed assertion leaves just this helper; the
            // calling test goes on.
            ASSERT_TRUE(scene.addRenderQueue(new LoggingRenderQueue(stage.getVideo(), id, log)));
            ASSERT_TRUE(scene.addUpdateQueue(new orvek::scene::UpdateQueue(id, 1)));
        }
    }

    // The log outlives the scene, whose children write into it when deleted.
    Log log;
    // The scene and the camera below refer to this stage, so they have to come after it. The
    // camera is destroyed first.
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    orvek::scene::PerspectiveCamera camera{scene};
};

TEST_F(SceneTest, RunsQueuesInAscendingNumberWhateverTheOrderOfAdding) {
    // Deliberately out of order: insertion order would give 40, 2, 20, while the passes must give
    // 2, 20, 40.
    addQueues({40, 2, 20});
    addProbe("in40", 40, 40);
    addProbe("in2", 2, 2);
    addProbe("in20", 20, 20);
    scene.setCamera(&camera);
    scene.update(16);
    EXPECT_EQ(log, (Log{"in2 update 16", "in20 update 16", "in40 update 16"}));
    log.clear();
    scene.render();
    // One queue runs through all its steps before the next is even sorted, so a later queue draws
    // on top of a finished earlier one.
    EXPECT_EQ(log, (Log{"2 sort", "2 bind", "in2 bind none", "in2 render", "in2 unbind none", "2 unbind", "20 sort",
                        "20 bind", "in20 bind none", "in20 render", "in20 unbind none", "20 unbind", "40 sort",
                        "40 bind", "in40 bind none", "in40 render", "in40 unbind none", "40 unbind"}));
}

TEST_F(SceneTest, QueueTablesGrowAndAnswerNullForMissingNumbers) {
    addQueues({2});
    // Adding number 5 after number 2 leaves a gap at 3 and 4.
    auto* five = new orvek::scene::RenderQueue(stage.getVideo(), 5, "");
    ASSERT_TRUE(scene.addRenderQueue(five));
    EXPECT_EQ(scene.getRenderQueue(5), five);
    // Covers numbers below the first queue (0, 1), in the gap (3, 4), just past the end (6) and
    // far past it (1000).
    for (unsigned int id : {0u, 1u, 3u, 4u, 6u, 1000u}) {
        EXPECT_EQ(scene.getRenderQueue(id), nullptr) << id;
    }
    EXPECT_EQ(scene.getUpdateQueue(3), nullptr);
    EXPECT_EQ(scene.getUpdateQueue(99), nullptr);
    EXPECT_NE(scene.getUpdateQueue(2), nullptr);
    // Items naming a number without a queue are skipped.
    addProbe("nowhere", 4, 3);
    addProbe("in2", 2, 2);
    scene.setCamera(&camera);
    scene.update(1);
    scene.render();
    EXPECT_EQ(filtered(log, "nowhere"), Log{});
    EXPECT_EQ(filtered(log, "in2 render").size(), 1u);
}

TEST_F(SceneTest, ASecondQueueUnderATakenNumberIsRefusedAndStaysWithTheCaller) {
    // Holds back the expected warnings and keeps the last one, so its text can be checked for the
    // number.
    scenetesting::QuietWarnings quiet;
    addQueues({7});
    orvek::scene::RenderQueue* first = scene.getRenderQueue(7);
    // The smart pointers remain the owners, since a refused queue is not taken over. If the scene
    // kept it as well, it would be deleted twice.
    auto refusedRender = std::make_unique<orvek::scene::RenderQueue>(stage.getVideo(), 7, "");
    auto refusedUpdate = std::make_unique<orvek::scene::UpdateQueue>(7, 2);
    EXPECT_FALSE(scene.addRenderQueue(refusedRender.get()));
    EXPECT_NE(quiet.last().find("number 7"), std::string::npos) << quiet.last();
    EXPECT_FALSE(scene.addUpdateQueue(refusedUpdate.get()));
    // The queue that was there first stays in place.
    EXPECT_EQ(scene.getRenderQueue(7), first);
    EXPECT_NE(scene.getUpdateQueue(7), refusedUpdate.get());
    // Null is refused with the same false result.
    EXPECT_FALSE(scene.addRenderQueue(nullptr));
    EXPECT_FALSE(scene.addUpdateQueue(nullptr));

    // A queue added in the same frame as the refused one takes part from the next pass.
    ASSERT_TRUE(scene.addRenderQueue(new LoggingRenderQueue(stage.getVideo(), 8, log)));
    addProbe("in8", 8, 8);
    scene.setCamera(&camera);
    scene.render();
    EXPECT_EQ(filtered(log, "in8 render").size(), 1u);
}

TEST_F(SceneTest, WithoutCameraRenderTouchesNothingWhileUpdateRuns) {
    addQueues({1});
    addProbe("probe", 1, 1);
    orvek::video::Renderer& renderer = *stage.getVideo().getRenderer();
    // Uneven factors 2, 3 and 4 make a projection that no default would match, so any change by
    // the render call shows up.
    const Matrix projection(2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            1.0f);
    renderer.setProjectionMatrix(projection, projection.getInverse());
    scene.render();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(renderer.getProjectionMatrix(), projection);
    // Updating needs no camera, so the logic of a scene goes on while nothing is drawn.
    scene.update(5);
    EXPECT_EQ(log, Log{"probe update 5"});
}

TEST_F(SceneTest, RenderEnablesTheCameraThenRestoresTheGUIProjection) {
    // The camera's projection is what the queues see; afterwards the GUI's 2D one is back.
    class Spy : public orvek::scene::Component {
    public:
        Spy(orvek::scene::Scene& scene, Matrix& seen) : orvek::scene::Component(scene, Vector()), seen(seen) {}
        // Takes the projection at the moment of drawing. After the pass it could no longer be
        // seen, because the 2D projection has replaced it.
        void render() override { seen = getVideo().getRenderer()->getProjectionMatrix(); }

    private:
        Matrix& seen;
    };
    addQueues({1});
    Matrix seen;
    auto* spy = new Spy(scene, seen);
    spy->addToRenderQueue(1, "", 0);
    scene.addChild(spy);
    // Moves the camera off the origin so that its view matrix is not the identity. Otherwise the
    // check for an identity view matrix after the pass would prove nothing.
    camera.setPosition(Vector(1.0f, 2.0f, 3.0f));
    scene.setCamera(&camera);
    scene.render();
    EXPECT_EQ(seen, camera.getProjectionMatrix());
    // The display's 2D projection comes with identity view and model matrices.
    ASSERT_NE(camera.getViewMatrix(), Matrix());
    const orvek::video::Renderer& renderer = *stage.getVideo().getRenderer();
    EXPECT_EQ(renderer.getViewMatrix(), Matrix());
    EXPECT_EQ(renderer.getModelMatrix(), Matrix());
}

TEST_F(SceneTest, HiddenSubtreesAreSkippedAndStillProgressiveOnesAreOnlyDrawn) {
    addQueues({1});
    // The scene's own item goes to a queue that draws nothing: drawing it would
    // run the scene's render pass inside itself.
    auto* own = new orvek::scene::RenderQueue(stage.getVideo(), 2, "");
    own->setEnabled(false);
    ASSERT_TRUE(scene.addRenderQueue(own));
    scene.addToRenderQueue(2, "", 0);
    Probe* hidden = addProbe("hidden", 1, 1);
    addProbe("underHidden", 1, 1, hidden);
    hidden->setVisible(false);
    Probe* still = addProbe("still", 1, 1);
    addProbe("underStill", 1, 1, still);
    // Stops updates for this probe and the one under it, while both are still drawn.
    still->setProgressive(false);
    // The scene's own flags are not looked at.
    scene.setVisible(false);
    scene.setProgressive(false);
    scene.setCamera(&camera);
    scene.update(1);
    scene.render();
    EXPECT_EQ(filtered(log, "hidden"), Log{});
    EXPECT_EQ(filtered(log, "underHidden"), Log{});
    EXPECT_EQ(filtered(log, "update"), Log{});
    // The parent is drawn before its child, as items are collected from the top of the tree down.
    EXPECT_EQ(filtered(log, "render"), (Log{"still render", "underStill render"}));
    // The scene's item was collected although the scene is set invisible, which shows that its own
    // flag isn't consulted.
    ASSERT_EQ(own->getItems().size(), 1u);
    EXPECT_EQ(own->getItems()[0]->getComponent(), &scene);
}

TEST_F(SceneTest, QueuesAreRefilledOnEveryPass) {
    addQueues({1});
    addProbe("probe", 1, 1);
    scene.setCamera(&camera);
    for (int pass = 0; pass < 3; ++pass) {
        scene.update(1);
        scene.render();
    }
    // If items piled up, three passes would draw 1 + 2 + 3 = 6 times instead of 3.
    EXPECT_EQ(filtered(log, "probe render").size(), 3u);
    EXPECT_EQ(filtered(log, "probe update").size(), 3u);
    EXPECT_EQ(scene.getRenderQueue(1)->getItems().size(), 1u);
}

TEST_F(SceneTest, RegisteredComponentsGoAfterTheLastUpdateQueue) {
    addQueues({10, 20});
    Probe* victim = addProbe("victim", 20, 20);
    auto* deleter = new Deleter(scene, victim, log);
    // Queue 10 runs before the victim's queue 20, so the registration happens while the victim
    // still has an update ahead of it in the same pass.
    deleter->addToUpdateQueue(10, 0);
    scene.addChild(deleter);
    scene.setCamera(&camera);
    scene.update(3);
    // The victim is still updated in the later queue of the same pass, then deleted.
    EXPECT_EQ(log, (Log{"deleter update", "victim update 3", "victim deleted"}));
    EXPECT_EQ(scene.getChildren(), std::vector<orvek::scene::Component*>{deleter});
    log.clear();
    // Drawing after the deletion must not reach the victim through an item kept from earlier.
    scene.render();
    EXPECT_EQ(filtered(log, "victim"), Log{});
}

TEST_F(SceneTest, ComponentsRegisteredTwiceOrWithAnAncestorAreDeletedOnce) {
    // No queues are added in this test, so the items lead nowhere and the log holds nothing but
    // deletions.
    Probe* parent = addProbe("parent", 1, 1);
    Probe* child = addProbe("child", 1, 1, parent);
    Probe* twice = addProbe("twice", 1, 1);
    // The child is registered before its parent, yet the log below has the parent first: the child
    // goes as part of its parent and not by a turn of its own.
    child->registerForDeletion();
    parent->registerForDeletion();
    twice->registerForDeletion();
    twice->registerForDeletion();
    // Nothing goes before the update pass.
    EXPECT_TRUE(log.empty());
    scene.update(1);
    EXPECT_EQ(log, (Log{"parent deleted", "child deleted", "twice deleted"}));
    EXPECT_TRUE(scene.getChildren().empty());
    log.clear();
    // A second pass finds the list empty. An entry left in it would be deleted a second time here.
    scene.update(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneTest, AComponentDeletedBeforeItsTurnIsNotDeletedAgain) {
    // Registered, then deleted with its parent.
    Probe* parent = addProbe("parent", 1, 1);
    Probe* child = addProbe("child", 1, 1, parent);
    child->registerForDeletion();
    // Deletes the child too, which must take itself off the deletion list while it goes.
    delete parent;
    EXPECT_TRUE(scene.getDeletionList().empty());
    // Registered, then deleted directly.
    Probe* direct = addProbe("direct", 1, 1);
    direct->registerForDeletion();
    delete direct;
    // Registered, then deleted by the destructor of another registered one.
    class Dragging : public Probe {
    public:
        Dragging(orvek::scene::Scene& scene, Log& log, orvek::scene::Component*& other)
            : Probe(scene, "dragging", log), other(other) {}
        // Runs in the middle of the scene's deletion step and removes another component that is
        // still waiting for its turn, so the list changes while it is being worked through.
        ~Dragging() override { delete other; }

    private:
        // A reference to the test's pointer, because the other component is created after this one
        // and the pointer is filled in later.
        orvek::scene::Component*& other;
    };
    orvek::scene::Component* dragged = nullptr;
    auto* dragging = new Dragging(scene, log, dragged);
    scene.addChild(dragging);
    dragged = addProbe("dragged", 1, 1);
    dragging->registerForDeletion();
    dragged->registerForDeletion();
    // Drops the lines of the first two parts, leaving only what the coming pass deletes.
    log.clear();
    scene.update(1);
    // The derived destructor runs its body before Probe's, so the dragged component is logged
    // first although it was registered second.
    EXPECT_EQ(filtered(log, "deleted"), (Log{"dragged deleted", "dragging deleted"}));
    EXPECT_TRUE(scene.getChildren().empty());
    log.clear();
    scene.update(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneTest, ACameraDeletedWhileActiveLeavesTheSceneWithout) {
    auto* owned = new orvek::scene::PerspectiveCamera(scene);
    scene.addChild(owned);
    scene.setCamera(owned);
    // Deletes the camera without telling the scene first; the scene has to drop its pointer by
    // itself.
    delete owned;
    EXPECT_EQ(scene.getCamera(), nullptr);
    // Without a camera the pass does nothing. A pointer left over would be used here after its
    // end.
    scene.render();
    auto* registered = new orvek::scene::PerspectiveCamera(scene);
    scene.addChild(registered);
    scene.setCamera(registered);
    // The same again by way of the deletion list, with the camera going at the end of the update.
    registered->registerForDeletion();
    scene.update(1);
    EXPECT_EQ(scene.getCamera(), nullptr);
}

TEST_F(SceneTest, MissingModulesThrow) {
    // The stage's scene has neither core nor input. Asking for them throws, whereas missing audio
    // is answered with null, so callers must check the audio pointer themselves.
    EXPECT_EQ(testsupport::thrownMessage([&] { scene.getCore(); }), "Scene contains no core system.");
    EXPECT_EQ(testsupport::thrownMessage([&] { scene.getInput(); }), "Scene contains no input system.");
    EXPECT_EQ(scene.getAudio(), nullptr);
    EXPECT_EQ(&scene.getScene(), &scene);
    EXPECT_TRUE(scenetesting::near(scene.getPosition(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(SceneTest, DestructionDeletesQueuesAndChildrenButNeitherCameraNorLights) {
    int deletedQueues = 0;
    class CountedQueue : public orvek::scene::UpdateQueue {
    public:
        CountedQueue(unsigned int id, int& deleted) : orvek::scene::UpdateQueue(id, 3), deleted(deleted) {}
        ~CountedQueue() override { ++deleted; }

    private:
        int& deleted;
    };
    // Belongs to the fixture's scene and is only entered in the light manager of the second one.
    orvek::scene::PointLight outside(scene, Vector());
    {
        // A second scene on the same video, confined to this block so that its destruction can be
        // observed while the fixture's scene lives on.
        auto owned = std::make_unique<orvek::scene::Scene>(stage.getVideo(), nullptr, nullptr, nullptr);
        owned->addUpdateQueue(new CountedQueue(20, deletedQueues));
        owned->addUpdateQueue(new CountedQueue(21, deletedQueues));
        // Made for the second scene and owned by it, so its deletion line must appear once the
        // block ends.
        owned->addChild(new Probe(*owned, "child", log));
        // Setting a camera and adding a light hand over no ownership. Both are objects of the
        // test, and deleting them with the scene would free memory that didn't come from new.
        owned->setCamera(&camera);
        owned->getLightManager()->add(outside);
    }
    EXPECT_EQ(deletedQueues, 2);
    EXPECT_EQ(log, Log{"child deleted"});
    // The camera and the light still work.
    camera.setPosition(Vector(1.0f, 0.0f, 0.0f));
    outside.setPosition(Vector(2.0f, 0.0f, 0.0f));
}

} // namespace
