/*
 * Checks how a FlowLayout measures its rows and where it puts the components of its container. A
 * test makes a container of fixed size, fills it and compares the positions, and in places the
 * measured rows, with numbers worked out by hand. Adding, removing and resizing place the
 * components by themselves, while changing a setting of the layout waits for the next placement.
 * The expected numbers rest on a default gap of 4.
 */
#include "engine/GUI/FlowLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GUI/Component.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Pane.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::Component;
using orvek::gui::FlowLayout;
using orvek::gui::Layout;
using orvek::gui::LayoutContainer;
using guitesting::Testbed;

class FlowLayoutTest : public ::testing::Test {
protected:
    // The size is set before any child goes in, because fill() relies on each addChild() placing
    // the components against the final width.
    LayoutContainer& makeContainer(unsigned int alignment, const Vector& size) {
        auto* container = bed.gui->addChild(
            bed.gui->getFactory().createLayoutContainer(std::make_unique<FlowLayout>(alignment, Layout::GAP_DEFAULT)));
        container->setDimension(size);
        return *container;
    }
    std::vector<Component*> fill(LayoutContainer& container, const std::vector<Vector>& sizes) {
        std::vector<Component*> added;
        for (const Vector& size : sizes) {
            // Starts at (-1, -1), which no test expects, so a component the layout never moved
            // cannot pass for one placed at the origin. The container takes ownership and the
            // returned pointers only observe.
            auto* component = new Component(*bed.gui, Vector(-1.0f, -1.0f), size);
            container.addChild(component);
            added.push_back(component);
        }
        return added;
    }
    static std::vector<Vector> positions(const std::vector<Component*>& components) {
        std::vector<Vector> result;
        for (Component* component : components) {
            result.push_back(component->getPosition());
        }
        return result;
    }
    // The cast is unchecked, so it holds only while the container's layout is a FlowLayout, as
    // makeContainer() installs.
    FlowLayout& layoutOf(LayoutContainer& container) { return static_cast<FlowLayout&>(*container.getLayout()); }

    Testbed bed;
};

TEST_F(FlowLayoutTest, RowsAreMeasuredAndPlaced) {
    struct Case {
        // In these tests 0 means upper left, 2 upper right, 4 centred both ways and 8 lower right.
        // With 8 a single small component lands at (100 - 30, 100 - 10) = (70, 90).
        unsigned int alignment;
        std::vector<Vector> sizes;
        std::vector<unsigned int> rowWidths;
        std::vector<unsigned int> rowHeights;
        unsigned int height;
        std::vector<Vector> expected;
    };
    const Vector small(30.0f, 10.0f);
    // Widths include the gaps: 30 + 4 + 30 + 4 + 30 = 98, and a fourth 30 would need 132, so it
    // wraps at 100. rowHeights holds only rows closed by a wrap, so a single row leaves it empty,
    // while height counts the last row too: 10 + 4 + 10 = 24. Centring works on the block for y,
    // (100 - 24) / 2 = 38, and on each row for x, giving 1 and 35.
    const std::vector<Case> cases = {
        {0, {small, Vector(30.0f, 20.0f), small}, {98}, {}, 20,
         {Vector(0.0f, 0.0f), Vector(34.0f, 0.0f), Vector(68.0f, 0.0f)}},
        {0, {small, small, small, small}, {98, 30}, {10}, 24,
         {Vector(0.0f, 0.0f), Vector(34.0f, 0.0f), Vector(68.0f, 0.0f), Vector(0.0f, 14.0f)}},
        {4, {small, small, small, small}, {98, 30}, {10}, 24,
         {Vector(1.0f, 38.0f), Vector(35.0f, 38.0f), Vector(69.0f, 38.0f), Vector(35.0f, 52.0f)}},
        // One that ends exactly at the width stays in the row.
        {0, {Vector(48.0f, 10.0f), Vector(48.0f, 10.0f)}, {100}, {}, 10, {Vector(0.0f, 0.0f), Vector(52.0f, 0.0f)}},
        {8, {small}, {30}, {}, 10, {Vector(70.0f, 90.0f)}},
    };
    for (const Case& c : cases) {
        LayoutContainer& container = makeContainer(c.alignment, Vector(100.0f, 100.0f));
        const std::vector<Component*> added = fill(container, c.sizes);
        const FlowLayout::Dimensions measured = layoutOf(container).getDimensions();
        EXPECT_EQ(measured.rowWidths, c.rowWidths) << c.alignment << " " << c.sizes.size();
        EXPECT_EQ(measured.rowHeights, c.rowHeights) << c.alignment << " " << c.sizes.size();
        EXPECT_EQ(measured.height, c.height) << c.alignment << " " << c.sizes.size();
        EXPECT_EQ(positions(added), c.expected) << c.alignment << " " << c.sizes.size();
    }
}

// The wrap also happens for the very first component: 150 > 100 closes a row that is still empty,
// with width 0 and height 0. The height is then 0 + 4 + 10 = 14, so the block's top is (100 - 14)
// / 2 = 43 when centred and 86 at the bottom.
TEST_F(FlowLayoutTest, AFirstComponentWiderThanTheContainerOpensTheSecondRowWithoutAWrappedWidth) {
    for (unsigned int alignment : {0u, 4u, 8u}) {
        LayoutContainer& container = makeContainer(alignment, Vector(100.0f, 100.0f));
        const std::vector<Component*> added = fill(container, {Vector(150.0f, 10.0f)});
        const FlowLayout::Dimensions measured = layoutOf(container).getDimensions();
        EXPECT_EQ(measured.rowWidths, (std::vector<unsigned int>{0, 150})) << alignment;
        EXPECT_EQ(measured.rowHeights, (std::vector<unsigned int>{0})) << alignment;
        EXPECT_EQ(measured.height, 14u);
        // One vertical gap below the block's top.
        const float top = alignment == 0 ? 0.0f : (alignment == 4 ? 43.0f : 86.0f);
        EXPECT_EQ(added[0]->getPosition().getY(), top + 4.0f) << alignment;
    }
}

TEST_F(FlowLayoutTest, InvisibleComponentsTakeRoomOnlyWhenNotCollapsed) {
    LayoutContainer& container = makeContainer(0, Vector(100.0f, 100.0f));
    const std::vector<Component*> added = fill(container, {Vector(30.0f, 10.0f), Vector(30.0f, 10.0f)});
    added[0]->setVisible(false, false);
    // A collapsed component is not moved at all, which this marker position shows: it survives
    // reposition() while the neighbour takes the origin.
    added[0]->setPosition(Vector(7.0f, 7.0f));
    container.reposition();
    EXPECT_EQ(positions(added), (std::vector<Vector>{Vector(7.0f, 7.0f), Vector(0.0f, 0.0f)}));
    // The setting alone moves nothing. The hidden component gets its room at the next
    // reposition(), which puts the neighbour at 30 + 4 = 34.
    layoutOf(container).setCollapseInvisible(false);
    EXPECT_EQ(added[1]->getPosition(), Vector(0.0f, 0.0f));
    container.reposition();
    EXPECT_EQ(positions(added), (std::vector<Vector>{Vector(0.0f, 0.0f), Vector(34.0f, 0.0f)}));
}

TEST_F(FlowLayoutTest, RemovingAndResizingRepositionTheRest) {
    LayoutContainer& container = makeContainer(0, Vector(100.0f, 100.0f));
    std::vector<Component*> added = fill(container, {Vector(30.0f, 10.0f), Vector(30.0f, 10.0f)});
    container.removeChild(added[0]);
    EXPECT_EQ(added[1]->getPosition(), Vector(0.0f, 0.0f));
    // removeChild() hands the component back, so the test has to delete it.
    delete added[0];
    Component stranger(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    added[1]->setPosition(Vector(50.0f, 50.0f));
    // Removing a component the layout does not hold still places the others again, which brings
    // this one back from (50, 50).
    layoutOf(container).remove(&stranger);
    EXPECT_EQ(added[1]->getPosition(), Vector(0.0f, 0.0f));
    layoutOf(container).setAlignment(2);
    EXPECT_EQ(added[1]->getPosition(), Vector(0.0f, 0.0f));
    // The same size as before is enough to trigger a placement, and the alignment set above takes
    // effect here: 100 - 30 = 70.
    container.setDimension(Vector(100.0f, 100.0f));
    EXPECT_EQ(added[1]->getPosition(), Vector(70.0f, 0.0f));
}

TEST_F(FlowLayoutTest, ANewLayoutStartsEmptyAndAClonedContainerHasItsOwnLayout) {
    LayoutContainer& container = makeContainer(0, Vector(100.0f, 100.0f));
    const std::vector<Component*> added = fill(container, {Vector(30.0f, 10.0f)});
    container.setLayout(std::make_unique<FlowLayout>(8, Layout::GAP_DEFAULT));
    EXPECT_TRUE(container.getLayout()->getComponents().empty());
    // A new layout does not take over the children added under the old one, so there is nothing to
    // place. Had it known the child, alignment 8 would have moved it to (70, 90).
    container.reposition();
    EXPECT_EQ(added[0]->getPosition(), Vector(0.0f, 0.0f));
    std::unique_ptr<Component> copy(container.clone());
    auto& copied = static_cast<LayoutContainer&>(*copy);
    ASSERT_NE(copied.getLayout(), nullptr);
    EXPECT_NE(copied.getLayout(), container.getLayout());
    EXPECT_EQ(copied.getLayout()->getContainer(), &copied);
    EXPECT_EQ(static_cast<FlowLayout*>(copied.getLayout())->getAlignment(), 8u);
}

TEST_F(FlowLayoutTest, APaneLaysOutItsContentWithItsLayout) {
    auto* pane = bed.gui->addChild(bed.gui->getFactory().createPane(
        Vector(0.0f, 0.0f), Vector(116.0f, 100.0f), std::make_unique<FlowLayout>(0, Layout::GAP_DEFAULT)));
    std::vector<Component*> added;
    for (int i = 0; i < 4; ++i) {
        added.push_back(new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(30.0f, 10.0f)));
        pane->addChild(added.back());
    }
    // The content area is 100 wide inside the skin's margins of 8.
    EXPECT_EQ(positions(added),
              (std::vector<Vector>{Vector(0.0f, 0.0f), Vector(34.0f, 0.0f), Vector(68.0f, 0.0f), Vector(0.0f, 14.0f)}));
    // Positions count from the content area, so the absolute one adds the margin: (0 + 8, 14 + 8).
    EXPECT_EQ(added[3]->getAbsolutePosition(), Vector(8.0f, 22.0f));
}

} // namespace
