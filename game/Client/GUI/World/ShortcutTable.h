#pragma once

#include <functional>
#include <vector>

namespace orvek::input {
class Keyboard;
}

namespace tarsune::client::gui::world {

// The keys of a screen's own commands: each shortcut is a key pressed either
// with one of the Control keys and nothing else, or with no other key held.
class ShortcutTable {
public:
    using Action = std::function<void()>;

    // The key pressed with the left or the right Control key.
    void addControl(int key, Action action);
    // The key pressed with no other key held.
    void addPlain(int key, Action action);
    // Runs the action of the first shortcut the keyboard's key press makes;
    // true when one ran.
    bool handle(const orvek::input::Keyboard& keyboard) const;

private:
    struct Shortcut {
        int key;
        bool control;
        Action action;
    };

    std::vector<Shortcut> shortcuts;
};

} // namespace tarsune::client::gui::world
