// A screen's shortcut table alone, over a keyboard without a window: a key
// with either Control key and nothing else, or a key with no other key held.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Input/Event.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Keyboard.h"
#include "game/Client/GUI/World/ShortcutTable.h"
#include "tests/support/KeyCodes.h"

namespace {

using tarsune::client::gui::world::ShortcutTable;
namespace keys = tarsune::testing::keys;

constexpr int KEY_E = 69;
constexpr int KEY_S = 83;
constexpr int KEY_F11 = 300;

TEST(ShortcutTableTest, AShortcutRunsForItsKeyWithExactlyItsModifier) {
    std::vector<std::string> ran;
    ShortcutTable table;
    table.addControl(KEY_E, [&ran] { ran.push_back("Ctrl+E"); });
    table.addControl(KEY_S, [&ran] { ran.push_back("Ctrl+S"); });
    table.addPlain(KEY_F11, [&ran] { ran.push_back("F11"); });
    struct Case {
        const char* name;
        std::vector<int> held;
        int type;
        int key;
        const char* runs;
    };
    const Case cases[] = {
        {"left Control", {keys::KEY_LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, KEY_E, "Ctrl+E"},
        {"right Control", {keys::KEY_RIGHT_CONTROL}, orvek::input::EventType::KEY_PRESS, KEY_S, "Ctrl+S"},
        {"no Control", {}, orvek::input::EventType::KEY_PRESS, KEY_E, ""},
        {"Control and Alt", {keys::KEY_LEFT_CONTROL, keys::KEY_LEFT_ALT}, orvek::input::EventType::KEY_PRESS, KEY_E,
         ""},
        {"both Controls", {keys::KEY_LEFT_CONTROL, keys::KEY_RIGHT_CONTROL}, orvek::input::EventType::KEY_PRESS,
         KEY_E, ""},
        {"a release", {keys::KEY_LEFT_CONTROL}, orvek::input::EventType::KEY_RELEASE, KEY_E, ""},
        {"a plain key alone", {}, orvek::input::EventType::KEY_PRESS, KEY_F11, "F11"},
        {"a plain key with Control", {keys::KEY_LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, KEY_F11, ""},
        {"a plain key with Shift", {keys::KEY_LEFT_SHIFT}, orvek::input::EventType::KEY_PRESS, KEY_F11, ""},
        {"a key without a shortcut", {keys::KEY_LEFT_CONTROL}, orvek::input::EventType::KEY_PRESS, keys::KEY_A, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        orvek::input::Event event(c.type);
        event.setKeyboardKey(c.key);
        orvek::input::Keyboard keyboard(event);
        for (int key : c.held) {
            keyboard.setKeyActive(key);
        }
        keyboard.updateActiveKeys();
        const std::string runs = c.runs;
        EXPECT_EQ(table.handle(keyboard), !runs.empty());
        EXPECT_EQ(ran, runs.empty() ? std::vector<std::string>() : std::vector<std::string>{runs});
    }
}

} // namespace
