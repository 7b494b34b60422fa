/*
 * Checks the behaviour shared by scene components: building transformations, ownership in
 * containers, passing on input, queue items, materials and bounding spheres. Containers hand their
 * transformation down to their children and delete the children they still hold, so most tests
 * build a small tree, change one node and look at another. Helper classes write to a log or a
 * counter owned by the test, which makes the order of deletions, input calls and refreshes visible
 * even after the component is gone.
 */
#include "engine/Scene/Component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Scene.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using scenetesting::Log;
using scenetesting::near;
using scenetesting::Probe;

// A rotation by the angle (degrees) about z.
Matrix rotationZ(float degrees) {
    // The arguments run row by row, so the first column, (cos a, sin a, 0), is the turned front
    // axis; at 90 degrees it is (0, 1, 0).
    const float a = orvek::core::Math::toRadians(degrees);
    return Matrix(std::cos(a), -std::sin(a), 0.0f, 0.0f, std::sin(a), std::cos(a), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);
}

// Counts the refreshes of its transformation.
class CountingComponent : public orvek::scene::Component {
public:
    // Takes the counter by reference, so the test can still read it after a container has deleted
    // the component.
    CountingComponent(orvek::scene::Scene& scene, int& refreshes)
        : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), refreshes(refreshes) {}
    // Counts and then does the real refresh, so the component keeps a valid place in the tree.
    void refreshTransformation() override {
        ++refreshes;
        orvek::scene::Component::refreshTransformation();
    }

private:
    int& refreshes;
};

// Takes the input when asked, and logs that it was asked.
class Handler : public orvek::scene::Component {
public:
    Handler(orvek::scene::Scene& scene, const std::string& name, bool takes, Log& log)
        : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), name(name), takes(takes), log(log) {}
    // The result decides how far the input travels: true ends the container's search, false lets
    // it ask the next child.
    bool handle() override {
        log.push_back(name);
        return takes;
    }

private:
    std::string name;
    bool takes;
    Log& log;
};

class ComponentTest : public ::testing::Test {
protected:
    // The log outlives the scene, whose children write into it when deleted.
    Log log;
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
};

TEST_F(ComponentTest, PlacesLocalPointsThroughTranslationScaleAndRotation) {
    struct Case {
        const char* what;
        float degrees;
        Vector scale;
        Vector position;
        Vector local;
        Vector expected;
    };
    // The scale is applied after the rotation, along the parent's axes. In the "translation comes
    // last" case (0, 1, 0) turns to (-1, 0, 0), stretches to (-2, 0, 0) and moves by (5, 6, 7) to
    // (3, 6, 7).
    const Case cases[] = {
        {"front of a turned, stretched component", 90.0f, Vector(2.0f, 1.0f, 1.0f), Vector(), Vector(1.0f, 0.0f, 0.0f),
         Vector(0.0f, 1.0f, 0.0f)},
        {"left of a turned, stretched component", 90.0f, Vector(2.0f, 1.0f, 1.0f), Vector(), Vector(0.0f, 1.0f, 0.0f),
         Vector(-2.0f, 0.0f, 0.0f)},
        {"the scale acts along the parent's z", 90.0f, Vector(1.0f, 1.0f, 3.0f), Vector(), Vector(0.0f, 0.0f, 1.0f),
         Vector(0.0f, 0.0f, 3.0f)},
        {"translation comes last", 90.0f, Vector(2.0f, 1.0f, 1.0f), Vector(5.0f, 6.0f, 7.0f),
         Vector(0.0f, 1.0f, 0.0f), Vector(3.0f, 6.0f, 7.0f)},
        {"no rotation", 0.0f, Vector(2.0f, 3.0f, 4.0f), Vector(1.0f, 1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f),
         Vector(3.0f, 4.0f, 5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvek::scene::Component component(scene, c.position);
        component.setRotation(rotationZ(c.degrees));
        component.setScale(c.scale);
        EXPECT_TRUE(near(component.getRelativeTransformation() * c.local, c.expected));
        // Without a parent the absolute transformation equals the relative one, so both must give
        // the same point.
        EXPECT_TRUE(near(component.getTransformation() * c.local, c.expected));
    }
}

TEST_F(ComponentTest, AxesAreTheRotationColumns) {
    orvek::scene::Component component(scene, Vector());
    component.setRotation(rotationZ(90.0f));
    EXPECT_TRUE(near(component.getFront(), Vector(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(component.getLeft(), Vector(-1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(component.getUp(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));

    auto* parent = new orvek::scene::Container(scene, Vector(1.0f, 2.0f, 3.0f));
    scene.addChild(parent);
    parent->setRotation(rotationZ(90.0f));
    auto* child = new orvek::scene::Component(scene, Vector(1.0f, 0.0f, 0.0f));
    parent->addChild(child);
    child->setRotation(rotationZ(90.0f));
    // Two quarter turns: the absolute front points along -x.
    EXPECT_TRUE(near(child->getAbsoluteFront(), Vector(-1.0f, 0.0f, 0.0f, 1.0f)));
    // The child's offset (1, 0, 0) is turned by the parent to (0, 1, 0) and then added to the
    // parent's position (1, 2, 3).
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(1.0f, 3.0f, 3.0f, 1.0f)));
    EXPECT_TRUE(near(child->getAbsoluteRotation() * Vector(1.0f, 0.0f, 0.0f, 1.0f), Vector(-1.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(ComponentTest, AbsoluteCoordinatesIgnoreTheParent) {
    auto* parent = new orvek::scene::Container(scene, Vector(10.0f, 0.0f, 0.0f));
    scene.addChild(parent);
    parent->setScale(Vector(3.0f, 3.0f, 3.0f));
    auto* child = new orvek::scene::Component(scene, Vector(1.0f, 2.0f, 3.0f));
    // Set before the child is added, so the parent's offset and scale are already ignored when it
    // joins.
    child->setAbsoluteCoordinates(true);
    parent->addChild(child);
    EXPECT_EQ(child->getTransformation(), child->getRelativeTransformation());
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(1.0f, 2.0f, 3.0f, 1.0f)));

    child->setAbsoluteCoordinates(false);
    // Refreshed by hand after the flag changes. The parent now counts: 3 * (1, 2, 3) + (10, 0, 0)
    // = (13, 6, 9).
    child->refreshTransformation();
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(13.0f, 6.0f, 9.0f, 1.0f)));
}

TEST_F(ComponentTest, WithoutAutoRefreshNothingMovesUntilRefreshed) {
    orvek::scene::Component component(scene, Vector());
    component.setAutoRefreshTransformation(false);
    component.setPosition(Vector(4.0f, 5.0f, 6.0f));
    component.setScale(Vector(2.0f, 2.0f, 2.0f));
    // The setters have stored the new values, but both matrices are still the identity from
    // construction.
    EXPECT_EQ(component.getRelativeTransformation(), Matrix());
    EXPECT_EQ(component.getTransformation(), Matrix());
    component.refreshTransformation();
    // One refresh takes in both changes: the scale gives x = 2, and the position adds 4 to make 6.
    EXPECT_TRUE(near(component.getTransformation() * Vector(1.0f, 0.0f, 0.0f), Vector(6.0f, 5.0f, 6.0f)));
}

TEST_F(ComponentTest, MovingAContainerMovesEveryDescendant) {
    auto* outer = new orvek::scene::Container(scene, Vector());
    auto* inner = new orvek::scene::Container(scene, Vector(0.0f, 1.0f, 0.0f));
    auto* leaf = new orvek::scene::Component(scene, Vector(0.0f, 0.0f, 1.0f));
    scene.addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    outer->setPosition(Vector(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near(leaf->getAbsolutePosition(), Vector(10.0f, 1.0f, 1.0f, 1.0f)));
    outer->setRotation(rotationZ(90.0f));
    // Only the outer container is changed. The inner offset (0, 1, 0) turns to (-1, 0, 0), which
    // gives x = 10 - 1 = 9; the leaf adds its 1 along z, which the turn leaves alone.
    EXPECT_TRUE(near(inner->getAbsolutePosition(), Vector(9.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(leaf->getAbsolutePosition(), Vector(9.0f, 0.0f, 1.0f, 1.0f)));
}

TEST_F(ComponentTest, AddChildMovesAComponentBetweenContainers) {
    auto* first = new orvek::scene::Container(scene, Vector(1.0f, 0.0f, 0.0f));
    auto* second = new orvek::scene::Container(scene, Vector(0.0f, 5.0f, 0.0f));
    scene.addChild(first);
    scene.addChild(second);
    auto* child = new orvek::scene::Component(scene, Vector(0.0f, 0.0f, 1.0f));
    auto* sibling = new orvek::scene::Component(scene, Vector());
    first->addChild(child);
    first->addChild(sibling);
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(1.0f, 0.0f, 1.0f, 1.0f)));

    // Adding to the second container also takes the child out of the first, so no component is
    // ever held, and later deleted, by two containers. The sibling stays where it was.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), second);
    EXPECT_EQ(first->getChildren(), std::vector<orvek::scene::Component*>{sibling});
    EXPECT_EQ(second->getChildren(), std::vector<orvek::scene::Component*>{child});
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(0.0f, 5.0f, 1.0f, 1.0f)));

    // Adding it again, or removing it from a container that does not hold it, changes nothing.
    second->addChild(child);
    first->removeChild(child);
    EXPECT_EQ(second->getChildren().size(), 1u);
    EXPECT_EQ(child->getParent(), second);

    // Removal hands the child back to the caller: it has no parent, its place is its own position
    // again, and the test has to delete it.
    second->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(second->getChildren().empty());
    EXPECT_TRUE(near(child->getAbsolutePosition(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    delete child;
}

TEST_F(ComponentTest, ClearChildrenReleasesWithoutDeleting) {
    Probe* a = new Probe(scene, "a", log);
    Probe* b = new Probe(scene, "b", log);
    scene.addChild(a);
    scene.addChild(b);
    // Unlike deleting a container, this only lets the children go. The log stays empty until the
    // test deletes them itself.
    scene.clearChildren();
    EXPECT_TRUE(scene.getChildren().empty());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(log.empty());
    delete a;
    delete b;
    EXPECT_EQ(log, (Log{"a deleted", "b deleted"}));
}

TEST_F(ComponentTest, DeletingAComponentTakesItOutOfItsParent) {
    auto* parent = new orvek::scene::Container(scene, Vector());
    scene.addChild(parent);
    auto* first = new orvek::scene::Component(scene, Vector());
    auto* second = new orvek::scene::Component(scene, Vector());
    parent->addChild(first);
    parent->addChild(second);
    // The destructor takes the component out of its parent's list; a pointer left there would be
    // deleted a second time with the parent.
    delete first;
    EXPECT_EQ(parent->getChildren(), std::vector<orvek::scene::Component*>{second});
}

TEST_F(ComponentTest, DeletingAContainerDeletesChildrenLastFirstWithoutRefreshing) {
    auto* parent = new Probe(scene, "parent", log);
    int refreshes = 0;
    parent->addChild(new Probe(scene, "first", log));
    parent->addChild(new CountingComponent(scene, refreshes));
    auto* inner = new Probe(scene, "inner", log);
    inner->addChild(new Probe(scene, "grandchild", log));
    parent->addChild(inner);
    // Adding the child may already have refreshed it, so the count starts again just before the
    // deletion.
    refreshes = 0;
    delete parent;
    // The parent logs first because a derived destructor runs before its base class's destructor,
    // which is where the children are deleted. They go from last to first, and the inner container
    // finishes its own child before "first" has its turn. The counting component has no log entry.
    EXPECT_EQ(log, (Log{"parent deleted", "inner deleted", "grandchild deleted", "first deleted"}));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ComponentTest, FacePointKeepsTheUpAxis) {
    orvek::scene::Component component(scene, Vector());
    component.facePoint(Vector(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(near(component.getFront(), Vector(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(component.getLeft(), Vector(-1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(component.getUp(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(near(component.getTransformation() * Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)));

    // From another position and with an up vector of its own, tilted off the view line.
    orvek::scene::Component other(scene, Vector(1.0f, 1.0f, 0.0f));
    // The up vector is only a hint: its part along the view line (0, 0, -1) is dropped, so (1, 0,
    // 1) becomes (1, 0, 0). Left is then up cross front, (0, 1, 0).
    other.facePoint(Vector(1.0f, 1.0f, -5.0f), Vector(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near(other.getFront(), Vector(0.0f, 0.0f, -1.0f, 1.0f)));
    EXPECT_TRUE(near(other.getUp(), Vector(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(other.getLeft(), Vector(0.0f, 1.0f, 0.0f, 1.0f)));
}

TEST_F(ComponentTest, ContainerOffersInputToInteractiveChildrenLastFirst) {
    struct Case {
        const char* what;
        bool interactive[3];
        bool takes[3];
        Log asked;
        bool handled;
    };
    // The arrays follow the order of adding a, b, c, while the expected log lists the order of
    // asking, which starts at c.
    const Case cases[] = {
        {"the last takes it", {true, true, true}, {true, true, true}, {"c"}, true},
        {"passed down to the first", {true, true, true}, {true, false, false}, {"c", "b", "a"}, true},
        {"non-interactive children are skipped", {true, false, true}, {false, true, false}, {"c", "a"}, false},
        {"nobody is interactive", {false, false, false}, {true, true, true}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the container, because the handlers keep a reference to it and live
        // until the container deletes them at the end of the round.
        Log asked;
        orvek::scene::Container container(scene, Vector());
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            auto* handler = new Handler(scene, names[i], c.takes[i], asked);
            handler->setInteractive(c.interactive[i]);
            container.addChild(handler);
        }
        // The container reports true only if some interactive child took the input, so its caller
        // can go on looking otherwise.
        EXPECT_EQ(container.handle(), c.handled);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ComponentTest, RenderItemsFollowTheDefaultMaterialUnlessTheyNameOne) {
    scenetesting::addMaterial(stage.getVideo(), "Red", log);
    scenetesting::addMaterial(stage.getVideo(), "Blue", log);
    orvek::scene::Component component(scene, Vector());
    component.addToRenderQueue(3, "", 0);
    component.addToRenderQueue(4, "Blue", 0);
    EXPECT_EQ(component.getMaterial(3), nullptr);
    // Set after the items were added: item 3 looks up the default when asked and follows it, while
    // item 4 keeps the material it named.
    component.setMaterial("Red");
    EXPECT_EQ(scenetesting::nameOf(component.getMaterial(3)), "Red");
    EXPECT_EQ(scenetesting::nameOf(component.getMaterial(4)), "Blue");
    // No item was added under 5, so the answer is null, not the default material.
    EXPECT_EQ(component.getMaterial(5), nullptr);
    component.setMaterial("");
    // With the default gone, item 4 still has its own material.
    EXPECT_EQ(component.getMaterial(), nullptr);
    EXPECT_EQ(scenetesting::nameOf(component.getMaterial(4)), "Blue");
}

TEST_F(ComponentTest, UnknownMaterialNamesThrowAndChangeNothing) {
    scenetesting::addMaterial(stage.getVideo(), "Red", log);
    orvek::scene::Component component(scene, Vector());
    component.setMaterial("Red");
    // The name has to be resolved before anything is stored, so a failed call leaves the old
    // material in place.
    EXPECT_EQ(testsupport::thrownMessage([&] { component.setMaterial("Missing"); }), "\"Missing\" does not exist.");
    EXPECT_EQ(scenetesting::nameOf(component.getMaterial()), "Red");
    EXPECT_EQ(testsupport::thrownMessage([&] { component.addToRenderQueue(1, "Missing", 0); }),
              "\"Missing\" does not exist.");
    // The failed call must not leave a half-made item behind either.
    EXPECT_TRUE(component.getRenderQueueItems().empty());
}

TEST_F(ComponentTest, ClearFromRenderQueuesKeepsTheUpdateItems) {
    orvek::scene::Component component(scene, Vector());
    // Two items under the same number are both kept, and so are the two identical update items
    // below; nothing is merged.
    component.addToRenderQueue(1, "", 0);
    component.addToRenderQueue(1, "", 5);
    component.addToUpdateQueue(10, 0);
    component.addToUpdateQueue(10, 0);
    EXPECT_EQ(component.getRenderQueueItems().size(), 2u);
    EXPECT_EQ(component.getUpdateQueueItems().size(), 2u);
    component.clearFromRenderQueues();
    EXPECT_TRUE(component.getRenderQueueItems().empty());
    EXPECT_EQ(component.getUpdateQueueItems().size(), 2u);
}

TEST_F(ComponentTest, BoundingSphereIsRecomputedOnlyWhenOutdated) {
    class Sized : public orvek::scene::Component {
    public:
        Sized(orvek::scene::Scene& scene, int& computed)
            : orvek::scene::Component(scene, Vector()), computed(computed) {}
        void refreshBoundingSphere() override {
            ++computed;
            // The radius grows with each computation, 5 for the first and 6 for the second, so the
            // value read shows which one it came from.
            setBoundingSphere(orvek::core::Sphere(Vector(1.0f, 2.0f, 3.0f), 4.0f + float(computed)));
        }

    private:
        int& computed;
    };
    int computed = 0;
    Sized sized(scene, computed);
    EXPECT_FLOAT_EQ(sized.getBoundingSphere().getRadius(), 5.0f);
    EXPECT_FLOAT_EQ(sized.getBoundingSphere().getRadius(), 5.0f);
    EXPECT_EQ(computed, 1);
    // Only marks the sphere; the new one is computed by the next getter call, not here.
    sized.setBoundingSphereOutdated();
    EXPECT_FLOAT_EQ(sized.getBoundingSphere().getRadius(), 6.0f);
    EXPECT_EQ(computed, 2);
}

TEST_F(ComponentTest, ModuleGettersReachTheScene) {
    orvek::scene::Component component(scene, Vector());
    EXPECT_EQ(&component.getVideo(), &stage.getVideo());
    // Audio is optional and comes back as a null pointer, whereas input and core are returned by
    // reference and so throw when the scene lacks them.
    EXPECT_EQ(component.getAudio(), nullptr);
    EXPECT_EQ(&component.getFactory(), scene.getFactory());
    EXPECT_EQ(testsupport::thrownMessage([&] { component.getInput(); }), "Scene contains no input system.");
    EXPECT_EQ(testsupport::thrownMessage([&] { component.getCore(); }), "Scene contains no core system.");
    // A second scene on the same video, this time with input, shows that the getter depends on the
    // component's own scene.
    orvek::scene::Scene withInput(stage.getVideo(), nullptr, nullptr, &stage.getInput());
    orvek::scene::Component inside(withInput, Vector());
    EXPECT_EQ(&inside.getInput(), &stage.getInput());
}

} // namespace
