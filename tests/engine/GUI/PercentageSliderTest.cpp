/*
 * Works a percentage slider with the mouse and checks its value, its caption and the messages it
 * sends. The fixture places it at a fixed point, so the arrows and the bar have known screen
 * coordinates for clicks and drags. Each change made by the user is expected to send one
 * ACTIVATED, and an action that changes nothing sends none.
 */
#include "engine/GUI/PercentageSlider.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::gui::PercentageSlider;
using widgettesting::Recorder;

// A slider 200 by 20 at (100, 100): the bar's inner part runs from x = 122 for 156.
class PercentageSliderTest : public widgettesting::WidgetTest {
protected:
    // The receiver is attached after the queue is emptied, so the log starts without the messages
    // of the set-up. The raw pointer is taken before ownership moves to the root.
    PercentageSlider* makeSlider() {
        auto ownedSlider = root().getFactory().createPercentageSlider();
        PercentageSlider* slider = ownedSlider.get();
        slider->setPosition(Vector(100.0f, 100.0f));
        slider->setDimension(Vector(200.0f, 20.0f));
        root().addChild(std::move(ownedSlider));
        root().sendQueuedMessages();
        slider->addReceiver(&log);
        return slider;
    }
    // The height 110 is the middle of the slider, which spans 100 to 120, so only x decides which
    // part is hit.
    void clickAt(float x) {
        moveTo(x, 110.0f);
        press();
        release();
    }
    static std::string caption(const PercentageSlider& slider) {
        return slider.getProgressBar()->getLabel()->getCaption().toString();
    }

    Recorder log;
};

// The widths add up to the slider's 200: an arrow of 16, a gap of 4, a bar of 160, a gap of 4 and
// an arrow of 16.
TEST_F(PercentageSliderTest, PartsAndTheStartingValue) {
    PercentageSlider* slider = makeSlider();
    EXPECT_FLOAT_EQ(slider->getPercentage(), 0.5f);
    EXPECT_EQ(caption(*slider), "50%");
    EXPECT_EQ(slider->getBackButton()->getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(slider->getBackButton()->getDimension(), Vector(16.0f, 20.0f));
    EXPECT_EQ(slider->getForwardButton()->getPosition(), Vector(184.0f, 0.0f));
    EXPECT_EQ(slider->getForwardButton()->getDimension(), Vector(16.0f, 20.0f));
    EXPECT_EQ(slider->getProgressBar()->getPosition(), Vector(20.0f, 0.0f));
    EXPECT_EQ(slider->getProgressBar()->getDimension(), Vector(160.0f, 20.0f));
    EXPECT_EQ(slider->getBackButton()->getDirection(), 2u);
    EXPECT_EQ(slider->getForwardButton()->getDirection(), 3u);
    EXPECT_TRUE(log.received.empty());
}

TEST_F(PercentageSliderTest, TheArrowsStepAndStopAtTheEnds) {
    PercentageSlider* slider = makeSlider();
    // Passing false sets the value without a message: the counts below rise only with the clicks.
    // The value lies less than a step from the end, so the click must stop at 0 and not go below
    // it.
    slider->setPercentage(0.004f, false);
    clickAt(108.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 0.0f);
    EXPECT_EQ(caption(*slider), "0%");
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 1u);
    // At the end already, so nothing changes and the count stays.
    clickAt(108.0f);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 1u);

    slider->setPercentage(0.995f, false);
    clickAt(292.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 1.0f);
    EXPECT_EQ(caption(*slider), "100%");
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
    clickAt(292.0f);
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
}

TEST_F(PercentageSliderTest, PressingAndDraggingOnTheBarSetsTheValueUnderTheMouse) {
    PercentageSlider* slider = makeSlider();
    clickAt(122.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 0.0f);
    clickAt(278.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 1.0f);
    log.clear();
    // The inner part starts at 122 and is 156 wide, so x = 200 gives (200 - 122) / 156 = 0.5.
    moveTo(200.0f, 110.0f);
    press();
    EXPECT_TRUE(slider->isSliding());
    EXPECT_FLOAT_EQ(slider->getPercentage(), 0.5f);
    // A drag goes on outside the slider, with x held to the bar's ends: 50 counts as 0 and 600 as
    // 1.
    moveTo(50.0f, 300.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 0.0f);
    moveTo(600.0f, 10.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 1.0f);
    EXPECT_EQ(caption(*slider), "100%");
    release();
    EXPECT_FALSE(slider->isSliding());
    moveTo(150.0f, 110.0f);
    EXPECT_FLOAT_EQ(slider->getPercentage(), 1.0f);
    // Three changes: the press to 0.5, the drag to 0 and the drag to 1. The release and the move
    // after it add none.
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 3u);
}

TEST_F(PercentageSliderTest, TheHintIsCopiedOntoEveryPart) {
    PercentageSlider* slider = makeSlider();
    slider->setHint(orvek::video::Text("volume"), false);
    ASSERT_NE(slider->getHint(), nullptr);
    // The casts give the braced list one element type, since the parts are of different classes.
    for (orvek::gui::Component* part :
         {static_cast<orvek::gui::Component*>(slider->getProgressBar()),
          static_cast<orvek::gui::Component*>(slider->getBackButton()),
          static_cast<orvek::gui::Component*>(slider->getForwardButton())}) {
        ASSERT_NE(part->getHint(), nullptr);
        // Each part has a hint object of its own, not the slider's.
        EXPECT_NE(part->getHint(), slider->getHint());
    }
    // An empty pointer removes the hint, and the parts lose their copies with it.
    slider->setHint(std::unique_ptr<orvek::gui::Component>());
    EXPECT_EQ(slider->getProgressBar()->getHint(), nullptr);
    EXPECT_EQ(slider->getForwardButton()->getHint(), nullptr);
}

} // namespace
