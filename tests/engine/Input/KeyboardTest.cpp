/*
 * Checks the two things the keyboard keeps: the current event, which answers questions about a
 * press, repeat, release or character, and the set of held keys, which lasts across events. Events
 * are queued in the event manager and reach the keyboard when hasNext takes them. A chord combines
 * both, as it needs the right press as the current event and exactly the listed keys held besides.
 */
#include "engine/Input/Keyboard.h"

#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/Input/InputTesting.h"

namespace {

using orvek::input::Event;
using orvek::input::EventType;
using orvek::input::Input;

using inputtesting::key;

// Queues the events and takes them all, the last one staying current.
void feed(Input& input, const std::vector<Event>& events) {
    for (const Event& event : events) {
        input.getEventManager()->add(event);
    }
    // The body is empty because hasNext does the work of taking an event and updating the
    // keyboard.
    while (input.getEventManager()->hasNext(*input.getKeyboard())) {
    }
}

TEST(Keyboard, ChordsNeedExactlyTheListedKeysHeld) {
    struct Case {
        const char* label;
        // Pressed in this order before the key under test and never released, so they are all
        // still held when the chord is checked.
        std::vector<int> held;
        int pressed;
        std::vector<int> chord;
        bool expected;
    };
    // The last case lists its modifiers in another order than they were pressed, so order must not
    // matter. Any held key that is not listed spoils the chord, be it a modifier or a letter.
    const Case cases[] = {
        {"Alt+Enter", {GLFW_KEY_LEFT_ALT}, GLFW_KEY_ENTER, {GLFW_KEY_LEFT_ALT}, true},
        {"right alt is another key", {GLFW_KEY_LEFT_ALT}, GLFW_KEY_ENTER, {GLFW_KEY_RIGHT_ALT}, false},
        {"shift held as well", {GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_SHIFT}, GLFW_KEY_ENTER, {GLFW_KEY_LEFT_ALT}, false},
        {"P alone", {}, GLFW_KEY_P, {}, true},
        {"P with another key held", {GLFW_KEY_Q}, GLFW_KEY_P, {}, false},
        {"three modifiers", {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_SHIFT}, GLFW_KEY_S,
         {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_LEFT_ALT}, true},
    };
    for (const Case& c : cases) {
        // A new input for each case, or keys held in one would spoil the chords of the next.
        Input input;
        std::vector<Event> events;
        for (int held : c.held) {
            events.push_back(key(EventType::KEY_PRESS, held));
        }
        events.push_back(key(EventType::KEY_PRESS, c.pressed));
        feed(input, events);
        const orvek::input::Keyboard& keyboard = *input.getKeyboard();
        EXPECT_EQ(keyboard.isKeysPress(c.pressed, c.chord), c.expected) << c.label;
        EXPECT_TRUE(keyboard.isKeyPress(c.pressed)) << c.label;
        // The pressed key counts as held too: three modifiers and S make 4.
        EXPECT_EQ(keyboard.getActiveKeyCount(), c.held.size() + 1) << c.label;
    }
    Input input;
    feed(input, {key(EventType::KEY_PRESS, GLFW_KEY_LEFT_ALT), key(EventType::KEY_PRESS, GLFW_KEY_ENTER)});
    // The same check with the keys given as separate arguments. Alt alone does not satisfy a chord
    // that also lists shift.
    EXPECT_TRUE(input.getKeyboard()->isKeysPress(GLFW_KEY_ENTER, GLFW_KEY_LEFT_ALT));
    EXPECT_FALSE(input.getKeyboard()->isKeysPress(GLFW_KEY_ENTER, GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_SHIFT));
}

TEST(Keyboard, HeldKeysFollowPressesAndReleasesOnly) {
    Input input;
    orvek::input::Keyboard& keyboard = *input.getKeyboard();
    EXPECT_FALSE(keyboard.isKeyPress()) << "the first current event is of no kind";
    EXPECT_FALSE(keyboard.isEvent());

    feed(input, {key(EventType::KEY_PRESS, GLFW_KEY_A), key(EventType::KEY_REPEAT, GLFW_KEY_A)});
    EXPECT_TRUE(keyboard.isKeyRepeat(GLFW_KEY_A));
    // The repeat has replaced the press as the current event, and it does not count the held key a
    // second time.
    EXPECT_FALSE(keyboard.isKeyPress());
    EXPECT_TRUE(keyboard.isEvent());
    EXPECT_EQ(keyboard.getActiveKeyCount(), 1u);

    feed(input, {key(EventType::KEY_RELEASE, GLFW_KEY_B)});
    EXPECT_TRUE(keyboard.isKeyRelease(GLFW_KEY_B));
    EXPECT_FALSE(keyboard.isKeyActive(GLFW_KEY_B));
    EXPECT_EQ(keyboard.getActiveKeyCount(), 1u) << "a release of a key never pressed changes nothing";

    Event character(EventType::CHARACTER);
    // A Unicode code point, here the letter e with an acute accent. It leaves the held keys alone,
    // so A is still down.
    character.setKeyboardCharacter(0x00E9);
    feed(input, {character});
    EXPECT_TRUE(keyboard.isCharacter());
    EXPECT_FALSE(keyboard.isKeyPress());
    EXPECT_EQ(keyboard.getCharacter(), 0x00E9u);

    feed(input, {key(EventType::KEY_RELEASE, GLFW_KEY_A)});
    EXPECT_EQ(keyboard.getActiveKeyCount(), 0u);

    // Codes outside the table are ignored.
    keyboard.setKeyActive(-1);
    // One past the last valid code, 348, which is accepted below.
    keyboard.setKeyActive(349);
    EXPECT_FALSE(keyboard.isKeyActive(349));
    EXPECT_EQ(keyboard.getActiveKeyCount(), 0u);
    // Set directly, without an event, so the count of 2 comes from these calls alone.
    keyboard.setKeyActive(348);
    keyboard.setKeyActive(GLFW_KEY_Z);
    EXPECT_EQ(keyboard.getActiveKeyCount(), 2u);
    keyboard.resetActiveKeys();
    EXPECT_EQ(keyboard.getActiveKeyCount(), 0u);
}

} // namespace
