// A screen's shortcut table alone, over a keyboard without a window: a key
// with either Control key and nothing else, or a key with no other key held.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Input/Event.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "game/Client/GUI/World/ShortcutTable.h"

namespace {

using orvek::input::Key;
using tarsune::client::gui::world::ShortcutTable;

// One table serves all the cases, so each callback only notes its name in ran, and a case passes
// when both that note and the result of handle match its row.
TEST(ShortcutTableTest, AShortcutRunsForItsKeyWithExactlyItsModifier) {
    std::vector<std::string> ran;
    ShortcutTable table;
    table.addControl(Key::E, [&ran] { ran.push_back("Ctrl+E"); });
    table.addControl(Key::S, [&ran] { ran.push_back("Ctrl+S"); });
    table.addPlain(Key::F11, [&ran] { ran.push_back("F11"); });
    // held lists the other keys that are down, key is the one the event carries, and an empty runs
    // means that no shortcut may run. "both Controls" is such a row: Ctrl+E runs with the left
    // Control alone, but with left and right held together handle has to return false and ran has
    // to stay empty.
    struct Case {
        const char* name;
        std::vector<int> held;
        int type;
        int key;
        const char* runs;
    };
    const Case cases[] = {
        {"left Control", {Key::LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, Key::E, "Ctrl+E"},
        {"right Control", {Key::RIGHT_CONTROL}, orvek::input::EventType::KEY_PRESS, Key::S, "Ctrl+S"},
        {"no Control", {}, orvek::input::EventType::KEY_PRESS, Key::E, ""},
        {"Control and Alt", {Key::LEFT_CONTROL, Key::LEFT_ALT}, orvek::input::EventType::KEY_PRESS, Key::E,
         ""},
        {"both Controls", {Key::LEFT_CONTROL, Key::RIGHT_CONTROL}, orvek::input::EventType::KEY_PRESS,
         Key::E, ""},
        {"a release", {Key::LEFT_CONTROL}, orvek::input::EventType::KEY_RELEASE, Key::E, ""},
        {"a plain key alone", {}, orvek::input::EventType::KEY_PRESS, Key::F11, "F11"},
        {"a plain key with Control", {Key::LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, Key::F11, ""},
        {"a plain key with Shift", {Key::LEFT_SHIFT}, orvek::input::EventType::KEY_PRESS, Key::F11, ""},
        {"a key without a shortcut", {Key::LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, Key::A, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The notes of the case before would otherwise be compared with this case's expectation.
        ran.clear();
        orvek::input::Event event(c.type);
        event.setKeyboardKey(c.key);
        orvek::input::Keyboard keyboard(event);
        for (int key : c.held) {
            keyboard.setKeyActive(key);
        }
        // The held keys are set one by one first, then taken over together, before the table looks
        // at the keyboard.
        keyboard.updateActiveKeys();
        const std::string runs = c.runs;
        EXPECT_EQ(table.handle(keyboard), !runs.empty());
        // Comparing the whole list also catches a callback that runs twice or a second shortcut
        // that runs along with the right one.
        EXPECT_EQ(ran, runs.empty() ? std::vector<std::string>() : std::vector<std::string>{runs});
    }
}

} // namespace
