/*
 * Checks the scroll bar's geometry, its limits and its messages, with the mouse, the wheel and the
 * setters as the ways to move it. Three lengths govern it: total, visible and scrolled, where the
 * scrolled length may go up to total minus visible. Thumb size and place follow from these and
 * from the track, and a drag converts pixels back by the same ratio. The last test puts the bar to
 * use in a field whose content it shifts.
 */
#include "engine/GUI/ScrollBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollableField.h"
#include "engine/GUI/Surface.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::gui::ScrollBar;
using widgettesting::Recorder;

// Vertical bars 20 thick whose track is 160 long (20 + 3 + 160 + 3 + 20), at
// (100, 100) in the root, with a record of what they send.
class ScrollBarTest : public widgettesting::WidgetTest {
protected:
    // The receiver is attached last, after the bar has been placed and added. A horizontal bar
    // needs both the swapped dimension passed here and a later setDirection(0).
    ScrollBar* makeBar(Vector dimension = Vector(20.0f, 206.0f)) {
        auto ownedBar = root().getFactory().createScrollBar();
        ScrollBar* bar = ownedBar.get();
        bar->setPosition(Vector(100.0f, 100.0f));
        bar->setDimension(dimension);
        root().addChild(std::move(ownedBar));
        bar->addReceiver(&log);
        return bar;
    }
    // The scrolled length comes last because it is clamped to total minus visible, which must be
    // known by then. The log is cleared so that a test counts only what it does afterwards.
    void lengths(ScrollBar* bar, unsigned int total, unsigned int visible, unsigned int scrolled) {
        bar->setVisibleLength(visible);
        bar->setTotalLength(total);
        bar->setScrolledLength(scrolled);
        log.clear();
    }
    // A click at a point relative to the bar at (100, 100).
    void clickAt(float x, float y) {
        moveTo(100.0f + x, 100.0f + y);
        press();
        release();
    }
    void wheel(float y) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
        event.setMouseWheelScrollDistance(Vector(0.0f, y, 0.0f, 1.0f));
        feed(event);
    }

    Recorder log;
};

TEST_F(ScrollBarTest, ThumbLengthAndPlaceFollowTheLengths) {
    struct Case {
        unsigned int total, visible, scrolled;
        float length, y;
    };
    // The thumb takes the visible share of the track: 160 * 200 / 1000 = 32. The rest, 128, is its
    // way to travel, so 400 of at most 800 puts it 64 along. With 10 of 100000 visible the share
    // would be below one pixel, and the thickness of 20 applies instead.
    const std::vector<Case> cases = {
        {1000, 200, 400, 32.0f, 23.0f + 64.0f},   // offset floor((160 - 32) * 0.5)
        {1000, 200, 800, 32.0f, 23.0f + 128.0f},  // at the end of the track
        {1000, 200, 0, 32.0f, 23.0f},
        {100, 100, 0, 160.0f, 23.0f},             // everything visible: the thumb fills the track
        {100000, 10, 0, 20.0f, 23.0f},            // never shorter than the bar is thick
    };
    for (const Case& c : cases) {
        ScrollBar* fixture = makeBar();
        lengths(fixture, c.total, c.visible, c.scrolled);
        orvek::gui::Button* thumb = fixture->getScrollButton();
        EXPECT_EQ(thumb->getDimension(), Vector(20.0f, c.length)) << c.total << " " << c.visible;
        EXPECT_EQ(thumb->getPosition(), Vector(0.0f, c.y)) << c.total << " " << c.scrolled;
    }
}

// Along the bar come 20 for the arrow, 3 of gap, 160 of track and 3 of gap, so the forward arrow
// starts at 186. A vertical bar's arrows point in directions 0 and 1, a horizontal one's in 2 and
// 3.
TEST_F(ScrollBarTest, PartsAreLaidOutAlongEitherDirection) {
    ScrollBar* vertical = makeBar();
    EXPECT_EQ(vertical->getScrollFieldSurface()->getPosition(), Vector(0.0f, 23.0f));
    EXPECT_EQ(vertical->getScrollFieldSurface()->getDimension(), Vector(20.0f, 160.0f));
    EXPECT_EQ(vertical->getScrollForwardButton()->getPosition(), Vector(0.0f, 186.0f));
    EXPECT_EQ(vertical->getScrollBackButton()->getDirection(), 0u);
    EXPECT_EQ(vertical->getScrollForwardButton()->getDirection(), 1u);

    ScrollBar* horizontal = makeBar(Vector(206.0f, 20.0f));
    horizontal->setDirection(0);
    EXPECT_EQ(horizontal->getScrollFieldSurface()->getPosition(), Vector(23.0f, 0.0f));
    EXPECT_EQ(horizontal->getScrollFieldSurface()->getDimension(), Vector(160.0f, 20.0f));
    EXPECT_EQ(horizontal->getScrollForwardButton()->getPosition(), Vector(186.0f, 0.0f));
    EXPECT_EQ(horizontal->getScrollBackButton()->getDirection(), 2u);
    EXPECT_EQ(horizontal->getScrollForwardButton()->getDirection(), 3u);
    lengths(horizontal, 1000, 200, 400);
    EXPECT_EQ(horizontal->getScrollButton()->getPosition(), Vector(23.0f + 64.0f, 0.0f));
}

TEST_F(ScrollBarTest, ArrowsAndWheelStepAndStopAtTheEnds) {
    ScrollBar* fixture = makeBar();
    // The forward arrow near the end reaches the end once, then sends nothing.
    lengths(fixture, 1000, 200, 790);
    clickAt(10.0f, 196.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 800u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 1u);
    clickAt(10.0f, 196.0f);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 1u);
    // The back arrow steps by the delta and stops at 0.
    lengths(fixture, 1000, 200, 50);
    clickAt(10.0f, 10.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 10u);
    clickAt(10.0f, 10.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 0u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
    // One wheel step up at 30 goes to the beginning; one down goes 40 on.
    lengths(fixture, 1000, 200, 30);
    // The pointer is put over the bar before the wheel turns.
    moveTo(110.0f, 150.0f);
    wheel(1.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 0u);
    wheel(-1.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 40u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
}

TEST_F(ScrollBarTest, NothingMovesWhenEverythingIsVisible) {
    ScrollBar* fixture = makeBar();
    lengths(fixture, 100, 100, 0);
    // The total equals the visible length, so there is no room to scroll and no way of moving the
    // bar may send a message.
    EXPECT_EQ(fixture->getMaxScrolledLength(), 0u);
    clickAt(10.0f, 196.0f);
    clickAt(10.0f, 10.0f);
    moveTo(110.0f, 150.0f);
    wheel(-3.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 0u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 0u);
}

TEST_F(ScrollBarTest, SettersClampAndNotifyOnlyChanges) {
    ScrollBar* fixture = makeBar();
    lengths(fixture, 1000, 200, 0);
    fixture->setScrolledLength(300);
    // The same value again is no change, so it sends nothing.
    fixture->setScrolledLength(300);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 1u);
    fixture->setScrolledLength(5000);
    EXPECT_EQ(fixture->getScrolledLength(), 800u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
    // Raising the visible length alone does not clamp the offset.
    fixture->setVisibleLength(900);
    EXPECT_EQ(fixture->getScrolledLength(), 800u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
    // Lowering the total below offset plus visible clamps at once and notifies.
    fixture->setTotalLength(1000);
    EXPECT_EQ(fixture->getScrolledLength(), 100u);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 3u);
    fixture->scrollToBeginning();
    EXPECT_EQ(fixture->getScrolledLength(), 0u);
    fixture->scrollToEnd();
    EXPECT_EQ(fixture->getScrolledLength(), 100u);
}

TEST_F(ScrollBarTest, ATrackPressJumpsAndGoesOnAsADragUntilTheRelease) {
    ScrollBar* fixture = makeBar();
    lengths(fixture, 1000, 200, 0);
    // The middle of the track: (103 - 23) / 160 of the maximum 800.
    moveTo(110.0f, 203.0f);
    press();
    EXPECT_EQ(fixture->getScrolledLength(), 400u);
    EXPECT_TRUE(fixture->getScrollButton()->isPressed());
    EXPECT_TRUE(fixture->isScrolled());
    // 16 pixels down move 16 * 800 / (160 - 32) = 100; the drag takes every
    // event, also far off the bar.
    moveTo(400.0f, 219.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 500u);
    // Beyond either end the offset stops at 0 or at the maximum instead of running past it.
    moveTo(400.0f, 10.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 0u);
    moveTo(400.0f, 700.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 800u);
    release();
    EXPECT_FALSE(fixture->isScrolled());
    EXPECT_FALSE(fixture->getScrollButton()->isPressed());
    // After the release a move no longer scrolls.
    moveTo(400.0f, 300.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 800u);
}

TEST_F(ScrollBarTest, ATrackNoLongerThanTheThumbNeitherDragsNorLeavesTheTrack) {
    // Track 4 long, thumb held at the thickness of 20.
    ScrollBar* fixture = makeBar(Vector(20.0f, 50.0f));
    lengths(fixture, 1000, 200, 400);
    EXPECT_EQ(fixture->getScrollButton()->getPosition(), Vector(0.0f, 23.0f));
    // The drag is started through the setters, with its origin at y = 110, so the moves of 20 and
    // 50 pixels would show any scrolling.
    fixture->setScrolled(true);
    fixture->setScrollOrigin(110.0f);
    moveTo(110.0f, 130.0f);
    moveTo(110.0f, 160.0f);
    EXPECT_EQ(fixture->getScrolledLength(), 400u);
}

TEST_F(ScrollBarTest, TheBarShowsOnlyForContentWiderThanTheField) {
    orvek::gui::ScrollableField* field = root().addChild(root().getFactory().createScrollableField());
    field->setDimension(Vector(300.0f, 200.0f));
    // Measured and not written as a number, so that the test does not depend on how much the
    // field's borders take.
    const float contentWidth = field->getField()->getContent().getDimension().getX();
    field->setScrollableContentDimension(Vector(contentWidth - 10.0f, 150.0f));
    EXPECT_FALSE(field->getScrollBar()->isVisible());
    EXPECT_EQ(field->getField()->getDimension(), Vector(300.0f, 200.0f));

    // The content is 100 wider than the visible part, which becomes the bar's maximum. The bar
    // takes the lowest 16 of the 200, and the field shrinks to 180, leaving a gap of 4 between
    // them.
    field->setScrollableContentDimension(Vector(contentWidth + 100.0f, 150.0f));
    EXPECT_TRUE(field->getScrollBar()->isVisible());
    EXPECT_EQ(field->getScrollBar()->getPosition(), Vector(0.0f, 184.0f));
    EXPECT_EQ(field->getScrollBar()->getDimension(), Vector(300.0f, 16.0f));
    EXPECT_EQ(field->getField()->getDimension(), Vector(300.0f, 180.0f));
    EXPECT_EQ(field->getScrollBar()->getMaxScrolledLength(), 100u);

    // Children go into the scrollable content, which moves with the bar.
    orvek::gui::Component* child =
        field->addChild(root().getFactory().createComponent(Vector(5.0f, 5.0f), Vector(10.0f, 10.0f)));
    EXPECT_EQ(child->getParent(), field->getScrollableContent());
    field->getScrollBar()->setScrolledLength(60);
    // The content moves left by the scrolled length.
    EXPECT_EQ(field->getScrollableContent()->getPosition(), Vector(-60.0f, 0.0f));
    // Removing the child through the field takes it out of the inner content and leaves it to the
    // caller, who deletes it.
    field->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    delete child;
}

} // namespace
