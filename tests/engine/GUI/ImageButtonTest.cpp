/*
 * Tests a button that carries a picture: where the picture sits for different button sizes, how it
 * moves and changes colour with the button's state, and what a clone takes over. The picture is a
 * child of the button, placed last so that it is drawn on top, and the button recomputes its
 * square whenever its size or state changes. The tests drive only the button's setters and read
 * the result from the picture.
 */
#include "engine/GUI/ImageButton.h"

#include <memory>

#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/StringStyle.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::ImageButton;
using widgettesting::v;

class ImageButtonTest : public widgettesting::WidgetTest {};

TEST_F(ImageButtonTest, ThePictureIsACentredSquare) {
    ImageButton* button = root().addChild(root().getFactory().createImageButton());
    EXPECT_EQ(ImageButton::getDefaultDimension(), v(32.0f, 32.0f));
    EXPECT_EQ(button->getStoredDimension(), v(32.0f, 32.0f));
    EXPECT_FALSE(button->isAutoSize());
    EXPECT_EQ(button->getChildren().back(), button->getImage()) << "drawn over the caption";
    EXPECT_FALSE(button->getImage()->isInteractive());
    EXPECT_FALSE(button->getImage()->isAutoSize());
    struct Case {
        orvek::core::Vector dimension;
        orvek::core::Vector image;
        orvek::core::Vector position;
    };
    // The side is the smaller edge less 4, but not below 0, and the rest is split evenly. For 50
    // by 30 the side is 30 - 4 = 26, x is (50 - 26) / 2 = 12 and y is (30 - 26) / 2 = 2. For 3 by
    // 10 the side would be -1 and becomes 0.
    const std::vector<Case> cases = {
        {v(32.0f, 32.0f), v(28.0f, 28.0f), v(2.0f, 2.0f)},
        {v(50.0f, 30.0f), v(26.0f, 26.0f), v(12.0f, 2.0f)},
        {v(3.0f, 10.0f), v(0.0f, 0.0f), v(2.0f, 5.0f)}, // 1.5 rounds to 2
    };
    for (const Case& c : cases) {
        button->setDimension(c.dimension);
        EXPECT_EQ(button->getImage()->getStoredDimension(), c.image);
        EXPECT_EQ(button->getImage()->getPosition(), c.position);
    }

    // The picture goes down with the caption and comes back up.
    button->setDimension(v(32.0f, 32.0f));
    // Pressing shifts the picture by one pixel right and down, from (2, 2) to (3, 3).
    button->setPressed(true, false);
    EXPECT_EQ(button->getImage()->getPosition(), v(3.0f, 3.0f));
    button->setPressed(false, false);
    EXPECT_EQ(button->getImage()->getPosition(), v(2.0f, 2.0f));

    // Disabling greys caption and picture; enabling restores them.
    button->setEnabled(false);
    EXPECT_EQ(button->getImage()->getColor(), orvek::core::Color::DARKGRAY);
    EXPECT_EQ(button->getCaptionLabel()->getStateColor(), orvek::core::Color::DARKGRAY);
    // A disabled button refuses the press, yet the picture is still placed as for a pressed one:
    // its position follows the request, not isPressed.
    button->setPressed(true, false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getImage()->getPosition(), v(3.0f, 3.0f)) << "recentred whatever the button did";
    button->setEnabled(true);
    EXPECT_EQ(button->getImage()->getColor(), orvek::core::Color::WHITE);
}

TEST_F(ImageButtonTest, CloneCopiesThePicture) {
    ImageButton* button = root().addChild(root().getFactory().createImageButton());
    button->getImage()->setTexture("GUI/Cross");
    button->getImage()->setTransformation(orvek::gui::Image::TURN_HALF);
    // A grey other than the white of an enabled button, so a clone that merely reset its picture
    // would be noticed.
    button->getImage()->setColor(orvek::core::Color(0.5f, 0.5f, 0.5f, 1.0f));
    std::unique_ptr<orvek::gui::Component> copy(button->clone());
    // Cast back from the base type to prove that the clone is a real ImageButton and not some
    // plainer component.
    auto* clone = dynamic_cast<ImageButton*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->getImage(), button->getImage());
    EXPECT_EQ(clone->getImage()->getTexture(), button->getImage()->getTexture());
    EXPECT_EQ(clone->getImage()->getTransformation(), orvek::gui::Image::TURN_HALF);
    EXPECT_EQ(clone->getImage()->getColor(), orvek::core::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(clone->getImage()->getTextureCoordinates(), button->getImage()->getTextureCoordinates());
    EXPECT_EQ(clone->getChildren().back(), clone->getImage());
    // The count catches a clone that ends up with two pictures, one built by itself and one
    // copied.
    EXPECT_EQ(clone->getChildrenCount(), 4u);
}

} // namespace
