/*
 * Checks the basic component against a small GUI test bed: mouse messages, focus, clipping, size,
 * blending, hints, cloning and placement. Events are made current in the input module and passed
 * straight to the component's handle(), which updates cursor and focus state and sends messages
 * that a log collects. Other effects go through the GUI's message queue, so several tests empty
 * that queue before they look at it. Time comes from the test bed's clock or from the argument of
 * update(), which keeps double presses and fades exact.
 */
#include "engine/GUI/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GUI/Container.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::Component;
using orvek::gui::Container;
using orvek::gui::MessageType;
using guitesting::MessageLog;
using guitesting::Testbed;

// Makes one scripted event current and offers it to the component directly.
bool offer(Testbed& bed, Component& component, const orvek::input::Event& event) {
    // The order matters: the event is queued, hasNext() takes it up, and the mouse reads it before
    // the component handles it. Without the mouse update the component would still see the old
    // cursor position.
    bed.input->getEventManager()->add(event);
    EXPECT_TRUE(bed.input->getEventManager()->hasNext(*bed.input->getKeyboard()));
    bed.input->getMouse()->update();
    return component.handle();
}

// Button 0 is the left one and 1 the right one. The event is given no position, so tests move the
// cursor over the component first.
orvek::input::Event mouseEvent(int type, int button = 0) {
    orvek::input::Event event(type);
    event.setMouseButton(button);
    return event;
}

orvek::input::Event moveTo(int x, int y) {
    orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
    event.setMousePositionX(x);
    event.setMousePositionY(y);
    return event;
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component covers x from 10 to 50 and y from 10 to 30; the cursor positions in the
        // tests are chosen around these edges.
        component = new Component(*bed.gui, Vector(10.0f, 10.0f), Vector(40.0f, 20.0f));
        bed.gui->addChild(component);
        component->addReceiver(&log);
        // A component outside the clip box does not count as under the cursor, so the box is made
        // large enough for all of it.
        bed.gui->setClipBoxField(orvek::core::Box(Vector(0.0f, 0.0f), Vector(1280.0f, 720.0f)));
        // Empties the queue, so that tests which inspect it do not find messages left from the
        // set-up.
        bed.gui->sendQueuedMessages();
    }

    Testbed bed;
    MessageLog log;
    Component* component = nullptr;
};

TEST_F(ComponentTest, LeftPressesWithinTheIntervalMakeADoublePress) {
    struct Case {
        std::vector<unsigned int> gaps;
        std::vector<unsigned int> expected;
    };
    const unsigned int P = MessageType::PRESSED;
    const unsigned int D = MessageType::DOUBLE_PRESSED;
    // The gaps are the milliseconds between presses, and 500 still counts. With {500, 100} the
    // second press completes a double press and uses it up, so the third, though only 100 later,
    // is a plain press again.
    const std::vector<Case> cases = {
        {{501}, {P, P}},
        {{500}, {P, P, D}},
        {{10}, {P, P, D}},
        {{500, 100}, {P, P, D, P}},
        {{600, 600}, {P, P, P}},
    };
    for (const Case& c : cases) {
        log.clear();
        bed.now = 100000;
        offer(bed, *component, moveTo(20, 20));
        offer(bed, *component, mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS));
        for (unsigned int gap : c.gaps) {
            bed.now += gap;
            offer(bed, *component, mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS));
        }
        EXPECT_EQ(log.typesAmong({P, D}), c.expected) << c.gaps.front();
        // A long pause separates the cases.
        bed.now += 100000;
        // This press is logged after the comparison, and the clear() at the top of the loop
        // removes it before the next case.
        offer(bed, *component, mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS));
    }
}

TEST_F(ComponentTest, ButtonsAndTheWheelMapToTheirMessages) {
    struct Case {
        orvek::input::Event event;
        std::vector<unsigned int> expected;
    };
    orvek::input::Event wheel(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    wheel.setMouseWheelScrollDistance(Vector(0.0f, -2.0f, 0.0f, 1.0f));
    // The third button and a move inside the component send none of the listed messages, yet
    // handle() still returns true for them.
    const std::vector<Case> cases = {
        {mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS, 1), {MessageType::RIGHT_PRESSED}},
        {mouseEvent(orvek::input::EventType::MOUSE_BUTTON_RELEASE, 1), {MessageType::RIGHT_RELEASED}},
        {mouseEvent(orvek::input::EventType::MOUSE_BUTTON_RELEASE, 0), {MessageType::RELEASED}},
        {mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS, 2), {}},
        {wheel, {MessageType::WHEEL_SCROLLED}},
        {moveTo(21, 21), {}},
    };
    // Entering the component here sends HOVERED before the log is cleared. The move in the last
    // case therefore shows that moving on within it does not send HOVERED again.
    offer(bed, *component, moveTo(20, 20));
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(offer(bed, *component, c.event)) << c.event.getType();
        EXPECT_EQ(log.typesAmong({MessageType::PRESSED, MessageType::RELEASED, MessageType::RIGHT_PRESSED,
                                  MessageType::RIGHT_RELEASED, MessageType::WHEEL_SCROLLED, MessageType::HOVERED}),
                  c.expected)
            << c.event.getType();
        EXPECT_EQ(bed.gui->getFocus(), component);
    }
}

TEST_F(ComponentTest, TheWheelMessageCarriesTheDistance) {
    Vector received;
    log.onReceive = [&](const orvek::core::Message& message) {
        if (message == MessageType::WHEEL_SCROLLED) {
            // The data pointer has no type of its own, so the message type is checked before the
            // cast. The vector is copied during delivery, so the later comparison does not need
            // the message to live on.
            received = *static_cast<const Vector*>(message.getData());
        }
    };
    offer(bed, *component, moveTo(20, 20));
    orvek::input::Event wheel(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    wheel.setMouseWheelScrollDistance(Vector(1.0f, -3.0f, 0.0f, 1.0f));
    offer(bed, *component, wheel);
    EXPECT_EQ(received, Vector(1.0f, -3.0f, 0.0f, 1.0f));
}

TEST_F(ComponentTest, AModalComponentTakesEveryEventWithoutSendingAnything) {
    component->setModal(true);
    orvek::input::Event key(orvek::input::EventType::KEY_PRESS);
    key.setKeyboardKey(65);
    EXPECT_TRUE(offer(bed, *component, key));
    // The cursor is far outside the component here, and the modal component takes the event all
    // the same.
    EXPECT_TRUE(offer(bed, *component, moveTo(500, 500)));
    EXPECT_TRUE(offer(bed, *component, mouseEvent(orvek::input::EventType::MOUSE_BUTTON_PRESS)));
    EXPECT_TRUE(log.entries.empty());
    component->setModal(false);
    // The same key event is refused once the component is no longer modal, so the earlier result
    // came from the modal flag alone.
    EXPECT_FALSE(offer(bed, *component, key));
}

TEST_F(ComponentTest, OnlyAVisibleComponentInsideTheClipBoxIsUnderTheCursor) {
    // The corner itself, 10 + 40 and 10 + 20, still counts as inside; x = 51 further down does
    // not. The top left corner at (10, 10) counts as well.
    offer(bed, *component, moveTo(50, 30));
    EXPECT_TRUE(component->isUnderCursor());
    // The cursor stays at x = 50 while the clip box now ends at 30. The answer changes without a
    // new event, so the clip box is consulted on each call.
    bed.gui->setClipBoxField(orvek::core::Box(Vector(0.0f, 0.0f), Vector(30.0f, 30.0f)));
    EXPECT_FALSE(component->isUnderCursor());
    bed.gui->setClipBoxField(orvek::core::Box(Vector(0.0f, 0.0f), Vector(1280.0f, 720.0f)));
    offer(bed, *component, moveTo(51, 30));
    EXPECT_FALSE(component->isUnderCursor());
    offer(bed, *component, moveTo(10, 10));
    EXPECT_TRUE(component->isUnderCursor());
    component->setVisible(false, false);
    EXPECT_FALSE(component->isUnderCursor());
}

TEST_F(ComponentTest, DimensionsAreNeverNegativeAndAutoSizeClampsToTheLimits) {
    component->setDimension(Vector(-5.0f, 10.0f));
    // Only the negative width is raised to 0; the height of 10 is kept.
    EXPECT_EQ(component->getDimension(), Vector(0.0f, 10.0f));
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::DIMENSION_CHANGED}));

    struct Case {
        Vector minimum;
        Vector maximum;
        Vector dimension;
        Vector expected;
    };
    // A maximum of 0 means no upper limit on that axis. In the first case the width 150 is cut to
    // 100, and the height 10 is raised to 20 with no maximum to hold it. In the second the height
    // 30 stays and the width 10 becomes 50.
    const std::vector<Case> cases = {
        {Vector(50.0f, 20.0f), Vector(100.0f, 0.0f), Vector(150.0f, 10.0f), Vector(100.0f, 20.0f)},
        {Vector(50.0f, 20.0f), Vector(0.0f, 0.0f), Vector(10.0f, 30.0f), Vector(50.0f, 30.0f)},
        {Vector(0.0f, 0.0f), Vector(30.0f, 30.0f), Vector(40.0f, 40.0f), Vector(30.0f, 30.0f)},
    };
    for (const Case& c : cases) {
        Component sized(*bed.gui, Vector(0.0f, 0.0f), c.dimension);
        sized.setAutoSize(true);
        sized.setMinDimension(c.minimum);
        sized.setMaxDimension(c.maximum);
        // The setters only mark the component as modified. getDimension() applies the limits and
        // clears the mark, so the order of these three checks matters.
        EXPECT_TRUE(sized.isModified());
        EXPECT_EQ(sized.getDimension(), c.expected);
        EXPECT_FALSE(sized.isModified());
    }
}

TEST_F(ComponentTest, TheEffectiveBlendFactorFollowsVisibilityAndTheParent) {
    auto* parent = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 100.0f));
    bed.gui->addChild(parent);
    auto* child = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f));
    parent->addChild(child);
    // Without a factor of its own, a visible component counts as 1 and a hidden one as 0.
    EXPECT_EQ(child->getBlendFactor(), 1.0);
    child->setVisible(false, false);
    EXPECT_EQ(child->getBlendFactor(), 0.0);
    EXPECT_FALSE(child->isRendered());
    // A factor of its own outranks the visibility flag, which is why the hidden child is rendered
    // again.
    child->setBlendFactor(0.5);
    EXPECT_EQ(child->getBlendFactor(), 0.5);
    EXPECT_TRUE(child->isRendered());
    parent->setBlendFactor(0.25);
    // The parent's factor acts as a ceiling: the result is the smaller of 0.5 and 0.25, not their
    // product.
    EXPECT_EQ(child->getBlendFactor(), 0.25);
    // The fade step lowers a hidden component and raises a visible one.
    child->setBlendDuration(100);
    // 25 of 100 ms take 0.25 off the child's own 0.5, which now equals the parent's ceiling.
    child->update(25);
    EXPECT_DOUBLE_EQ(child->getBlendFactor(), 0.25);
    // A factor of -1 stands for none, so the ceiling is gone and the next check sees the child's
    // own 0.25.
    parent->setBlendFactor(-1.0);
    EXPECT_DOUBLE_EQ(child->getBlendFactor(), 0.25);
    // 50 ms would take off 0.5, more than is left, so the factor stops at 0.
    child->update(50);
    EXPECT_DOUBLE_EQ(child->getBlendFactor(), 0.0);
    child->setVisible(true, false);
    // 250 ms would add 2.5, and the factor stops at 1.
    child->update(250);
    EXPECT_DOUBLE_EQ(child->getBlendFactor(), 1.0);
    // With a duration of 0 the next update goes straight to the end value instead of dividing the
    // elapsed time by it.
    child->setBlendDuration(0);
    child->setVisible(false, false);
    child->update(1);
    EXPECT_DOUBLE_EQ(child->getBlendFactor(), 0.0);
}

TEST_F(ComponentTest, BlendFactorAndProgressiveQueueTheUpdaterRequests) {
    struct Case {
        bool progressive;
        double factor;
        std::vector<unsigned int> expected;
    };
    // Updates are needed while a component is progressive or has a blend factor set. Setting -1
    // therefore asks to stop only when it is not progressive, and a factor of 0 still counts as
    // set.
    const std::vector<Case> cases = {
        {false, 0.5, {MessageType::START_UPDATING}},
        {false, -1.0, {MessageType::STOP_UPDATING}},
        {true, -1.0, {}},
        {true, 0.0, {MessageType::START_UPDATING}},
    };
    for (const Case& c : cases) {
        Component probe(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
        if (c.progressive) {
            probe.setProgressive(true);
        }
        // Sends the request that setProgressive() may have queued, leaving only those of
        // setBlendFactor() to compare.
        bed.gui->sendQueuedMessages();
        probe.setBlendFactor(c.factor);
        std::vector<unsigned int> queued;
        for (const orvek::core::Message& message : bed.gui->getQueuedMessages()) {
            queued.push_back(message.getType());
        }
        EXPECT_EQ(queued, c.expected) << c.progressive << " " << c.factor;
        bed.gui->sendQueuedMessages();
        // The request takes effect when the queue is sent, not when the factor is set.
        EXPECT_EQ(bed.gui->isUpdater(&probe), c.progressive || c.factor != -1.0);
    }
    Component fading(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    fading.setBlendFactor(0.5);
    fading.setProgressive(false);
    // The factor of 0.5 still needs updates, so turning progressive off must not end with a stop
    // request.
    EXPECT_EQ(bed.gui->getQueuedMessages().back().getType(), MessageType::START_UPDATING);
}

TEST_F(ComponentTest, ACloneHasNoParentAndItsOwnHint) {
    // The hint's values differ from the component's own, so the copied hint cannot be confused
    // with its owner.
    component->setHint(std::make_unique<Component>(*bed.gui, Vector(1.0f, 2.0f), Vector(3.0f, 4.0f)));
    std::unique_ptr<Component> copy(component->clone());
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getAbsolutePosition(), Vector(10.0f, 10.0f));
    ASSERT_NE(copy->getHint(), nullptr);
    EXPECT_NE(copy->getHint(), component->getHint());
    EXPECT_EQ(copy->getHint()->getPosition(), Vector(1.0f, 2.0f));
    // Cloning leaves nothing in the queue, neither for the copy nor for its hint.
    EXPECT_TRUE(bed.gui->getQueuedMessages().empty());
}

TEST_F(ComponentTest, SettingTheHintItHoldsKeepsItAndANewOneReplacesIt) {
    auto* hint = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(3.0f, 4.0f));
    component->setHint(std::unique_ptr<Component>(hint));
    // The component already owns this hint, so the call has to recognise the pointer; replacing
    // the old hint as usual would delete the very one being set.
    component->setHint(std::unique_ptr<Component>(hint));
    EXPECT_EQ(component->getHint(), hint);
    EXPECT_EQ(hint->getDimension(), Vector(3.0f, 4.0f));
    // Both calls announce a change, the second one too, although the hint stayed the same.
    EXPECT_EQ(log.typesAmong({MessageType::HINT_CHANGED}).size(), 2u);
    component->setHint(orvek::video::Text(""), true);
    EXPECT_EQ(component->getHint(), nullptr);
}

TEST_F(ComponentTest, UnfocusClearsTheFocusOfAnyComponent) {
    offer(bed, *component, moveTo(20, 20));
    ASSERT_TRUE(component->isFocus());
    Component other(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    // This component never had the focus. The focus belongs to the GUI, so the call clears it for
    // whichever component holds it, and that one receives UNHOVERED.
    other.unfocus();
    EXPECT_EQ(bed.gui->getFocus(), nullptr);
    EXPECT_EQ(log.typesAmong({MessageType::HOVERED, MessageType::UNHOVERED}),
              (std::vector<unsigned int>{MessageType::HOVERED, MessageType::UNHOVERED}));
}

TEST_F(ComponentTest, RestrictToParentPullsBackOnlyAtTheRightAndBottomEdges) {
    auto* parent = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(300.0f, 200.0f));
    bed.gui->addChild(parent);
    struct Case {
        Vector position;
        Vector expected;
    };
    // The child is 50 by 20 in a parent of 300 by 200. At x = 280 it would end at 330, so it moves
    // back to 300 - 50 = 250; at y = 195 it moves to 200 - 20 = 180. A position of -20 is left
    // alone.
    const std::vector<Case> cases = {
        {Vector(280.0f, 10.0f), Vector(250.0f, 10.0f)},
        {Vector(-20.0f, 10.0f), Vector(-20.0f, 10.0f)},
        {Vector(10.0f, 195.0f), Vector(10.0f, 180.0f)},
    };
    for (const Case& c : cases) {
        auto* child = new Component(*bed.gui, c.position, Vector(50.0f, 20.0f));
        parent->addChild(child);
        child->setRestrictToParent(true);
        EXPECT_EQ(child->getPosition(), c.expected);
        // The parent sits at the origin, so relative and absolute positions agree.
        EXPECT_EQ(child->getAbsolutePosition(), c.expected);
    }
}

TEST_F(ComponentTest, AlignPlacesTheComponentInsideItsParent) {
    auto* parent = new Container(*bed.gui, Vector(100.0f, 100.0f), Vector(100.0f, 50.0f));
    bed.gui->addChild(parent);
    auto* child = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(20.0f, 10.0f));
    parent->addChild(child);
    child->center();
    // Centring halves the free space: (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20. The absolute
    // position adds the parent's (100, 100).
    EXPECT_EQ(child->getPosition(), Vector(40.0f, 20.0f));
    EXPECT_EQ(child->getAbsolutePosition(), Vector(140.0f, 120.0f));
    child->align(orvek::core::Alignment::BOTTOM_RIGHT);
    // The bottom right corner uses all the free space: 100 - 20 = 80 and 50 - 10 = 40.
    EXPECT_EQ(child->getPosition(), Vector(80.0f, 40.0f));
    Component orphan(*bed.gui, Vector(7.0f, 7.0f), Vector(1.0f, 1.0f));
    // Without a parent there is no area to align in, so the position stays as it was.
    orphan.center();
    EXPECT_EQ(orphan.getPosition(), Vector(7.0f, 7.0f));
}

TEST_F(ComponentTest, ADestroyedComponentWhoseHintIsShownHandsItToTheHintObject) {
    auto* shown = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(30.0f, 10.0f));
    component->setHint(std::unique_ptr<Component>(shown));
    // Moving the cursor onto the component makes the hint object show its hint, which the rest of
    // the test depends on.
    offer(bed, *component, moveTo(20, 20));
    orvek::gui::Hint& hintObject = *bed.gui->getHintObject();
    ASSERT_EQ(hintObject.getHint(), shown);
    delete component;
    component = nullptr;
    // The hint outlives its component: the hint object keeps the pointer and takes over the duty
    // to delete it.
    EXPECT_TRUE(hintObject.isDeleteHint());
    EXPECT_EQ(hintObject.getHint(), shown);
    // The hint fades out and is deleted by the hint object (checked by the leak checker).
    for (int i = 0; i < 40; ++i) {
        // Frames have to run for this, since the hint was still held right after the component was
        // deleted.
        bed.frames(1, 50);
    }
    EXPECT_EQ(hintObject.getHint(), nullptr);
    // The flag is reset along with the pointer, so a hint shown later is not deleted by mistake.
    EXPECT_FALSE(hintObject.isDeleteHint());
}

} // namespace
