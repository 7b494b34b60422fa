/*
 * Drives a list through simulated pointer, key and wheel input and through direct calls, then
 * checks row positions, scrolling, selection and the messages sent. The fixture fills a list with
 * rows of fixed height and attaches the recorder last, so a test sees what its own actions cause.
 * The selected, previous and handled IDs are kept apart from the set of selected IDs, and several
 * tests pin down where they disagree. IDs are positions in the list, so they shift when an earlier
 * row is removed. The last test puts many widgets on one screen and samples the picture.
 */
#include "engine/GUI/List.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/ScrollableField.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Surface.h"
#include "tests/engine/GUI/ListTesting.h"
#include "tests/engine/GUI/WidgetTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::Vector;
using orvek::gui::AbstractListItem;
using orvek::gui::List;
using orvek::gui::MessageType;
using widgettesting::Recorder;
using IDs = std::unordered_set<unsigned int>;

using orvek::input::Key;

using listtesting::Row;

// Lists at (50, 50) whose rows have content 14 high: with the spacing of 3
// above and below, rows of 20. The field's margin of 2 leaves a view 96 high
// in a list 100 high.
class ListTest : public widgettesting::WidgetTest {
protected:
    // Rows are added without a layout and refreshed once at the end. Messages queued by this setup
    // are sent before the recorder is attached; the other way round, they would turn up in the
    // test's log. The root owns the list, and the returned pointer is good until the list is
    // removed and deleted.
    List* makeList(unsigned int count, Vector dimension = Vector(100.0f, 100.0f), float itemHeight = 14.0f) {
        auto ownedList = root().getFactory().createList();
        List* list = ownedList.get();
        list->setPosition(Vector(50.0f, 50.0f));
        list->setDimension(dimension);
        root().addChild(std::move(ownedList));
        for (unsigned int i = 0; i < count; ++i) {
            list->addItem(new Row(root(), "item" + std::to_string(i), itemHeight), false);
        }
        list->refresh();
        root().sendQueuedMessages();
        list->addReceiver(&log);
        return list;
    }
    // The middle of a row, for a list that is not scrolled.
    void moveToRow(unsigned int row) { moveTo(80.0f, 50.0f + 2.0f + 20.0f * float(row) + 10.0f); }
    void clickRow(unsigned int row) {
        // Row 3, for example, is pressed at y = 50 + 2 + 60 + 10 = 122, so the row must lie within
        // the view.
        moveToRow(row);
        press();
        release();
    }
    // The key stays down over both press and release, so the modifier is in force whichever of the
    // two the list acts on.
    void clickRowWith(int key, unsigned int row) {
        keyPress(key);
        clickRow(row);
        keyRelease(key);
    }
    // Positions are relative to the field's content, so a row at the top of the view is at 0,
    // without the margin of 2. Rows outside the view are left out.
    static std::vector<float> rowPositions(const List& list) {
        std::vector<float> result;
        for (AbstractListItem* item : list.getVisibleItems()) {
            result.push_back(item->getPosition().getY());
        }
        return result;
    }

    Recorder log;
};

TEST_F(ListTest, AnEmptyListHasNoScrollBarNorRows) {
    List* list = makeList(0);
    EXPECT_FALSE(list->getScrollBar()->isVisible());
    EXPECT_EQ(list->getField()->getDimension(), Vector(100.0f, 100.0f));
    // The top ID is 0 even without items, so it does not prove that an item exists.
    EXPECT_EQ(list->getTopItemID(), 0u);
    EXPECT_TRUE(list->getHighlightSurfaces().empty());
    EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getItem(0); }), "Invalid item ID \"0\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getSelectedItem(); }), "No item is selected.");
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getHandledItem(); }), "No item has been handled.");
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getPreviouslySelectedItem(); }), "No item was selected.");
}

TEST_F(ListTest, TheScrollBarShowsOnlyWhileTheRowsDoNotFit) {
    struct Case {
        unsigned int count;
        bool scrollBar;
        float fieldWidth;
    };
    // Rows of 24: four fill the view of 96 exactly.
    for (const Case& c : std::vector<Case>{{3, false, 100.0f}, {4, false, 100.0f}, {5, true, 80.0f}}) {
        // Content of 18 and spacing of 6 make the 24. Five rows need 120, more than 96, so the
        // scroll bar appears, the field shrinks by 20 and the rows become 80 - 4 - 2 = 74 wide.
        List* list = makeList(c.count, Vector(100.0f, 100.0f), 18.0f);
        EXPECT_EQ(list->getScrollBar()->isVisible(), c.scrollBar) << c.count;
        EXPECT_EQ(list->getField()->getDimension().getX(), c.fieldWidth) << c.count;
        // The rows were laid out again with the field's new width.
        for (AbstractListItem* item : list->getItems()) {
            EXPECT_EQ(item->getDimension(), Vector(c.fieldWidth - 4.0f - 2.0f, 24.0f)) << c.count;
        }
        EXPECT_EQ(list->getScrollBar()->getPosition(), Vector(84.0f, 0.0f));
        // The list leaves the root before it is deleted, so the root keeps no pointer to it and
        // the next case starts without it.
        root().removeChild(list);
        delete list;
    }
}

TEST_F(ListTest, BottomAlignmentStacksShortListsAgainstTheBottom) {
    List* list = makeList(3);
    list->setAlignment(7);
    // Three rows take 60 of the 96, so the first starts at 36.
    EXPECT_EQ(rowPositions(*list), (std::vector<float>{36.0f, 56.0f, 76.0f}));
    EXPECT_EQ(list->getItem(2)->getPosition().getY() + list->getItem(2)->getDimension().getY(), 96.0f);
    for (unsigned int i = 0; i < 3; ++i) {
        list->addItem(new Row(root(), "more", 14.0f), true);
    }
    // Six rows need 120, so they run from the top despite the alignment. The sixth starts at 100,
    // below the view, and is not among the visible items.
    EXPECT_TRUE(list->getScrollBar()->isVisible());
    EXPECT_EQ(rowPositions(*list), (std::vector<float>{0.0f, 20.0f, 40.0f, 60.0f, 80.0f}));
}

TEST_F(ListTest, SelectingByCodeScrollsTheItemIntoView) {
    // Ten rows of 20 in a view of 96: the scroll bar runs from 0 to 104.
    List* list = makeList(10);
    struct Case {
        int id;
        unsigned int scrolled;
    };
    // The order matters, as each case starts from the scroll position the one before it left.
    // After item 2 the view covers 40 to 136, so item 3 at 60 to 80 needs no move. Item 9 ends at
    // 200, which gives 200 - 96 = 104.
    const std::vector<Case> cases = {
        {7, 64},   // below the view: its bottom comes to the bottom (140 + 20 - 96)
        {2, 40},   // above the view: its top comes to the top
        {3, 40},   // in view: nothing moves
        {9, 104},  // the last one
        {0, 0},
    };
    for (const Case& c : cases) {
        log.clear();
        list->setSelectedItemID(c.id, true);
        EXPECT_EQ(list->getScrollBar()->getScrolledLength(), c.scrolled) << c.id;
        EXPECT_EQ(list->getSelectedItemID(), c.id);
        EXPECT_EQ(list->getHandledItemID(), c.id);
        EXPECT_EQ(list->getSelectedItemsIDs(), IDs{unsigned(c.id)});
        EXPECT_EQ(log.count(MessageType::SELECTED), 1u) << c.id;
    }
    EXPECT_EQ(list->getPreviouslySelectedItemID(), 9);
    // Invalid IDs clear the selection and keep the previous one.
    list->setSelectedItemID(10, false);
    EXPECT_EQ(list->getSelectedItemID(), -1);
    EXPECT_TRUE(list->getSelectedItemsIDs().empty());
    // The call before made 0 the previous selection. With nothing selected now, this one must not
    // overwrite it with -1.
    list->setSelectedItemID(-1, false);
    EXPECT_EQ(list->getPreviouslySelectedItemID(), 0);
}

TEST_F(ListTest, ControlTogglesAndShiftSelectsARangeFromTheAnchor) {
    // A height of 300 leaves a view of 296 for 200 of rows, so the ten rows can be clicked without
    // scrolling.
    List* list = makeList(10, Vector(100.0f, 300.0f));
    list->setMultiSelect(true);
    clickRowWith(Key::LEFT_CONTROL, 2);
    clickRowWith(Key::LEFT_CONTROL, 5);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{2, 5}));
    EXPECT_EQ(list->getSelectedItemID(), 5);
    EXPECT_EQ(list->getPreviouslySelectedItemID(), 2);

    // The range runs from the selected ID 5 and replaces the set, so 2 drops out. The selected ID
    // stays at the anchor 5 and does not move to the pressed row 8.
    clickRowWith(Key::LEFT_SHIFT, 8);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{5, 6, 7, 8}));
    EXPECT_EQ(list->getSelectedItemID(), 5);
    // Only the selected rows are highlighted.
    for (unsigned int row = 0; row < 10; ++row) {
        // Surfaces are indexed by visible row, which equals the item ID here because the list is
        // not scrolled.
        EXPECT_EQ(list->getHighlightSurfaces()[row]->isVisible(), row >= 5 && row <= 8) << row;
    }

    log.clear();
    clickRowWith(Key::LEFT_CONTROL, 5);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{6, 7, 8}));
    // Item 5 was the selected one, so another from the set takes its place. Which one is left
    // open, since the set has no order.
    EXPECT_TRUE(list->getSelectedItemID() >= 6 && list->getSelectedItemID() <= 8);
    EXPECT_EQ(log.count(MessageType::BRING_TO_BACK), 1u);
    EXPECT_EQ(log.count(MessageType::SELECTED), 0u);

    // A plain press collapses the selection to one item.
    clickRow(3);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{3}));
    // Control-pressing the only selected item empties the set and keeps the ID.
    log.clear();
    clickRowWith(Key::LEFT_CONTROL, 3);
    EXPECT_TRUE(list->getSelectedItemsIDs().empty());
    // The ID and the set disagree here, so the ID alone does not tell whether a row is selected.
    EXPECT_EQ(list->getSelectedItemID(), 3);
    EXPECT_EQ(log.count(MessageType::BRING_TO_BACK), 1u);
}

TEST_F(ListTest, ShiftWithNothingSelectedRunsFromTheFirstItem) {
    List* list = makeList(6, Vector(100.0f, 300.0f));
    list->setMultiSelect(true);
    clickRowWith(Key::LEFT_SHIFT, 3);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{0, 1, 2, 3}));
    // The range starts at 0 for want of an anchor, but no item becomes the selected one: the set
    // holds four IDs while the ID stays -1.
    EXPECT_EQ(list->getSelectedItemID(), -1);
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getSelectedItem(); }), "No item is selected.");
    // Without multi-select the modifiers are ignored.
    list->setMultiSelect(false);
    clickRowWith(Key::LEFT_SHIFT, 5);
    EXPECT_EQ(list->getSelectedItemsIDs(), (IDs{5}));
    EXPECT_EQ(list->getSelectedItem(), list->getItem(5));
}

TEST_F(ListTest, PointerMessagesOfItemsBecomeListNotifications) {
    List* list = makeList(4);
    list->setHighlight(List::HIGHLIGHT_HOVER);
    moveToRow(1);
    EXPECT_EQ(log.types(), std::vector<unsigned int>{MessageType::ACTIVATED});
    // Hovering is enough to set the handled ID; no press is needed.
    EXPECT_EQ(list->getHandledItemID(), 1);
    EXPECT_TRUE(list->getHighlightSurfaces()[1]->isVisible());
    log.clear();
    moveToRow(2);
    // Leaving row 1 is reported as TEXT_EDITED, ahead of the ACTIVATED for entering row 2. The log
    // is cleared between steps because the whole sequence is compared.
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::TEXT_EDITED, MessageType::ACTIVATED}));
    EXPECT_FALSE(list->getHighlightSurfaces()[1]->isVisible());
    EXPECT_EQ(list->getHandledItemID(), 2);
    log.clear();
    press(1);
    release(1);
    // A click with button 1 is reported as VALUE_CHANGED and selects nothing.
    EXPECT_EQ(log.types(), std::vector<unsigned int>{MessageType::VALUE_CHANGED});
    log.clear();
    press();
    release();
    press();
    release();
    // The second click selects again, though the item is already selected, and also counts as a
    // double press.
    EXPECT_EQ(log.count(MessageType::SELECTED), 2u);
    EXPECT_EQ(log.count(MessageType::DOUBLE_PRESSED), 1u);
    EXPECT_EQ(list->getSelectedItemID(), 2);
    EXPECT_EQ(list->getSelectedItemsIDs(), IDs{2});
}

TEST_F(ListTest, MessagesOfADisabledItemChangeNothing) {
    List* list = makeList(4);
    list->getItem(1)->setEnabled(false);
    clickRow(1);
    // Even moving onto the disabled row stays silent and leaves the handled ID alone.
    EXPECT_TRUE(log.received.empty());
    EXPECT_EQ(list->getSelectedItemID(), -1);
    EXPECT_EQ(list->getHandledItemID(), -1);
    clickRow(2);
    EXPECT_EQ(list->getSelectedItemID(), 2);
}

TEST_F(ListTest, NamesRemovalAndStaleIDs) {
    List* list = makeList(0);
    for (const char* name : {"a", "b", "a"}) {
        list->addItem(new Row(root(), name, 14.0f), true);
    }
    // Names need not be unique: a lookup gives the first match, or -1 for none.
    EXPECT_EQ(list->getItemID("a"), 0);
    EXPECT_EQ(list->getItemID("c"), -1);
    EXPECT_EQ(list->getItem("b"), list->getItem(1));
    // The lookup's -1 becomes 4294967295 as a 32-bit unsigned ID, and that number ends up in the
    // message.
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getItem("c"); }), "Invalid item ID \"4294967295\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { list->removeItem(7); }), "Invalid item ID \"7\".");

    // Selecting 2 and then 1 leaves 1 selected and handled and 2 as the previous ID, which the
    // checks on stale IDs need.
    list->setSelectedItemID(2, false);
    list->setSelectedItem("b", false);
    AbstractListItem* second = list->getItem(2);
    // The first "a" goes, so "b" moves from 1 to 0 and the second "a" from 2 to 1. The selection
    // is cleared, not moved along with "b".
    list->removeItem("a");
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItem(1), second);
    EXPECT_EQ(list->getItemID("a"), 1);
    EXPECT_EQ(list->getSelectedItemID(), -1);
    EXPECT_TRUE(list->getSelectedItemsIDs().empty());
    // The handled and previous IDs stay as they were: 1 still names an item,
    // 2 no longer does and counts as none.
    EXPECT_EQ(list->getHandledItemID(), 1);
    EXPECT_EQ(list->getPreviouslySelectedItemID(), 2);
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getPreviouslySelectedItem(); }), "No item was selected.");
    list->clearItems();
    EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(testsupport::thrownMessage([&] { list->getHandledItem(); }), "No item has been handled.");
    // The removed items go after the frame's update pass.
    root().runFrame();
}

TEST_F(ListTest, ScrollingMovesTheRowsAndIsAnnounced) {
    List* list = makeList(10);
    list->setScrolledLength(30);
    EXPECT_EQ(log.count(MessageType::SCROLLED), 1u);
    // Row 0 spans 0 to 20, so at 30 the view starts 10 into row 1, and the offset is 20 - 30 =
    // -10.
    EXPECT_EQ(list->getTopItemID(), 1u);
    EXPECT_EQ(list->getTopItemOffset(), -10.0f);
    EXPECT_FALSE(list->getItem(0)->isVisible());
    EXPECT_EQ(list->getItem(1)->getPosition(), Vector(1.0f, -10.0f));
    // The wheel over an item scrolls the list through its scroll bar.
    moveToRow(2);
    // With the list scrolled by 30, the pointer is at 50 + 30 = 80 in the content, where item 4
    // begins, not over item 2. The wheel needs just some row beneath it.
    orvek::input::Event wheel(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    wheel.setMouseWheelScrollDistance(Vector(0.0f, -1.0f, 0.0f, 1.0f));
    feed(wheel);
    // A wheel distance of -1 adds 40 to the 30, and at 70 row 3, which spans 60 to 80, is at the
    // top.
    EXPECT_EQ(list->getScrollBar()->getScrolledLength(), 70u);
    EXPECT_EQ(log.count(MessageType::SCROLLED), 2u);
    EXPECT_EQ(list->getTopItemID(), 3u);
}

// One screen of the list, text and value widgets, saved for a person to look at.
TEST_F(ListTest, OneScreenOfTheListTextAndValueWidgets) {
    // The pointer position and pixel samples further down depend on the places given to the
    // widgets here, so moving one means adapting them too.
    orvek::gui::GUIFactory& factory = root().getFactory();
    auto ownedList = factory.createList();
    List* list = ownedList.get();
    list->setPosition(Vector(10.0f, 10.0f));
    list->setDimension(Vector(180.0f, 120.0f));
    root().addChild(std::move(ownedList));
    for (int i = 0; i < 9; ++i) {
        list->addItem(factory.createListItem("row", orvek::video::Text("City " + std::to_string(i)),
                                             orvek::video::Text(std::to_string(i + 1) + "."),
                                             orvek::video::Text("<style color='Gold'/>" + std::to_string(i * 7))),
                      false);
    }
    list->refresh();
    list->setSelectedItemID(1, false);

    orvek::gui::DropList* drop = root().addChild(factory.createDropList(Vector(210.0f, 10.0f), Vector(160.0f, 24.0f)));
    for (const char* name : {"Small", "Medium", "Large", "Huge"}) {
        drop->addItem(factory.createListItem(name, orvek::video::Text(name), orvek::video::Text(""),
                                             orvek::video::Text("")));
    }
    drop->setSelectedItemID(2, false);

    auto ownedBox = factory.createTextBox();
    orvek::gui::TextBox* box = ownedBox.get();
    box->setPosition(Vector(400.0f, 10.0f));
    box->setCaption(orvek::video::Text("New Tarsune"));
    root().addChild(std::move(ownedBox));
    auto ownedText = factory.createTextField();
    orvek::gui::TextField* text = ownedText.get();
    text->setPosition(Vector(400.0f, 50.0f));
    text->setDimension(Vector(220.0f, 110.0f));
    root().addChild(std::move(ownedText));
    for (int i = 0; i < 12; ++i) {
        text->add(orvek::video::Text::fromPlainText("Turn " + std::to_string(i) + ": the rains return."), false);
    }

    auto ownedProgress = factory.createProgressBar();
    orvek::gui::ProgressBar* progress = ownedProgress.get();
    progress->setPosition(Vector(10.0f, 150.0f));
    progress->setDimension(Vector(180.0f, 20.0f));
    progress->setStartColor(orvek::core::Color(1.0f, 0.0f, 0.0f));
    progress->setEndColor(orvek::core::Color(0.0f, 1.0f, 0.0f));
    progress->setPercentage(0.5);
    progress->setCaption(orvek::video::Text("Growth"));
    root().addChild(std::move(ownedProgress));
    auto ownedSlider = factory.createPercentageSlider();
    orvek::gui::PercentageSlider* slider = ownedSlider.get();
    slider->setPosition(Vector(10.0f, 180.0f));
    slider->setDimension(Vector(180.0f, 20.0f));
    root().addChild(std::move(ownedSlider));

    auto ownedScrollable = factory.createScrollableField();
    orvek::gui::ScrollableField* scrollable = ownedScrollable.get();
    scrollable->setPosition(Vector(10.0f, 220.0f));
    scrollable->setDimension(Vector(300.0f, 120.0f));
    root().addChild(std::move(ownedScrollable));
    // The content is wider than the field's 300 but lower than its 120, so it overflows sideways
    // and not downwards.
    scrollable->setScrollableContentDimension(Vector(600.0f, 80.0f));
    scrollable->addChild(factory.createLabel(Vector(10.0f, 10.0f), Vector(0.0f, 0.0f),
                                             orvek::video::Text("A wide technology tree")));

    auto* graph = new orvek::gui::Graph(root());
    graph->setPosition(Vector(400.0f, 220.0f));
    graph->setDimension(Vector(220.0f, 120.0f));
    root().addChild(graph);
    const std::vector<double> economy = {1, 3, 4, 4, 6, 9, 12};
    const std::vector<double> military = {0, 1, 5, 2, 3, 4, 3};
    graph->add(economy, orvek::core::Color::GOLD);
    graph->add(military, orvek::core::Color::RED);
    // Building comes after both series have been added, so that the graph covers the two of them.
    graph->build();

    root().sendQueuedMessages();
    // This point lies in the drop list, which spans 210 to 370 across and 10 to 34 down. The press
    // is held while the frames run, so the picture shows the list open.
    moveTo(250.0f, 22.0f);
    press();
    for (int i = 0; i < 15; ++i) {
        frame(16);
    }
    ASSERT_TRUE(drop->isOpen());
    const std::vector<unsigned char> picture = draw();
    saveArtefact("ListAndValueWidgets.png");
    // The selected row's highlight (yellow) over the list.
    const Vector row = list->getHighlightSurfaces()[1]->getAbsolutePosition();
    EXPECT_EQ(pixel(picture, int(row.getX()) + 100, int(row.getY()) + 2), (std::vector<unsigned char>{255, 255, 0}));
    // The progress bar's half is yellow, which tints the cyan test texture green;
    // the other half shows the field.
    EXPECT_EQ(pixel(picture, 60, 160), (std::vector<unsigned char>{0, 160, 0}));
    // The bar runs from x = 10 to 190, so its filled half ends at about 100: the sample at 60 is
    // inside it and this one at 150 is past it.
    EXPECT_EQ(pixel(picture, 150, 160), (std::vector<unsigned char>{20, 20, 20}));
    release();
}

} // namespace
