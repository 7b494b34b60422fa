/*
 * Checks how a list item lays out its centre, left and right captions, sizes itself to them,
 * copies itself and recolours them when disabled. One helper gets the items from the root's
 * factory, and most tests hold them outside a list, so their size comes from the test or from the
 * item's own fitting. Where a list is involved, the row's size also depends on the list's spacing
 * and field.
 */
#include "engine/GUI/ListItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Core/Color.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using orvek::gui::ListItem;
using orvek::video::Text;

class ListItemTest : public widgettesting::WidgetTest {
protected:
    // The caller owns the item. The texts run centre, left, right, which is not their order on
    // screen.
    std::unique_ptr<ListItem> makeItem(const char* center, const char* left, const char* right) {
        return std::unique_ptr<ListItem>(
            root().getFactory().createListItem("name", Text(center), Text(left), Text(right)));
    }
};

TEST_F(ListItemTest, TheCentreTakesTheWidthTheSidesLeave) {
    auto plain = makeItem("centre", "", "");
    // The factory makes no label for an empty side caption, so callers must expect null from the
    // side getters.
    EXPECT_EQ(plain->getLeftLabel(), nullptr);
    EXPECT_EQ(plain->getRightLabel(), nullptr);
    plain->setDimension(Vector(200.0f, 20.0f));
    EXPECT_EQ(plain->getCenterLabel()->getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(plain->getCenterLabel()->getMinDimension().getX(), 200.0f);
    EXPECT_EQ(plain->getCenterLabel()->getMaxDimension(), Vector(200.0f, 0.0f));

    auto sides = makeItem("centre", "L", "right");
    sides->setDimension(Vector(200.0f, 20.0f));
    const float left = sides->getLeftLabel()->getDimension().getX();
    const float right = sides->getRightLabel()->getDimension().getX();
    ASSERT_GT(left, 0.0f);
    ASSERT_GT(right, 0.0f);
    // Each side label costs its own width plus a gap of 4. With sides 10 and 30 wide, the centre
    // would start at 14 and get 200 - 10 - 4 - 30 - 4 = 152, and the right label would start at
    // 170.
    EXPECT_EQ(sides->getCenterLabel()->getPosition(), Vector(left + 4.0f, 0.0f));
    EXPECT_EQ(sides->getRightLabel()->getPosition(), Vector(200.0f - right, 0.0f));
    EXPECT_EQ(sides->getCenterLabel()->getMinDimension().getX(), 200.0f - left - 4.0f - right - 4.0f);
    EXPECT_EQ(sides->getRightLabel()->getAlignment(), 5u);

    // An empty left caption still takes its gap, but does not move the centre.
    auto empty = makeItem("centre", "", "");
    // Unlike an empty caption at creation, one set later does create a label.
    empty->setLeftCaption(Text(""));
    ASSERT_NE(empty->getLeftLabel(), nullptr);
    empty->setDimension(Vector(200.0f, 20.0f));
    EXPECT_EQ(empty->getCenterLabel()->getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(empty->getCenterLabel()->getMinDimension().getX(),
              196.0f - empty->getLeftLabel()->getDimension().getX());
    // A second caption reuses the label.
    const unsigned int children = empty->getContent().getChildrenCount();
    orvek::gui::Label* label = empty->getLeftLabel();
    empty->setLeftCaption(Text("again"));
    EXPECT_EQ(empty->getLeftLabel(), label);
    EXPECT_EQ(empty->getContent().getChildrenCount(), children);
}

TEST_F(ListItemTest, AutoSizeFitsTheTallestCaption) {
    auto item = makeItem("one", "", "two<br/>lines");
    const float height = item->getDimension().getY();
    EXPECT_EQ(height, item->getRightLabel()->getDimension().getY());
    EXPECT_GT(height, item->getCenterLabel()->getDimension().getY());
    // In a list the row adds the spacing above and below.
    orvek::gui::List* list = root().addChild(root().getFactory().createList());
    ListItem* row =
        list->addItem(root().getFactory().createListItem("row", Text("one"), Text(""), Text("two<br/>lines")), true);
    // The 6 is 3 above and 3 below the tallest caption. The row's width comes from the field, not
    // from its captions.
    EXPECT_EQ(row->getDimension().getY(), row->getRightLabel()->getDimension().getY() + 6.0f);
    EXPECT_EQ(row->getDimension().getX(), list->getField()->getContent().getDimension().getX() - 2.0f);
}

TEST_F(ListItemTest, ACloneHasItsOwnLabelsWithTheSameCaptions) {
    auto item = makeItem("centre", "left", "right");
    std::unique_ptr<ListItem> copy(item->clone());
    EXPECT_EQ(copy->getName(), "name");
    // The parent check catches a clone whose labels are new objects but still hang in the
    // original's content.
    for (auto get : {&ListItem::getCenterLabel, &ListItem::getLeftLabel, &ListItem::getRightLabel}) {
        orvek::gui::Label* original = ((*item).*get)();
        orvek::gui::Label* copied = ((*copy).*get)();
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->getCaption().toString(), original->getCaption().toString());
        EXPECT_EQ(copied->getParent(), static_cast<orvek::gui::Container*>(&copy->getContent()));
    }
}

TEST_F(ListItemTest, DisablingGreysEveryCaptionEachTime) {
    auto item = makeItem("centre", "left", "");
    // Enabling in between shows that the grey is taken off and can return. The item has no right
    // label, so the change must also cope with a missing side.
    for (bool enabled : {false, true, false}) {
        item->setEnabled(enabled);
        EXPECT_EQ(item->isEnabled(), enabled);
        const Color expected = enabled ? Color::NONE : Color::DARKGRAY;
        EXPECT_EQ(item->getCenterLabel()->getStateColor(), expected) << enabled;
        EXPECT_EQ(item->getLeftLabel()->getStateColor(), expected) << enabled;
    }
}

} // namespace
