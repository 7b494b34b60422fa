/*
 * Checks drop lists from the outside: the box with its arrow, the drop container that opens below
 * or above it, scrolling, selection, hints and events. The fixture builds lists of fixed-height
 * rows under the root, so expected sizes can be worked out from the row count, and input is played
 * through the mouse helpers of the base class. Layout after a change of items is read once the
 * queued messages are delivered. A recorder is attached to each list after its first rows, so
 * tests start with an empty log.
 */
#include "engine/GUI/DropList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/ListTesting.h"
#include "tests/engine/GUI/WidgetTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using listtesting::Row;
using orvek::core::Vector;
using orvek::gui::DropList;
using orvek::gui::MessageType;
using widgettesting::Recorder;

// Keeps the wheel distances it is sent.
class WheelLog : public orvek::core::Messenger {
public:
    // The payload is a bare pointer to a Vector; it is checked for null and its value copied at
    // once.
    void onMessage(const orvek::core::Message& message) override {
        if (message.getType() == MessageType::WHEEL_SCROLLED && message.getData() != nullptr) {
            distances.push_back(*static_cast<const Vector*>(message.getData()));
        }
    }
    std::vector<Vector> distances;
};

// Drop lists 150 by 24 whose rows are 20 high (14 and the spacing of 3 twice).
class DropListTest : public widgettesting::WidgetTest {
protected:
    DropList* makeDropList(unsigned int count, Vector position = Vector(100.0f, 100.0f)) {
        DropList* list = root().addChild(root().getFactory().createDropList(position, Vector(150.0f, 24.0f)));
        for (unsigned int i = 0; i < count; ++i) {
            // The list takes over the rows. Their names item0, item1 and so on let tests tell
            // which one is shown.
            list->addItem(new Row(root(), "item" + std::to_string(i), 14.0f));
        }
        root().sendQueuedMessages();
        // Attached after the delivery, because adding an item sends ACTIVATED and the rows made
        // here should not show up in the log.
        list->addReceiver(&log);
        return list;
    }
    void pressBox(const DropList& list) {
        const Vector& at = list.getAbsolutePosition();
        // The middle of the box's height of 24, and well left of the arrow, which starts at 134.
        moveTo(at.getX() + 40.0f, at.getY() + 12.0f);
        // Leaves the button held, so a test can either release at once or drag to a row first.
        press();
    }
    // Lets the drop container fade in.
    void fade() {
        // Fifteen frames of 16 make 240 in all.
        for (int i = 0; i < 15; ++i) {
            frame(16);
        }
    }

    // Runs frames until the condition holds, for up to ten seconds; false
    // when it never did.
    bool runUntil(const std::function<bool()>& condition) {
        // A steady clock, so a change of the system time can neither cut the wait short nor
        // prolong it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tried before any frame runs; if it already holds, nothing moves on.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            frame(16);
        }
        return true;
    }

    Recorder log;
};

TEST_F(DropListTest, OpeningAndClosingByTheBox) {
    // Even without items the list can be opened and closed.
    DropList* list = makeDropList(0);
    EXPECT_FALSE(list->isOpen());
    pressBox(*list);
    release();
    EXPECT_TRUE(list->isOpen());
    // Direction 0 goes with the open list and 1 with the closed one.
    EXPECT_EQ(list->getArrowButton()->getDirection(), 0u);
    // An empty list is as high as the drop field's margins.
    EXPECT_EQ(list->getDropContainer()->getDimension(), Vector(150.0f, 4.0f));
    EXPECT_FALSE(list->getScrollBar()->isVisible());
    // The box's height of 24 and a gap of 4.
    EXPECT_EQ(list->getDropContainer()->getPosition(), Vector(0.0f, 28.0f));
    pressBox(*list);
    release();
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->getArrowButton()->getDirection(), 1u);
    // The box and the arrow share the width.
    EXPECT_EQ(list->getField()->getDimension(), Vector(130.0f, 24.0f));
    // The field's 130 and a gap of 4, which leaves 16 of the 150 for the arrow.
    EXPECT_EQ(list->getArrowButton()->getPosition(), Vector(134.0f, 0.0f));
}

TEST_F(DropListTest, ATallListScrollsAndOpensUpwardNearTheBottom) {
    // Fifteen rows are 300 high: 180 show, plus the margins.
    DropList* list = makeDropList(15, Vector(100.0f, 440.0f));
    pressBox(*list);
    release();
    // 180 for the rows plus the margins of 2 above and below.
    EXPECT_EQ(list->getDropContainer()->getDimension(), Vector(150.0f, 184.0f));
    EXPECT_TRUE(list->getScrollBar()->isVisible());
    // The scroll bar takes its share of the width, so the field shrinks from 150 to 130.
    EXPECT_EQ(list->getDropField()->getDimension(), Vector(130.0f, 184.0f));
    EXPECT_EQ(list->getScrollBar()->getPosition(), Vector(134.0f, 0.0f));
    EXPECT_EQ(list->getScrollBar()->getTotalLength(), 300u);
    EXPECT_EQ(list->getScrollBar()->getVisibleLength(), 180u);
    // No room below the box: the list ends 4 above it.
    EXPECT_EQ(list->getDropContainer()->getPosition(), Vector(0.0f, -188.0f));
    EXPECT_EQ(list->getDropContainer()->getAbsolutePosition().getY() + 184.0f, 436.0f);
}

// An open list whose owner fills it anew (a chat's addressees as players
// come and go) is as high as its new rows, still ends 4 above the box near
// the bottom, and shows every row.
TEST_F(DropListTest, AnOpenListFilledAnewIsAsHighAsItsRowsOnItsSideOfTheBox) {
    // Two rows make a list of 44, ending at 380 + 28 + 44 = 452 on a screen of 480.
    DropList* list = makeDropList(2, Vector(100.0f, 380.0f));
    pressBox(*list);
    release();
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(list->getDropContainer()->getPosition(), Vector(0.0f, 28.0f)) << "two rows fit below";
    // Heights are 20 a row plus 4, capped at 184. Seven rows give 144 and would end at 552 below
    // the box, so the list moves to -(144 + 4) = -148.
    const struct {
        unsigned int rows;
        float height;
        float y;
    } cases[] = {
        {7, 144.0f, -148.0f},  // seven rows no longer fit below: above the box
        {0, 4.0f, 28.0f},      // emptied: the margins alone, below again
        {15, 184.0f, -188.0f}, // more than show: scrolled, above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The list stays open while it is emptied and refilled.
        list->clearItems();
        for (unsigned int i = 0; i < c.rows; ++i) {
            list->addItem(new Row(root(), "row" + std::to_string(i), 14.0f));
        }
        // After clearing, a choice has to be made anew; -1 stands for none, as there is no row 0
        // in an empty list.
        list->setSelectedItemID(c.rows > 0 ? 0 : -1, false);
        // Size, side and visible rows are read after this delivery.
        root().sendQueuedMessages();
        EXPECT_TRUE(list->isOpen());
        EXPECT_EQ(list->getSelectionHighlight()->isVisible(), c.rows > 0) << "the choice is marked";
        EXPECT_EQ(list->getDropContainer()->getDimension().getY(), c.height);
        EXPECT_EQ(list->getDropContainer()->getPosition(), Vector(0.0f, c.y));
        unsigned int shown = 0;
        for (unsigned int i = 0; i < list->getItemCount(); ++i) {
            shown += list->getItem(i)->isVisible() ? 1u : 0u;
        }
        // Nine rows of 20 fill the 180, and the tenth, which starts exactly at the lower edge,
        // counts as visible too.
        EXPECT_EQ(shown, std::min(c.rows, 10u)) << "every row that has room shows";
    }
    // A whole frame has to get through with the list as the last refill left it.
    root().runFrame();
}

TEST_F(DropListTest, OpeningShowsTheSelectedItemAndAReleaseChoosesAnother) {
    DropList* list = makeDropList(15);
    list->setSelectedItemID(3, false);
    log.clear();
    pressBox(*list);
    // The selected row is at the top as soon as the box is pressed, before the fade has run.
    EXPECT_EQ(list->getItem(3)->getPosition(), Vector(1.0f, 0.0f));
    EXPECT_TRUE(list->getSelectionHighlight()->isVisible());
    fade();
    // The first opening after the items were added scrolls too.
    EXPECT_EQ(list->getScrollBar()->getScrolledLength(), 60u);
    // Row 5 is the third shown: 100 + 28 + 2 + 40 + 10.
    moveTo(113.0f, 180.0f);
    // Moving with the button held marks the row as handled but does not select it yet.
    EXPECT_EQ(list->getHandledItemID(), 5);
    EXPECT_TRUE(list->getHoverHighlight()->isVisible());
    // Ends the drag that began on the box: the row under the cursor becomes the selection and the
    // list closes.
    release();
    EXPECT_FALSE(list->isOpen());
    EXPECT_FALSE(list->getHoverHighlight()->isVisible());
    EXPECT_EQ(list->getSelectedItemID(), 5);
    EXPECT_EQ(log.count(MessageType::VALUE_CHANGED), 1u);
    ASSERT_NE(list->getShownItem(), nullptr);
    // The box shows a copy, for the row itself has to stay in the list. The copy carries the same
    // name.
    EXPECT_NE(list->getShownItem(), list->getItem(5));
    EXPECT_EQ(list->getShownItem()->getName(), "item5");
    EXPECT_EQ(list->getShownItem()->getParent(), static_cast<orvek::gui::Container*>(&list->getField()->getContent()));
    // The selected item comes to the top as far as the lengths allow (at most 120 of 300).
    list->setSelectedItemID(12, false);
    pressBox(*list);
    release();
    // Row 12 starts at 240, but scrolling ends at 300 - 180 = 120.
    EXPECT_EQ(list->getScrollBar()->getScrolledLength(), 120u);
    // Row 5 ends exactly at the scrolled length, so it counts as the top one.
    EXPECT_EQ(list->getTopItemID(), 5u);
    // Row 5 covers 100 to 120, so it starts 20 above the visible part.
    EXPECT_EQ(list->getTopItemOffset(), -20.0f);
    root().runFrame();
}

TEST_F(DropListTest, AnOpenListSwallowsEventsAndClosesOnAPressElsewhere) {
    // Lies away from the list, to show what gets past it.
    orvek::gui::Component* behind =
        root().addChild(root().getFactory().createComponent(Vector(400.0f, 400.0f), Vector(50.0f, 50.0f)));
    Recorder behindLog;
    behind->addReceiver(&behindLog);
    DropList* list = makeDropList(3);
    pressBox(*list);
    release();
    fade();
    // Fed by hand, so that the result of handle can be checked: true means the open list kept the
    // key from going further.
    orvek::input::Event key(orvek::input::EventType::KEY_PRESS);
    key.setKeyboardKey(65);
    input->getEventManager()->add(key);
    input->getEventManager()->hasNext(*input->getKeyboard());
    EXPECT_TRUE(root().handle());
    EXPECT_TRUE(list->isOpen());
    moveTo(420.0f, 420.0f);
    EXPECT_TRUE(list->isOpen());
    // The cursor is over the component behind, but the open list holds the move back.
    EXPECT_EQ(behindLog.count(MessageType::HOVERED), 0u);
    // The press that closes the list is not swallowed; it goes on to the component under the
    // cursor.
    press();
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(behindLog.count(MessageType::PRESSED), 1u);
}

TEST_F(DropListTest, SelectionByCodeAndItsEdges) {
    // Built empty so that the recorder is already listening when the two items are added.
    DropList* list = makeDropList(0);
    list->addItem(new Row(root(), "a", 14.0f));
    list->addItem(new Row(root(), "b", 14.0f));
    EXPECT_EQ(log.count(MessageType::ACTIVATED), 2u);
    EXPECT_EQ(list->getItemIDFromName("b"), 1);
    EXPECT_EQ(list->getItemIDFromName("c"), -1);
    // With two items the valid IDs are 0 and 1. Looking up a name gives -1 on a miss, whereas
    // fetching an item by a bad ID throws.
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getItem(2); }), "Invalid item ID.");
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getSelectedItem(); }), "No item is selected.");
    list->setSelectedItem("b", true);
    EXPECT_EQ(list->getSelectedItem(), list->getItem(1));
    // Selecting by code makes the item the handled one as well.
    EXPECT_EQ(list->getHandledItemID(), 1);
    EXPECT_NE(list->getShownItem(), nullptr);
    log.clear();
    // One past the last ID: the call is ignored, with no message and the old selection kept.
    list->setSelectedItemID(2, true);
    EXPECT_TRUE(log.received.empty());
    EXPECT_EQ(list->getSelectedItemID(), 1);
    // In contrast to other IDs outside the range, -1 is accepted. It clears the selection, the
    // shown copy and the handled item, and counts as a change.
    list->setSelectedItemID(-1, true);
    EXPECT_EQ(log.count(MessageType::VALUE_CHANGED), 1u);
    EXPECT_EQ(list->getSelectedItemID(), -1);
    EXPECT_EQ(list->getShownItem(), nullptr);
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getHandledItem(); }), "No item has been handled.");
    list->clearItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    root().runFrame();
}

TEST_F(DropListTest, TheWheelOverTheClosedBoxIsPassedOn) {
    DropList* list = makeDropList(3);
    WheelLog wheels;
    list->addReceiver(&wheels);
    // Over the box, 40 to the right and 12 down, with the list closed.
    moveTo(140.0f, 112.0f);
    orvek::input::Event event(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    event.setMouseWheelScrollDistance(Vector(0.0f, -2.0f, 0.0f, 1.0f));
    feed(event);
    // The list sends the wheel message on to its own receivers once, with the distance unchanged.
    ASSERT_EQ(wheels.distances.size(), 1u);
    EXPECT_EQ(wheels.distances[0], Vector(0.0f, -2.0f, 0.0f, 1.0f));
}

TEST_F(DropListTest, HintsFollowTheOwnerOrTheSelectedItem) {
    DropList* list = makeDropList(3);
    // Given to the row, not to the list, which has no hint of its own so far.
    list->getItem(2)->setHint(orvek::video::Text("tip"), false);
    list->setSelectedItemID(2, false);
    ASSERT_NE(list->getHint(), nullptr);
    // The list bears a copy of the row's hint, hence a different pointer.
    EXPECT_NE(list->getHint(), list->getItem(2)->getHint());
    // Row 0 has no hint, so the borrowed one must go with the earlier selection.
    list->setSelectedItemID(0, false);
    EXPECT_EQ(list->getHint(), nullptr);
    // The owner's hint stays and is copied onto every part.
    list->setHint(orvek::video::Text("own"), false);
    EXPECT_NE(list->getField()->getHint(), nullptr);
    EXPECT_NE(list->getArrowButton()->getHint(), nullptr);
    // Selects the row with a hint again: with an owner's hint set, the list and the shown copy
    // must not end up without one.
    list->setSelectedItemID(2, false);
    ASSERT_NE(list->getShownItem(), nullptr);
    EXPECT_NE(list->getShownItem()->getHint(), nullptr);
    EXPECT_NE(list->getHint(), nullptr);
    root().runFrame();
}

TEST_F(DropListTest, OnlyTheFirstFiftyItemsFromTheTopAreHeard) {
    DropList* list = makeDropList(60);
    pressBox(*list);
    release();
    // Sent straight from the row, without a cursor. The list is not scrolled, so rows 0 to 49 are
    // heard and 55 is not.
    list->getItem(55)->sendMessage(MessageType::HOVERED, nullptr);
    EXPECT_EQ(list->getHandledItemID(), -1);
    list->getItem(10)->sendMessage(MessageType::HOVERED, nullptr);
    EXPECT_EQ(list->getHandledItemID(), 10);
    // A disabled drop list hears nothing.
    list->setEnabled(false);
    list->getItem(11)->sendMessage(MessageType::HOVERED, nullptr);
    // Still row 10, the last one heard before the list was disabled.
    EXPECT_EQ(list->getHandledItemID(), 10);
}

// A selected caption wider than the box is cut with "..." short of the
// arrow; one that fits is shown whole.
TEST_F(DropListTest, TheBoxCutsALongCaptionShortOfTheArrow) {
    DropList* list = makeDropList(0);
    // Chosen to be wider than the box; the other caption, "Dawn", is the one that fits.
    const std::string long_ = "Concord of Settlers of the Long Northern Shore";
    for (const std::string& caption : {std::string("Dawn"), long_}) {
        // The caption serves as the item's name too, which is how setSelectedItem finds it below.
        list->addItem(root().getFactory().createListItem(caption, orvek::video::Text::fromPlainText(caption),
                                                         orvek::video::Text(""), orvek::video::Text("")));
    }
    // The left edge of the arrow, in the same absolute coordinates as the edges compared with it.
    const float arrow = list->getArrowButton()->getAbsolutePosition().getX();
    for (const std::string& caption : {std::string("Dawn"), long_}) {
        SCOPED_TRACE(caption);
        list->setSelectedItem(caption, false);
        // The shown item comes as a general component; the label is reached through its real type.
        auto* shown = dynamic_cast<orvek::gui::ListItem*>(list->getShownItem());
        ASSERT_NE(shown, nullptr);
        orvek::gui::Label& label = *shown->getCenterLabel();
        // The layout is lazy: reading the dimension brings it up to date.
        ASSERT_TRUE(runUntil([&] {
            // Called for its effect, not its value. Either the full caption or a cut one ends the
            // wait.
            label.getDimension();
            const std::string text = label.getShownText().toString();
            return text == caption || text.find("...") != std::string::npos;
        })) << label.getShownText().toString();
        const std::string shownText = label.getShownText().toString();
        // The right edge of the item and that of its label are both checked, as a label could
        // stick out of an item that fits.
        EXPECT_LE(shown->getAbsolutePosition().getX() + shown->getDimension().getX(), arrow);
        EXPECT_LE(label.getAbsolutePosition().getX() + label.getDimension().getX(), arrow);
        if (caption == long_) {
            EXPECT_NE(shownText, caption);
            EXPECT_NE(shownText.find("..."), std::string::npos) << shownText;
        } else {
            EXPECT_EQ(shownText, caption);
        }
    }
}

} // namespace
