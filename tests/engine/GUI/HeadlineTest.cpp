/*
 * Checks how a headline sizes itself around its caption label, with and without a dimension given
 * at creation, and that a clone gets a label of its own. Expected widths are measured from the
 * same caption text with the testbed's video object, so the tests do not depend on the metrics of
 * one font. Each headline is made by the GUI factory and handed to the testbed's GUI, and the
 * tests go on with the pointer that addChild returns.
 */
#include "engine/GUI/Headline.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::Headline;
using orvek::gui::Label;
using orvek::video::Text;
using guitesting::GLTestbed;

class HeadlineTest : public ::testing::Test {
protected:
    // Measures a temporary Text, parsed first, so that the headline under test is not touched by
    // the measuring.
    float captionWidth(const std::string& markup) {
        Text text(markup);
        text.parse(*bed.video);
        return static_cast<float>(text.getMaxLineWidth(*bed.video));
    }

    GLTestbed bed;
};

TEST_F(HeadlineTest, AHeadlineWithoutDimensionFollowsItsCaptionPlusTheMargins) {
    Headline* headline = bed.gui->addChild(bed.gui->getFactory().createHeadline(Text("Research")));
    EXPECT_TRUE(headline->isAutoSize());
    // The skin's headline content margins are 10 left and right, 6 top and bottom.
    EXPECT_EQ(headline->getDimension().getX(), 10.0f + captionWidth("Research") + 10.0f);
    // No setDimension here: the new caption alone must widen the headline, again with 10 + 10 = 20
    // of margins.
    headline->setCaption(Text("A much longer research caption"));
    EXPECT_EQ(headline->getDimension().getX(), 20.0f + captionWidth("A much longer research caption"));
    const Label& label = headline->getLabel();
    EXPECT_EQ(label.getAlignment(), static_cast<unsigned int>(orvek::core::Alignment::CENTER));
    EXPECT_FALSE(label.isInteractive());
    EXPECT_EQ(label.getParent(), &headline->getContent());
}

TEST_F(HeadlineTest, AHeadlineWithADimensionKeepsItAndItsLabelFollowsTheContent) {
    Headline* headline = bed.gui->addChild(
        bed.gui->getFactory().createHeadline(Vector(0.0f, 0.0f), Vector(200.0f, 30.0f), Text("Research")));
    EXPECT_FALSE(headline->isAutoSize());
    // The content area: the box less the margins of 10 left and right, 6 top and bottom.
    EXPECT_EQ(headline->getLabel().getStoredDimension(), Vector(180.0f, 18.0f));
    EXPECT_EQ(headline->getLabel().getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(headline->getContent().getPosition(), Vector(10.0f, 6.0f));
    // The label has to follow the new box: 300 - 20 = 280 wide and 40 - 12 = 28 high.
    headline->setDimension(Vector(300.0f, 40.0f));
    EXPECT_EQ(headline->getDimension(), Vector(300.0f, 40.0f));
    EXPECT_EQ(headline->getLabel().getStoredDimension(), Vector(280.0f, 28.0f));
    headline->setCaption(Text("Other"));
    EXPECT_EQ(headline->getDimension(), Vector(300.0f, 40.0f));
}

TEST_F(HeadlineTest, ACloneHasItsOwnCaptionLabel) {
    Headline* headline = bed.gui->addChild(bed.gui->getFactory().createHeadline(Text("Research")));
    // The clone is not added to the GUI, so the unique_ptr is what deletes it.
    std::unique_ptr<Headline> copy(static_cast<Headline*>(headline->clone()));
    EXPECT_NE(&copy->getLabel(), &headline->getLabel());
    EXPECT_EQ(copy->getLabel().getParent(), &copy->getContent());
    EXPECT_EQ(copy->getLabel().getCaption().toString(), "Research");
    // One child only: the clone must not hold a second label beside its caption label.
    EXPECT_EQ(copy->getContent().getChildrenCount(), 1u);
}

} // namespace
