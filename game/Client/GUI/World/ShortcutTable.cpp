/*
 * Keeps the shortcuts in the order they were added and runs the first that fits a key press, so of
 * two entries for the same key and mode the earlier one wins.
 */
#include "game/Client/GUI/World/ShortcutTable.h"

#include <utility>

#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"

namespace tarsune::client::gui::world {

void ShortcutTable::addControl(int key, Action action) { shortcuts.push_back({key, true, std::move(action)}); }

void ShortcutTable::addPlain(int key, Action action) { shortcuts.push_back({key, false, std::move(action)}); }

bool ShortcutTable::handle(const orvek::input::Keyboard& keyboard) const {
    if (!keyboard.isKeyPress()) {
        return false;
    }
    for (const Shortcut& shortcut : shortcuts) {
        const bool pressed = shortcut.control
                                 ? keyboard.isKeysPress(shortcut.key, orvek::input::Key::LEFT_CONTROL) ||
                                       keyboard.isKeysPress(shortcut.key, orvek::input::Key::RIGHT_CONTROL)
                                 : keyboard.isKeysPress(shortcut.key, std::vector<int>());
        if (pressed) {
            // The action must not add shortcuts to this table: a growing vector would move the
            // function while it runs.
            shortcut.action();
            return true;
        }
    }
    return false;
}

} // namespace tarsune::client::gui::world
