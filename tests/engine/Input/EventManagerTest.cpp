/*
 * Checks that events come out in the order they were added, and that hasNext is the step that
 * moves on: it makes the next event current and passes it to the keyboard, while get and isQuit
 * only look at the current one.
 */
#include "engine/Input/EventManager.h"

#include "engine/Input/Event.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "tests/engine/Input/InputTesting.h"

namespace {

using orvek::input::Event;
using orvek::input::EventType;
using orvek::input::Input;

using inputtesting::key;

TEST(EventManager, HandsOutEventsInOrder) {
    Input input;
    orvek::input::EventManager& events = *input.getEventManager();
    EXPECT_FALSE(events.hasNext(*input.getKeyboard()));
    // Before any event has been taken, the current one is an empty event, so get can be called at
    // any time.
    EXPECT_EQ(events.get().getType(), EventType::NONE);
    EXPECT_EQ(events.get().getMouseWheelScrollDistance(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));

    events.add(Event(EventType::QUIT));
    events.add(key(EventType::KEY_PRESS, GLFW_KEY_ESCAPE));
    // Counts events that are waiting; none has been taken yet.
    EXPECT_EQ(events.getAll().size(), 2u);
    ASSERT_TRUE(events.hasNext(*input.getKeyboard()));
    EXPECT_TRUE(events.isQuit());
    ASSERT_TRUE(events.hasNext(*input.getKeyboard()));
    EXPECT_FALSE(events.isQuit());
    EXPECT_TRUE(input.getKeyboard()->isKeyPress(GLFW_KEY_ESCAPE));
    EXPECT_FALSE(events.hasNext(*input.getKeyboard()));
    EXPECT_TRUE(input.getKeyboard()->isKeyPress(GLFW_KEY_ESCAPE)) << "the last event stays current";
}

} // namespace
