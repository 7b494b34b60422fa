/*
 * Checks that an arrow button shows one shared arrow picture and points it in four directions by
 * turning it, starting with direction 1.
 */
#include "engine/GUI/ArrowButton.h"

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::ArrowButton;
using orvek::gui::Image;

class ArrowButtonTest : public widgettesting::WidgetTest {};

TEST_F(ArrowButtonTest, DirectionsTurnThePicture) {
    ArrowButton* arrow = root().addChild(root().getFactory().createArrowButton());
    EXPECT_EQ(arrow->getImage()->getTexture(), &videoModule().getTextureManager()->get("GUI/Arrow"));
    EXPECT_EQ(arrow->getDirection(), 1u);
    EXPECT_EQ(arrow->getImage()->getTransformation(), Image::TURN_HALF) << "the default direction";
    struct Case {
        unsigned int direction;
        unsigned int transformation;
    };
    // An unknown direction is stored and leaves the picture as it was.
    const std::vector<Case> cases = {{0, Image::UPRIGHT},           {2, Image::TURN_COUNTER_CLOCKWISE},
                                     {7, Image::TURN_COUNTER_CLOCKWISE}, {3, Image::TURN_CLOCKWISE},
                                     {1, Image::TURN_HALF}};
    // The order matters. Direction 7 comes right after 2 and must still show the turn of 2.
    // Direction 1 comes last, because only after other turns does it show that the default is
    // really set again.
    for (const Case& c : cases) {
        arrow->setDirection(c.direction);
        EXPECT_EQ(arrow->getDirection(), c.direction);
        EXPECT_EQ(arrow->getImage()->getTransformation(), c.transformation) << c.direction;
    }
}

} // namespace
