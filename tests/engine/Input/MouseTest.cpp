/*
 * Checks how the mouse turns queued events into a position, a move distance, button and wheel
 * state. Tests queue events by hand, so no window is needed, and step through them with next.
 * Distances depend on the position left by the move before, so the order of the events is part of
 * each expectation.
 */
#include "engine/Input/Mouse.h"

#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

using orvek::core::Vector;
using orvek::input::Event;
using orvek::input::EventType;
using orvek::input::Input;

Event move(int x, int y) {
    Event event(EventType::MOUSE_MOVE);
    event.setMousePositionX(x);
    event.setMousePositionY(y);
    return event;
}

// Takes the next event and lets the mouse see it, as the GUI does.
void next(Input& input) {
    // hasNext comes first because it takes the event that update then looks at. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(input.getEventManager()->hasNext(*input.getKeyboard()));
    input.getMouse()->update();
}

TEST(Mouse, PositionMoveDistanceAndModifier) {
    Input input;
    orvek::input::Mouse& mouse = *input.getMouse();
    input.getEventManager()->add(move(200, 100));
    input.getEventManager()->add(move(210, 90));
    input.getEventManager()->add(move(210, 90));
    next(input);
    EXPECT_EQ(mouse.getPosition(), Vector(200.0f, 100.0f, 0.0f, 1.0f));
    // The first move is measured from the origin, so its distance equals its position.
    EXPECT_EQ(mouse.getMoveDistance(), Vector(200.0f, 100.0f, 0.0f, 1.0f));
    next(input);
    // From (200, 100) to (210, 90) is 10 right and 10 up, with y growing downwards.
    EXPECT_EQ(mouse.getMoveDistance(), Vector(10.0f, -10.0f, 0.0f, 1.0f));
    next(input);
    EXPECT_EQ(mouse.getMoveDistance(), Vector(0.0f, 0.0f, 0.0f, 1.0f)) << "a frame without motion";
    EXPECT_TRUE(mouse.isMove());
    EXPECT_TRUE(mouse.isEvent());

    mouse.setModifier(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    // The modifier scales the last raw position without a new event: 210 * 0.5 = 105 and 90 * 0.5
    // = 45.
    EXPECT_EQ(mouse.getPosition(), Vector(105.0f, 45.0f, 0.0f, 1.0f)) << "at once";

    // Other events leave the position alone.
    Event button(EventType::MOUSE_BUTTON_PRESS);
    button.setMouseButton(GLFW_MOUSE_BUTTON_LEFT);
    input.getEventManager()->add(button);
    next(input);
    EXPECT_TRUE(mouse.isButtonPress(GLFW_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(mouse.isButtonPress(GLFW_MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(mouse.isButtonRelease());
    EXPECT_EQ(mouse.getPosition(), Vector(105.0f, 45.0f, 0.0f, 1.0f));
    EXPECT_TRUE(mouse.hasFocus());

    Event wheel(EventType::MOUSE_WHEEL_SCROLL);
    wheel.setMouseWheelScrollDistance(Vector(0.0f, -1.0f, 0.0f, 1.0f));
    input.getEventManager()->add(wheel);
    next(input);
    EXPECT_TRUE(mouse.isWheelScroll());
    EXPECT_EQ(mouse.getWheelScrollDistance(), Vector(0.0f, -1.0f, 0.0f, 1.0f));
}

TEST(Mouse, ZeroMotionOnlyWhenNoMoveWaits) {
    Input input;
    orvek::input::Mouse& mouse = *input.getMouse();
    input.getEventManager()->add(move(31, 7));
    next(input);
    mouse.setModifier(Vector(0.5f, 0.5f, 0.0f, 1.0f));

    // A waiting event of another type must not hold back the zero motion, so the queue grows to
    // two.
    input.getEventManager()->add(Event(EventType::KEY_PRESS));
    mouse.pushZeroMotion();
    ASSERT_EQ(input.getEventManager()->getAll().size(), 2u);
    const Event& pushed = input.getEventManager()->getAll().back();
    EXPECT_EQ(pushed.getType(), EventType::MOUSE_MOVE);
    // The pushed position is the scaled one: 31 * 0.5 = 15.5 becomes 15, and 7 * 0.5 = 3.5 becomes
    // 3.
    EXPECT_EQ(pushed.getMousePositionX(), 15) << "the position with its fraction dropped";
    EXPECT_EQ(pushed.getMousePositionY(), 3);
    mouse.pushZeroMotion();
    EXPECT_EQ(input.getEventManager()->getAll().size(), 2u) << "a waiting move is enough";
}

} // namespace
