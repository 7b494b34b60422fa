/*
 * Checks who owns a child at each stage of a PendingChildren list: the list after keep, the
 * container once addTo has reached it, and the list again for those left over when a step throws.
 * Destructions are counted through a small component, so that a lost or twice freed child shows up
 * as a wrong number.
 */
#include "engine/GUI/PendingChildren.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/GUI/Container.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using guitesting::Testbed;
using orvek::core::Vector;
using orvek::gui::Component;
using orvek::gui::Container;
using orvek::gui::PendingChildren;

// A component that counts its destructions.
class Counted : public Component {
public:
    // Holds the counter by reference, so the counter must outlive the component. The tests declare
    // it before the container and the list, which are therefore destroyed first.
    Counted(orvek::gui::GUI& gui, int& destroyed)
        : Component(gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f)), destroyed(destroyed) {}
    ~Counted() override { ++destroyed; }

private:
    int& destroyed;
};

TEST(PendingChildren, KeptChildrenAreAddedInTheOrderKeptAndEachReachesTheStep) {
    Testbed bed;
    int destroyed = 0;
    Container container(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 100.0f));
    PendingChildren<Component> pending;
    std::vector<Component*> kept;
    for (int i = 0; i < 3; ++i) {
        // keep takes ownership and returns the raw pointer, which serves here to compare identity
        // and order later.
        kept.push_back(pending.keep(std::make_unique<Counted>(*bed.gui, destroyed)));
    }
    EXPECT_EQ(pending.size(), 3u);
    EXPECT_TRUE(container.getChildren().empty()) << "nothing is added before addTo";
    std::vector<Component*> stepped;
    pending.addTo(container, [&](Component* child) {
        EXPECT_EQ(child->getParent(), &container) << "the step sees the child added";
        stepped.push_back(child);
    });
    EXPECT_EQ(stepped, kept);
    // Copied into a vector so that the children compare with the kept ones element by element,
    // order included.
    EXPECT_EQ(std::vector<Component*>(container.getChildren().begin(), container.getChildren().end()), kept);
    EXPECT_EQ(pending.size(), 0u);
    EXPECT_EQ(destroyed, 0);
}

TEST(PendingChildren, ChildrenNeverAddedAreFreedWithTheList) {
    Testbed bed;
    int destroyed = 0;
    {
        PendingChildren<Component> pending;
        pending.keep(std::make_unique<Counted>(*bed.gui, destroyed));
        pending.keep(std::make_unique<Counted>(*bed.gui, destroyed));
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(PendingChildren, AStepThatThrowsLeavesTheAddedInTheContainerAndTheRestKept) {
    Testbed bed;
    int destroyed = 0;
    Container container(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 100.0f));
    {
        PendingChildren<Component> pending;
        Component* first = pending.keep(std::make_unique<Counted>(*bed.gui, destroyed));
        Component* second = pending.keep(std::make_unique<Counted>(*bed.gui, destroyed));
        pending.keep(std::make_unique<Counted>(*bed.gui, destroyed));
        // The step runs after its child was added. When it throws for the second child, the first
        // two are already in the container and only the third is still kept.
        EXPECT_THROW(pending.addTo(container,
                                   [&](Component* child) {
                                       if (child == second) {
                                           throw std::runtime_error("refused");
                                       }
                                   }),
                     std::runtime_error);
        // The expected vector stands in parentheses because the comma in its braces would
        // otherwise split the macro's arguments.
        EXPECT_EQ(std::vector<Component*>(container.getChildren().begin(), container.getChildren().end()),
                  (std::vector<Component*>{first, second}));
        EXPECT_EQ(pending.size(), 1u);
        // The exception itself frees no child; the one destruction comes when the list goes out of
        // scope.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1) << "the child not added goes with the list";
}

} // namespace
