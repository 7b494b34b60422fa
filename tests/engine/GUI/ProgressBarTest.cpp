/*
 * Checks how a progress bar turns its percentage into the size, place and colour of the inner bar,
 * and how it glides to a target over time. Glides are driven by frames of a given number of
 * milliseconds, so the value after each one can be computed exactly. The bar is in the root's
 * updaters only while a glide runs.
 */
#include "engine/GUI/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Surface.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using orvek::gui::ProgressBar;

class ProgressBarTest : public widgettesting::WidgetTest {
protected:
    ProgressBar* makeBar() {
        ProgressBar* bar = root().addChild(root().getFactory().createProgressBar());
        root().sendQueuedMessages();
        return bar;
    }
    bool isUpdated(ProgressBar* bar) { return root().getUpdaters().count(bar) != 0; }
};

// Compares with a tolerance, since colours converted to hue, saturation and value and back are
// subject to rounding.
bool near(const Color& a, const Color& b) {
    return std::abs(a.getRed() - b.getRed()) < 1e-4f && std::abs(a.getGreen() - b.getGreen()) < 1e-4f &&
           std::abs(a.getBlue() - b.getBlue()) < 1e-4f && std::abs(a.getAlpha() - b.getAlpha()) < 1e-4f;
}

TEST_F(ProgressBarTest, TheBarGrowsFromTheChosenSideWithAnInsetOfTwo) {
    struct Case {
        unsigned int direction;
        Vector dimension, position;
    };
    // 100 by 20 at one half.
    const std::vector<Case> cases = {
        {0, Vector(96.0f, 8.0f), Vector(2.0f, 10.0f)},  // from the bottom
        {1, Vector(48.0f, 16.0f), Vector(2.0f, 2.0f)},  // from the left
        {2, Vector(48.0f, 16.0f), Vector(50.0f, 2.0f)}, // from the right
        {3, Vector(96.0f, 8.0f), Vector(2.0f, 2.0f)},   // from the top
    };
    ProgressBar* bar = makeBar();
    EXPECT_EQ(bar->getDimension(), Vector(100.0f, 20.0f));
    bar->setPercentage(0.5);
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        EXPECT_EQ(bar->getBar()->getDimension(), c.dimension) << c.direction;
        EXPECT_EQ(bar->getBar()->getPosition(), c.position) << c.direction;
    }
    // Another direction leaves the bar as it was.
    bar->setDirection(7);
    bar->setPercentage(1.0);
    EXPECT_EQ(bar->getBar()->getDimension(), Vector(96.0f, 8.0f));
    // Percentages are clamped.
    bar->setDirection(1);
    bar->setPercentage(1.5);
    EXPECT_EQ(bar->getPercentage(), 1.0);
    EXPECT_EQ(bar->getBar()->getDimension(), Vector(96.0f, 16.0f));
    bar->setPercentage(-0.25);
    EXPECT_EQ(bar->getPercentage(), 0.0);
    EXPECT_EQ(bar->getBar()->getDimension(), Vector(0.0f, 16.0f));
}

TEST_F(ProgressBarTest, TheColourMovesThroughHueSaturationAndValue) {
    ProgressBar* bar = makeBar();
    // With no colours set, the bar stays white at every value tried.
    for (double p : {0.0, 0.3, 1.0}) {
        bar->setPercentage(p);
        EXPECT_TRUE(near(bar->getBar()->getColor(), Color::WHITE)) << p;
    }
    bar->setStartColor(Color(1.0f, 0.0f, 0.0f));
    bar->setEndColor(Color(0.0f, 1.0f, 0.0f));
    struct Case {
        double percentage;
        Color color;
    };
    // Halfway from red to green goes through full yellow; mixing the channels directly would give
    // a darker (0.5, 0.5, 0).
    const std::vector<Case> cases = {
        {0.0, Color(1.0f, 0.0f, 0.0f)},
        {0.5, Color(1.0f, 1.0f, 0.0f)},  // hue 1/6: yellow
        {1.0, Color(0.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        bar->setPercentage(c.percentage);
        EXPECT_TRUE(near(bar->getBar()->getColor(), c.color)) << c.percentage;
    }
}

TEST_F(ProgressBarTest, AGlideReachesTheTargetAfterTheDurationAndStops) {
    ProgressBar* bar = makeBar();
    bar->setTargetPercentage(1.0);
    // The queue is emptied before looking for the bar among the updaters.
    root().sendQueuedMessages();
    EXPECT_TRUE(isUpdated(bar));
    // Half of the default duration of one second.
    frame(500);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 0.5);
    // The running target again does not restart the glide.
    bar->setTargetPercentage(1.0);
    frame(500);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 1.0);
    EXPECT_EQ(bar->getTargetPercentage(), 1.0);
    // The frame that reaches the target still keeps it; the next one resets it to a negative
    // value, meaning no glide, and takes the bar off the updaters.
    frame(16);
    EXPECT_LT(bar->getTargetPercentage(), 0.0);
    EXPECT_FALSE(isUpdated(bar));
    // The value already shown starts nothing.
    bar->setTargetPercentage(1.0);
    root().sendQueuedMessages();
    EXPECT_FALSE(isUpdated(bar));
    // A new target during a glide glides on from the value reached.
    bar->setDuration(2.0);
    bar->setTargetPercentage(0.0);
    root().sendQueuedMessages();
    frame(1000);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 0.5);
    // The new glide gets the full 2 seconds from 0.5, so after one second it is halfway to 0.25,
    // at 0.375.
    bar->setTargetPercentage(0.25);
    frame(1000);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 0.375);
    // A duration of 0 jumps.
    bar->setDuration(0.0);
    bar->setTargetPercentage(0.9);
    frame(16);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 0.9);
}

} // namespace
