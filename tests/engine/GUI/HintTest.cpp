#include "engine/GUI/Hint.h"

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Component;
using orvek::gui::Hint;
using widgettesting::v;

class HintTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        hint = root().getHintObject();
        first = hinted(v(100.0f, 100.0f), "First hint");
        second = hinted(v(200.0f, 100.0f), "Second hint");
        plain = root().addChild(root().getFactory().createComponent(v(300.0f, 100.0f), v(50.0f, 50.0f)));
    }
    Component* hinted(const orvek::core::Vector& position, const char* text) {
        auto ownedComponent = root().getFactory().createComponent(position, v(50.0f, 50.0f));
        Component* component = ownedComponent.get();
        component->setHint(orvek::video::Text(text), true);
        root().addChild(std::move(ownedComponent));
        return component;
    }
    // Runs updates of the given length until the time has passed.
    void run(unsigned int milliseconds, unsigned int step = 25) {
        for (unsigned int done = 0; done < milliseconds; done += step) {
            frame(step);
        }
    }

    Hint* hint = nullptr;
    Component* first = nullptr;
    Component* second = nullptr;
    Component* plain = nullptr;
};

TEST_F(HintTest, ShowsAfterTheDelayAndFadesIn) {
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getBlendFactor(), 0.0);
    moveTo(110.0f, 120.0f);
    EXPECT_EQ(hint->getHint(), first->getHint());
    EXPECT_EQ(hint->getPosition(), v(124.0f, 134.0f)) << "the cursor plus the displacement";
    run(225);
    EXPECT_FALSE(hint->isVisible()) << "before 250 ms";
    frame(25);
    EXPECT_TRUE(hint->isVisible()) << "at 250 ms";
    EXPECT_EQ(hint->getBlendFactor(), 0.0) << "the fade starts now";
    run(100);
    EXPECT_NEAR(hint->getBlendFactor(), 0.8, 1e-9);
    frame(25);
    EXPECT_EQ(hint->getBlendFactor(), 1.0) << "125 ms later";

    // The content sits in the content area, sized to its text, at most 250 wide.
    Component* content = first->getHint();
    EXPECT_EQ(content->getMaxDimension(), v(250.0f, 0.0f));
    EXPECT_TRUE(content->isAutoSize());
    const orvek::core::Vector size = content->getDimension();
    EXPECT_EQ(hint->getStoredDimension(), v(size.getX() + 6.0f, size.getY() + 6.0f));

    // The hint follows the cursor within the component.
    moveTo(120.0f, 125.0f);
    EXPECT_EQ(hint->getPosition(), v(134.0f, 139.0f));
}

TEST_F(HintTest, MovingToAnotherHintShowsItAtOnceAndLeavingFadesOut) {
    moveTo(110.0f, 110.0f);
    run(400);
    ASSERT_EQ(hint->getBlendFactor(), 1.0);
    moveTo(210.0f, 110.0f);
    EXPECT_EQ(hint->getHint(), second->getHint());
    frame(25);
    EXPECT_TRUE(hint->isVisible()) << "the second shows at the next update";

    // Away from hints: it fades out over 125 ms, keeping its content meanwhile.
    moveTo(310.0f, 110.0f);
    EXPECT_FALSE(hint->isVisible());
    run(100);
    EXPECT_NEAR(hint->getBlendFactor(), 0.2, 1e-9);
    EXPECT_EQ(hint->getHint(), second->getHint());
    frame(25);
    EXPECT_NEAR(hint->getBlendFactor(), 0.0, 1e-9) << "faded out after 125 ms";
    EXPECT_EQ(hint->getHint(), second->getHint()) << "forgotten at an update after the fade";
    run(50);
    EXPECT_EQ(hint->getBlendFactor(), 0.0);
    EXPECT_EQ(hint->getHint(), nullptr);
    EXPECT_EQ(hint->getContent().getChildrenCount(), 0u);
    EXPECT_NE(second->getHint(), nullptr) << "still the component's own";

    // A new request after that waits for the delay again.
    moveTo(110.0f, 110.0f);
    run(200);
    EXPECT_FALSE(hint->isVisible());
    run(50);
    EXPECT_TRUE(hint->isVisible());
}

// A component that takes every mouse event without focusing, as the map's
// scroll and drag controllers do under the whole screen.
class Catcher : public Component {
public:
    explicit Catcher(orvek::gui::GUI& gui)
        : Component(gui, v(0.0f, 0.0f), v(640.0f, 480.0f)) {}
    bool handle() override { return getInput().getMouse()->isEvent(); }
};

TEST_F(HintTest, LeavingOntoAComponentThatTakesTheMoveWithoutFocusHidesTheHint) {
    auto* catcher = new Catcher(root());
    root().addChild(catcher);
    catcher->bringToBack();
    root().sendQueuedMessages();
    moveTo(110.0f, 110.0f);
    run(400);
    ASSERT_TRUE(hint->isVisible());
    ASSERT_EQ(root().getFocus(), first);
    moveTo(500.0f, 400.0f);
    EXPECT_NE(root().getFocus(), first);
    EXPECT_FALSE(hint->isVisible());
    run(200);
    EXPECT_EQ(hint->getBlendFactor(), 0.0);
}

// Lies under the whole screen and shows a hint of its own for each move
// over it without taking focus or the move, as the map shows the hint of the
// tile under the pointer.
class Ground : public Component {
public:
    explicit Ground(orvek::gui::GUI& gui) : Component(gui, v(0.0f, 0.0f), v(640.0f, 480.0f)) {
        tile.setHint(orvek::video::Text("Tile"), true);
    }
    bool handle() override {
        if (getInput().getMouse()->isMove()) {
            getGUI().showHint(tile.getHint());
        }
        return false;
    }
    Component tile{getGUI(), v(0.0f, 0.0f), v(0.0f, 0.0f)};
};

TEST_F(HintTest, LeavingOntoWhatShowsItsOwnHintForTheSameMoveKeepsThatHint) {
    auto* ground = new Ground(root());
    root().addChild(ground);
    ground->bringToBack();
    root().sendQueuedMessages();
    moveTo(110.0f, 110.0f);
    run(400);
    ASSERT_EQ(hint->getHint(), first->getHint());
    ASSERT_EQ(root().getFocus(), first);
    // One move from the component onto the ground: the component's hint
    // gives way to the ground's, which shows after the delay.
    moveTo(500.0f, 400.0f);
    EXPECT_EQ(root().getFocus(), nullptr);
    EXPECT_EQ(hint->getHint(), ground->tile.getHint()) << "leaving the component took the ground's hint away";
    run(400);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getBlendFactor(), 1.0);
    // Back onto a component without a hint: nothing shows.
    moveTo(310.0f, 110.0f);
    EXPECT_EQ(root().getFocus(), plain);
    EXPECT_FALSE(hint->isVisible());
}

// Only a hint shown for the move itself outlasts the leave: one that stood
// before it, though not the component's own, goes with the focus.
TEST_F(HintTest, LeavingOntoNothingHidesAHintShownBeforeTheMove) {
    moveTo(110.0f, 110.0f);
    run(400);
    ASSERT_EQ(root().getFocus(), first);
    root().showHint(second->getHint());
    run(100);
    ASSERT_TRUE(hint->isVisible());
    ASSERT_EQ(hint->getHint(), second->getHint());
    moveTo(500.0f, 400.0f);
    EXPECT_EQ(root().getFocus(), nullptr);
    EXPECT_FALSE(hint->isVisible()) << "a hint of before the move stays once the pointer left every component";
}

TEST_F(HintTest, ContentWithAWidthOfItsOwnKeepsIt) {
    std::unique_ptr<orvek::gui::Label> made = root().getFactory().createLabel(orvek::video::Text("Narrow"));
    orvek::gui::Label* label = made.get();
    label->setMaxDimension(v(120.0f, 0.0f));
    first->setHint(std::move(made));
    moveTo(110.0f, 110.0f);
    EXPECT_EQ(hint->getHint(), label);
    EXPECT_EQ(label->getMaxDimension(), v(120.0f, 0.0f));
}

TEST_F(HintTest, StaysInsideTheScreen) {
    Component* corner = hinted(v(590.0f, 430.0f), "A hint near the corner of the screen");
    moveTo(630.0f, 470.0f);
    const orvek::core::Vector position = hint->getPosition();
    const orvek::core::Vector size = hint->getDimension();
    EXPECT_EQ(hint->getHint(), corner->getHint());
    EXPECT_LE(position.getX() + size.getX(), WIDTH);
    EXPECT_LE(position.getY() + size.getY(), HEIGHT);
    EXPECT_LT(position.getX(), 644.0f);
}

// A component the hint keeps clear of is never covered while it shows: the
// hint goes above the cursor instead, comes back beside it when the
// component hides, moves off it when it shows under a hint already up, and
// forgets it once it is destroyed.
TEST_F(HintTest, KeepsClearOfAComponentWhileItShows) {
    auto ownedPane = root().getFactory().createComponent(v(90.0f, 140.0f), v(300.0f, 200.0f));
    Component* pane = ownedPane.get();
    root().addChild(std::move(ownedPane));
    hint->keepClearOf(*pane);
    const auto covers = [&] {
        const orvek::core::Vector at = hint->getAbsolutePosition();
        const orvek::core::Vector size = hint->getStoredDimension();
        const orvek::core::Vector& other = pane->getAbsolutePosition();
        const orvek::core::Vector& extent = pane->getStoredDimension();
        return at.getX() < other.getX() + extent.getX() && other.getX() < at.getX() + size.getX() &&
               at.getY() < other.getY() + extent.getY() && other.getY() < at.getY() + size.getY();
    };
    moveTo(110.0f, 120.0f);
    run(300);
    ASSERT_EQ(hint->getHint(), first->getHint());
    ASSERT_TRUE(hint->isVisible());
    ASSERT_GT(124.0f + hint->getStoredDimension().getY(), 140.0f) << "beside the cursor it would cover the pane";
    EXPECT_FALSE(covers());
    EXPECT_LE(hint->getPosition().getY() + hint->getStoredDimension().getY(), 120.0f) << "above the cursor";
    EXPECT_EQ(hint->getPosition().getX(), 124.0f);

    pane->setVisible(false, false);
    moveTo(111.0f, 120.0f);
    EXPECT_EQ(hint->getPosition(), v(125.0f, 134.0f)) << "beside the cursor again";
    pane->setVisible(true, false);
    frame(25);
    EXPECT_FALSE(covers()) << "shown under the hint, the pane pushes it off";

    root().removeChild(pane);
    delete pane;
    moveTo(112.0f, 120.0f);
    frame(25);
    EXPECT_EQ(hint->getPosition(), v(126.0f, 134.0f));
}

TEST_F(HintTest, DisablingHidesAndIgnoresRequests) {
    moveTo(110.0f, 110.0f);
    run(300);
    ASSERT_TRUE(hint->isVisible());
    hint->setEnabled(false);
    EXPECT_FALSE(hint->isVisible());
    Component* before = hint->getHint();
    moveTo(210.0f, 110.0f);
    EXPECT_EQ(hint->getHint(), before) << "requests are ignored";
    hint->show(nullptr);
    EXPECT_EQ(hint->getHint(), before) << "null ones too";
    hint->toggleEnabled();
    EXPECT_TRUE(hint->isEnabled());
    moveTo(110.0f, 110.0f);
    EXPECT_EQ(hint->getHint(), first->getHint());
    run(300);
    EXPECT_TRUE(hint->isVisible());
    hint->toggleEnabled();
    EXPECT_FALSE(hint->isEnabled());
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(HintTest, ContentOfADestroyedOwnerGoesAfterTheFade) {
    // The content asks for updates of its own, so it is in the root's updater
    // set when the hint deletes it during the update pass.
    Component* content = first->getHint();
    content->setBlendFactor(1.0);
    root().sendQueuedMessages();
    ASSERT_TRUE(root().isUpdater(content));
    moveTo(110.0f, 110.0f);
    run(300);
    ASSERT_EQ(hint->getHint(), content);

    root().removeChild(first);
    delete first; // the shown content passes to the hint object
    EXPECT_TRUE(hint->isDeleteHint());
    EXPECT_EQ(hint->getHint(), content);
    moveTo(310.0f, 110.0f);
    run(200);
    EXPECT_EQ(hint->getHint(), nullptr);
    EXPECT_FALSE(hint->isDeleteHint());
    EXPECT_FALSE(root().isUpdater(content)) << "no updater left behind";
    run(100);
}

TEST_F(HintTest, AnOwnedContentIsDeletedWhenReplaced) {
    moveTo(110.0f, 110.0f);
    run(300);
    root().removeChild(first);
    delete first;
    ASSERT_TRUE(hint->isDeleteHint());
    moveTo(210.0f, 110.0f);
    EXPECT_EQ(hint->getHint(), second->getHint());
    EXPECT_FALSE(hint->isDeleteHint());
    run(100);
}

} // namespace
