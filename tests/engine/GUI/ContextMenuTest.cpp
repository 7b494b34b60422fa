/*
 * Drives the root's context menu with a scripted cursor and checks its rows, its place on the
 * screen, its choices and its closing. The fixture adds an owner button and a recorder of the
 * menu's messages; open() then moves the cursor, fills the menu and names the owner, in that
 * order, because naming a component is what opens it. A press on a row reports a choice, while a
 * press elsewhere closes the menu and travels on to what lies beneath.
 */
#include "engine/GUI/ContextMenu.h"

#include <memory>

#include "engine/GUI/Button.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Component;
using orvek::gui::ContextMenu;
using orvek::gui::MessageType;
using widgettesting::v;

// The caption is given as markup, so "<br/>" may stand in it; an empty icon string is used for
// rows without a picture.
ContextMenu::Item item(const char* caption, const char* icon, const char* name) {
    return ContextMenu::Item{orvek::video::Text(caption), icon, name};
}

class ContextMenuTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        // The base has to be set up first, since root() is used from the next line on.
        WidgetTest::SetUp();
        menu = root().getContextMenu();
        auto ownedOwner = root().getFactory().createButton(orvek::video::Text("Owner"));
        // The plain pointer is taken before the button is moved into the root, which owns it from
        // then on.
        owner = ownedOwner.get();
        owner->setPosition(v(300.0f, 300.0f));
        root().addChild(std::move(ownedOwner));
        menu->addReceiver(&recorder);
    }
    // Opens the menu with three items at the cursor and lets it fade in.
    void open(float x, float y) {
        // The menu opens at the cursor, so the cursor has to be in place before the component is
        // set.
        moveTo(x, y);
        // Lets a test open the menu repeatedly without piling up the rows of earlier openings.
        menu->clearItems();
        menu->addItem(item("Attack", "", "attack"));
        menu->addItem(item("Move", "Test/Picture", "move"));
        menu->addItem(item("Two<br/>lines", "", "lines"));
        // Comes after the items, as an empty menu would stay closed.
        menu->setComponent(owner);
        for (int i = 0; i < 4; ++i) {
            frame(100);
        }
    }
    ContextMenu* menu = nullptr;
    // Owned by the root; a test that deletes the button has to reset this pointer.
    orvek::gui::Button* owner = nullptr;
    widgettesting::Recorder recorder;
};

TEST_F(ContextMenuTest, RowsAndTheirPlaces) {
    EXPECT_FALSE(menu->isVisible());
    open(100.0f, 80.0f);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getPosition(), v(101.0f, 81.0f)) << "just below and right of the cursor";
    EXPECT_EQ(menu->getStoredDimension(), v(120.0f, 60.0f)) << "its width kept, one item height a row";
    EXPECT_EQ(menu->getBackground()->getStoredDimension(), v(120.0f, 60.0f));
    EXPECT_EQ(menu->getHighlight()->getStoredDimension(), v(120.0f, 20.0f));
    ASSERT_EQ(menu->getLabels().size(), 3u);
    ASSERT_EQ(menu->getHitAreas().size(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        const float y = 20.0f * static_cast<float>(i);
        EXPECT_EQ(menu->getLabels()[i]->getPosition(), v(20.0f, y));
        // The label starts at 20 and leaves 5 free at the right: 120 - 20 - 5 = 95.
        EXPECT_EQ(menu->getLabels()[i]->getStoredDimension(), v(95.0f, 20.0f));
        EXPECT_EQ(menu->getLabels()[i]->getAlignment(), orvek::core::Alignment::CENTER_LEFT);
        EXPECT_EQ(menu->getHitAreas()[i]->getPosition(), v(0.0f, y));
        EXPECT_EQ(menu->getHitAreas()[i]->getStoredDimension(), v(120.0f, 20.0f));
        EXPECT_EQ(menu->getIcons()[i]->getPosition(), v(2.0f, y + 2.0f));
        EXPECT_FALSE(menu->getIcons()[i]->isVisible()) << "the root's menu shows no icons";
    }
    // The picture is set on the hidden icon all the same.
    EXPECT_EQ(menu->getIcons()[1]->getTexture(), &videoModule().getTextureManager()->get("Test/Picture"));
    // Captions are matched whole and with their markup, and names by exact case; a miss gives
    // null.
    EXPECT_EQ(menu->getItemFromCaption("Two<br/>lines"), menu->getItem(2));
    EXPECT_EQ(menu->getItemFromCaption("Two"), nullptr);
    EXPECT_EQ(menu->getItemFromName("move"), menu->getItem(1));
    EXPECT_EQ(menu->getItemFromName("Move"), nullptr);
    // An index just past the last row gives null instead of throwing.
    EXPECT_EQ(menu->getItem(3), nullptr);
    EXPECT_EQ(menu->getItemCount(), 3u);

    // Fewer items remove the last rows.
    menu->clearItems();
    menu->addItem(item("Only", "", "only"));
    // The two surplus rows are gone after a single new item.
    EXPECT_EQ(menu->getLabels().size(), 1u);
    EXPECT_EQ(menu->getChildrenCount(), 5u) << "background, highlight and one row of three";
    menu->clearItems();
    EXPECT_EQ(menu->getStoredDimension(), v(120.0f, 0.0f));
    EXPECT_EQ(menu->getSelectedItemID(), -1);
}

TEST_F(ContextMenuTest, OpeningNeedsItemsAndAComponent) {
    menu->setComponent(owner);
    EXPECT_FALSE(menu->isVisible()) << "no items";
    // The component is remembered although the menu did not open.
    EXPECT_EQ(menu->getComponent(), owner);
    menu->addItem(item("One", "", "one"));
    // Now there is an item but no component, the other half of the condition.
    menu->setComponent(nullptr);
    EXPECT_FALSE(menu->isVisible());
    menu->setComponent(owner);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(ContextMenuTest, NearTheEdgesItIsShiftedOntoTheScreen) {
    struct Case {
        float x;
        float y;
        orvek::core::Vector position;
    };
    // The menu is 120 by 60 on a screen of 640 by 480, so its corner can be at most (520, 420).
    // From (600, 100) it would reach 721, hence x becomes 520 while y stays 101; the last case is
    // shifted both ways.
    const std::vector<Case> cases = {
        {600.0f, 100.0f, v(520.0f, 101.0f)},
        {100.0f, 460.0f, v(101.0f, 420.0f)},
        {639.0f, 479.0f, v(520.0f, 420.0f)},
    };
    for (const Case& c : cases) {
        open(c.x, c.y);
        EXPECT_EQ(menu->getPosition(), c.position) << c.x << ", " << c.y;
    }
}

TEST_F(ContextMenuTest, AChoiceIsReportedOnce) {
    open(100.0f, 80.0f);
    moveTo(150.0f, 110.0f); // the second row
    // The menu starts at y 81 and its rows are 20 high, so the second covers 101 to 121 and
    // contains 110.
    EXPECT_TRUE(menu->getHighlight()->isVisible());
    EXPECT_EQ(menu->getHighlight()->getPosition(), v(0.0f, 20.0f));
    moveTo(150.0f, 130.0f); // the third row
    EXPECT_EQ(menu->getHighlight()->getPosition(), v(0.0f, 40.0f));
    moveTo(150.0f, 111.0f);
    // Forgets what opening and moving sent, so that the counts below concern the choice.
    recorder.clear();
    // The press itself makes the choice. Selection and component stay readable after the menu has
    // closed.
    press();
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u);
    EXPECT_EQ(menu->getSelectedItemID(), 1);
    ASSERT_NE(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(menu->getSelectedItem()->name, "move");
    EXPECT_EQ(menu->getComponent(), owner);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->getHighlight()->isVisible());
    // The release belongs to the same click and must not report the choice again.
    release();
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u);
}

TEST_F(ContextMenuTest, APressElsewhereClosesItAndGoesOn) {
    open(100.0f, 80.0f);
    widgettesting::Recorder heard;
    owner->addReceiver(&heard);
    // While open, other events are the menu's: the owner below it hears nothing.
    moveTo(310.0f, 310.0f);
    // The cursor is over the owner, which covers this point, yet it gains no focus.
    EXPECT_EQ(root().getFocus(), nullptr);
    keyPress(65);
    keyRelease(65);
    EXPECT_TRUE(heard.received.empty());
    EXPECT_TRUE(menu->isVisible());
    press();
    EXPECT_FALSE(menu->isVisible());
    // Closing this way leaves nothing selected, and no choice is reported.
    EXPECT_EQ(menu->getSelectedItemID(), -1);
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 0u);
    EXPECT_EQ(heard.count(MessageType::PRESSED), 1u) << "the press reaches what lies beneath";
    EXPECT_TRUE(owner->isPressed());
}

TEST_F(ContextMenuTest, IconsCentredInTheRowSquare) {
    // This menu hangs in no tree and is owned by the test. Its rows are 24 high, so the given
    // height of 20 gives way to 48 for two of them.
    auto withIcons = std::make_unique<ContextMenu>(root(), v(0.0f, 0.0f), v(150.0f, 20.0f), 24.0f, true,
                                                   v(16.0f, 16.0f));
    moveTo(10.0f, 10.0f);
    withIcons->addItem(item("A", "Test/Picture", "a"));
    withIcons->addItem(item("B", "", "b"));
    EXPECT_EQ(withIcons->getStoredDimension(), v(150.0f, 48.0f));
    // Half of what the icon leaves of the row: (24 - 16) / 2 = 4, and 24 + 4 = 28 for the second
    // row.
    EXPECT_EQ(withIcons->getIcons()[0]->getPosition(), v(4.0f, 4.0f));
    EXPECT_EQ(withIcons->getIcons()[1]->getPosition(), v(4.0f, 28.0f));
    EXPECT_EQ(withIcons->getIcons()[1]->getStoredDimension(), v(16.0f, 16.0f));
    EXPECT_TRUE(withIcons->getIcons()[0]->isVisible());
    EXPECT_EQ(withIcons->getLabels()[1]->getPosition(), v(24.0f, 24.0f));
    // The label begins after a square of the row's height: 150 - 24 - 5 = 121.
    EXPECT_EQ(withIcons->getLabels()[1]->getStoredDimension(), v(121.0f, 24.0f));
}

} // namespace

TEST_F(ContextMenuTest, APressOfAnyButtonElsewhereClosesIt) {
    for (int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        open(100.0f, 80.0f);
        // Clear of both the menu and the owner button.
        moveTo(500.0f, 20.0f);
        ASSERT_TRUE(menu->isVisible());
        press(which);
        EXPECT_FALSE(menu->isVisible());
        // Ends the click so that the next pass starts with no button held down.
        release(which);
    }
}

TEST_F(ContextMenuTest, ItsComponentDeletedFirstClosesItAndIsForgotten) {
    open(100.0f, 80.0f);
    ASSERT_TRUE(menu->isVisible());
    // The button is deleted while the menu is open on it, so the menu must drop its pointer or it
    // would keep a dangling one.
    delete owner;
    owner = nullptr;
    EXPECT_EQ(menu->getComponent(), nullptr);
    EXPECT_FALSE(menu->isVisible());
    // The next frames and a new opening work on.
    frame(100);
    moveTo(120.0f, 90.0f);
    // A plain component serves as well as a button. The items are still there, so naming it is
    // enough to open the menu.
    Component* other = root().addChild(root().getFactory().createComponent(v(0.0f, 0.0f), v(10.0f, 10.0f)));
    menu->setComponent(other);
    EXPECT_EQ(menu->getComponent(), other);
    EXPECT_TRUE(menu->isVisible());
}
