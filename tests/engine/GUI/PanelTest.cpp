/*
 * Drives two overlapping panels through real input events and button presses, and checks what they
 * do with dragging, stacking order and visibility. The fixture builds both panels in the root and
 * attaches a recorder to the first, so a test can see which messages reached it as well as where
 * it ended up. Mouse positions are chosen from the overlap: a point left of x = 100 or above y =
 * 100 hits the first panel even while the second lies in front. The last test replaces the
 * fixture's panels with a screen of widgets, draws it and probes single pixels.
 */
#include "engine/GUI/Panel.h"

#include <iterator>

#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/ContextMenu.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Highlight.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::MessageType;
using orvek::gui::Panel;
using orvek::input::EventType;
using widgettesting::v;

// The panels cover (50, 50) to (350, 250) and (100, 100) to (400, 300). The second is added last
// and so starts in front.
class PanelTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        panel = new Panel(root(), v(50.0f, 50.0f), v(300.0f, 200.0f), "Settings", nullptr);
        other = new Panel(root(), v(100.0f, 100.0f), v(300.0f, 200.0f), "Other", nullptr);
        root().addChild(panel);
        root().addChild(other);
        // The queue is emptied before the recorder is attached, so messages queued by the set-up
        // are not among those it records.
        root().sendQueuedMessages();
        panel->addReceiver(&recorder);
    }
    // The panel drawn right below the hint object, which stays on top.
    orvek::gui::Component* topmost() { return *std::prev(root().getChildren().end(), 2); }

    Panel* panel = nullptr;
    Panel* other = nullptr;
    widgettesting::Recorder recorder;
};

// The title is 22 narrower than the panel: 300 gives 278 and 200 gives 178. The content area is 12
// narrower and 36 lower, so a panel of 200 by 120 leaves 188 by 84. Resizing has to lay out both
// again while the title keeps its place.
TEST_F(PanelTest, TheTitleSpansTheTopBetweenTheMargins) {
    orvek::gui::Label* title = panel->getTitle();
    EXPECT_EQ(title->getParent(), panel) << "outside the content area";
    EXPECT_EQ(title->getPosition(), v(10.0f, 5.0f));
    EXPECT_EQ(title->getStoredDimension(), v(278.0f, 20.0f));
    EXPECT_EQ(title->getAlignment(), orvek::core::Alignment::CENTER);
    EXPECT_EQ(title->getCaption().toString(), "Settings");
    EXPECT_EQ(panel->getContent().getPosition(), v(6.0f, 30.0f));
    panel->setDimension(v(200.0f, 120.0f));
    EXPECT_EQ(title->getStoredDimension(), v(178.0f, 20.0f));
    EXPECT_EQ(title->getPosition(), v(10.0f, 5.0f));
    EXPECT_EQ(panel->getContent().getStoredDimension(), v(188.0f, 84.0f));
}

TEST_F(PanelTest, DragsByItsTitleAndComesToTheFront) {
    // The second panel must be in front at first, or the check after the press would prove nothing
    // about raising.
    ASSERT_EQ(topmost(), other);
    moveTo(120.0f, 60.0f); // on the title, outside the other panel
    press();
    EXPECT_TRUE(panel->isMove());
    EXPECT_EQ(topmost(), panel);

    // One event and the state expected after it. For a button release, x holds the button's number
    // instead of a coordinate: 0 is the left button and 1 the right.
    struct Step {
        const char* name;
        int type;
        float x;
        float y;
        orvek::core::Vector position;
        bool moving;
    };
    // The drag keeps the offset between pointer and panel from the press at (120, 60). A move to
    // (150, 80) is 30 right and 20 down, so the panel goes from (50, 50) to (80, 70); (600, 400)
    // gives (530, 390) in the same way. The steps build on each other, so their order matters.
    const std::vector<Step> steps = {
        {"follows the mouse", EventType::MOUSE_MOVE, 150.0f, 80.0f, v(80.0f, 70.0f), true},
        {"also outside the panel", EventType::MOUSE_MOVE, 600.0f, 400.0f, v(530.0f, 390.0f), true},
        {"no motion", EventType::MOUSE_MOVE, 600.0f, 400.0f, v(530.0f, 390.0f), true},
        {"a key does not move it", EventType::KEY_PRESS, 0.0f, 0.0f, v(530.0f, 390.0f), true},
        {"the right button does not end it", EventType::MOUSE_BUTTON_RELEASE, 1.0f, 0.0f, v(530.0f, 390.0f), true},
        {"the left release ends it", EventType::MOUSE_BUTTON_RELEASE, 0.0f, 0.0f, v(530.0f, 390.0f), false},
        {"resting again", EventType::MOUSE_MOVE, 620.0f, 420.0f, v(530.0f, 390.0f), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        orvek::input::Event event(step.type);
        if (step.type == EventType::MOUSE_MOVE) {
            event.setMousePositionX(static_cast<int>(step.x));
            event.setMousePositionY(static_cast<int>(step.y));
        } else if (step.type == EventType::KEY_PRESS) {
            event.setKeyboardKey(65);
        } else {
            event.setMouseButton(static_cast<int>(step.x));
        }
        // Cleared for each step, so that the check below concerns this event alone.
        recorder.clear();
        feed(event);
        EXPECT_EQ(panel->getPosition(), step.position);
        EXPECT_EQ(panel->isMove(), step.moving);
        // Only steps that leave the drag running are checked for silence; the release that ends it
        // and the move after it are not.
        if (step.moving) {
            EXPECT_TRUE(recorder.received.empty()) << "consumed before the panel's own handling";
        }
    }
}

TEST_F(PanelTest, APressOnTheBodyOrOnAFixedPanelOnlyRaisesIt) {
    struct Case {
        const char* name;
        bool movable;
        float x;
        float y;
    };
    // The point (80, 140) lies in the first panel below its title and left of the second panel, so
    // the press reaches the body. The point (120, 60) would start a drag if the panel were
    // movable.
    for (const Case& c : {Case{"the body", true, 80.0f, 140.0f}, Case{"a fixed panel's title", false, 120.0f, 60.0f}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves the panel in front, so the other one is raised again before each
        // press.
        root().bringChildToFront(other);
        panel->setMovable(c.movable);
        moveTo(c.x, c.y);
        press();
        EXPECT_FALSE(panel->isMove());
        EXPECT_EQ(topmost(), panel);
        release();
        // A move after the release shows that the press left no drag behind.
        moveTo(c.x + 40.0f, c.y + 10.0f);
        EXPECT_EQ(panel->getPosition(), v(50.0f, 50.0f));
    }
}

TEST_F(PanelTest, TheVisibilityButtonShowsAndHidesIt) {
    auto ownedFirst = root().getFactory().createButton(orvek::video::Text("First"));
    orvek::gui::Button* first = ownedFirst.get();
    auto ownedSecond = root().getFactory().createButton(orvek::video::Text("Second"));
    orvek::gui::Button* second = ownedSecond.get();
    root().addChild(std::move(ownedFirst));
    root().addChild(std::move(ownedSecond));
    panel->setVisibilityButton(first);
    recorder.clear();
    // The two calls together stand for a click; the panel toggles once for the pair.
    first->setPressed(true, false);
    first->setPressed(false, true);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(recorder.count(MessageType::HIDDEN), 1u);
    // Put in front while the panel is hidden, so that the raise on showing can be told from the
    // old order.
    root().bringChildToFront(other);
    first->setPressed(true, false);
    first->setPressed(false, true);
    root().sendQueuedMessages();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(recorder.count(MessageType::SHOWN), 1u);
    EXPECT_EQ(topmost(), panel) << "raised when shown";

    // Binding a second button has to release the first, or both would toggle the panel.
    panel->setVisibilityButton(second);
    first->setPressed(true, false);
    first->setPressed(false, true);
    EXPECT_TRUE(panel->isVisible()) << "the first button no longer toggles it";
    second->setPressed(true, false);
    second->setPressed(false, true);
    EXPECT_FALSE(panel->isVisible());
    // The panel is hidden at this point, so a button that was still bound would show it again with
    // the next click.
    panel->setVisibilityButton(nullptr);
    second->setPressed(true, false);
    second->setPressed(false, true);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getVisibilityButton(), nullptr);
}

TEST_F(PanelTest, EitherTheVisibilityButtonOrThePanelMayGoFirst) {
    // A HUD rebinding its panels after deleting the old button.
    orvek::gui::Button* old = root().addChild(root().getFactory().createButton(orvek::video::Text("Old")));
    panel->setVisibilityButton(old);
    // The button is deleted while bound. The panel must drop its pointer by itself, as the getter
    // then shows.
    delete old;
    EXPECT_EQ(panel->getVisibilityButton(), nullptr);
    orvek::gui::Button* fresh = root().addChild(root().getFactory().createButton(orvek::video::Text("Fresh")));
    panel->setVisibilityButton(fresh);
    fresh->setPressed(true, false);
    fresh->setPressed(false, true);
    EXPECT_FALSE(panel->isVisible());

    // The panel deleted first leaves a button that still works on its own.
    other->setVisibilityButton(fresh);
    // Two panels shared the button until here. The click that follows must reach only the
    // remaining panel, which was hidden and becomes visible.
    delete other;
    other = nullptr;
    fresh->setPressed(true, false);
    fresh->setPressed(false, true);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(fresh->getWatcherCount(), 1u) << "only the remaining panel holds it";
    delete fresh;
    EXPECT_EQ(panel->getVisibilityButton(), nullptr);
}

// A screen of the widgets in the data set's own skin, saved for a person to look at.
TEST_F(PanelTest, DrawsAScreenOfWidgets) {
    // This skin lives only as long as the test body, so the fixture's skin is bound again at the
    // end, before this one is destroyed.
    orvek::gui::Skin game("Default", guitesting::skinPath());
    game.bind();
    // The fixture's panels are taken out and deleted so that they do not cover the widgets.
    root().removeChild(panel);
    root().removeChild(other);
    delete panel;
    delete other;
    orvek::gui::GUIFactory& factory = root().getFactory();
    Panel* shown = root().addChild(std::make_unique<Panel>(
        root(), v(20.0f, 20.0f), v(360.0f, 220.0f), "Widgets",
        factory.createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)));
    // Collects parts of different types under their common base, then hands them to the panel in
    // the order pushed. Raw pointers taken beforehand, such as plain, stay valid because moving a
    // unique_ptr does not move the widget.
    std::vector<std::unique_ptr<orvek::gui::Component>> parts;
    std::unique_ptr<orvek::gui::Button> ownedPlain = factory.createButton(orvek::video::Text("Button"));
    orvek::gui::Button* plain = ownedPlain.get();
    parts.push_back(std::move(ownedPlain));
    std::unique_ptr<orvek::gui::Button> pressed = factory.createButton(orvek::video::Text("Pressed"));
    pressed->setPressed(true, false);
    parts.push_back(std::move(pressed));
    std::unique_ptr<orvek::gui::Button> disabled = factory.createButton(orvek::video::Text("Disabled"));
    disabled->setEnabled(false);
    parts.push_back(std::move(disabled));
    std::unique_ptr<orvek::gui::CheckBox> checked = factory.createCheckBox();
    checked->setChecked(true, false);
    parts.push_back(std::move(checked));
    parts.push_back(factory.createCheckBox());
    std::unique_ptr<orvek::gui::ImageButton> picture = factory.createImageButton();
    picture->getImage()->setTexture("GUI/Cross");
    parts.push_back(std::move(picture));
    for (unsigned int direction = 0; direction < 4; ++direction) {
        std::unique_ptr<orvek::gui::ArrowButton> arrow = factory.createArrowButton();
        arrow->setDirection(direction);
        parts.push_back(std::move(arrow));
    }
    parts.push_back(factory.createImage(v(0.0f, 0.0f), v(48.0f, 48.0f), "GUI/Arrow"));
    for (std::unique_ptr<orvek::gui::Component>& part : parts) {
        shown->addChild(std::move(part));
    }
    orvek::gui::Button* highlighted = shown->addChild(factory.createButton(orvek::video::Text("Highlighted")));
    highlighted->setHighlighted(true);
    auto* pulse = new orvek::gui::Highlight(root());
    pulse->attachTo(*highlighted);

    // A context menu opened at (420, 40), and the hint of a button shown.
    moveTo(420.0f, 40.0f);
    orvek::gui::ContextMenu& menu = *root().getContextMenu();
    for (const char* caption : {"Attack", "Move", "Fortify"}) {
        menu.addItem(orvek::gui::ContextMenu::Item{orvek::video::Text(caption), "", caption});
    }
    plain->setHint(orvek::video::Text("A hint of a few words"), true);
    moveTo(plain->getAbsolutePosition().getX() + 10.0f, plain->getAbsolutePosition().getY() + 10.0f);
    // Opened after the hover: while open, the menu takes every event.
    menu.setComponent(shown);
    // Thirty frames of 25 ms make 750 ms, enough for the hint to blend in fully, which is checked
    // below.
    for (int i = 0; i < 30; ++i) {
        frame(25);
    }
    const std::vector<unsigned char> frame_ = draw();
    saveArtefact("Widgets.png");

    // Tells whether a pixel is anything but black. The channels are added as int, so bright pixels
    // do not wrap round to 0.
    auto lit = [&](const orvek::core::Vector& at) {
        const std::vector<unsigned char> p = pixel(frame_, int(at.getX()), int(at.getY()));
        return p[0] + p[1] + p[2] > 0;
    };
    // The panel covers (20, 20) to (380, 240), so this point is near its left edge.
    EXPECT_TRUE(lit(v(30.0f, 200.0f))) << "the panel";
    EXPECT_FALSE(lit(v(600.0f, 400.0f))) << "empty screen";
    EXPECT_TRUE(lit(menu.getAbsolutePosition() + v(60.0f, 30.0f))) << "the context menu";
    orvek::gui::Hint& hint = *root().getHintObject();
    EXPECT_EQ(hint.getBlendFactor(), 1.0);
    EXPECT_TRUE(lit(hint.getAbsolutePosition() + v(2.0f, 2.0f))) << "the hint";
    skin->bind();
    // Both were deleted above; the fixture must not keep pointers to them.
    panel = nullptr;
    other = nullptr;
}

} // namespace
