#pragma once

#include <memory>

namespace orvek::input {

class EventManager;
class Keyboard;
class Mouse;

// The input module: the event queue that the display's window fills, and the
// keyboard and mouse views of the event being handled. Create it before the
// video module and delete it after.
class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    EventManager* getEventManager() const { return eventManager.get(); }
    Keyboard* getKeyboard() const { return keyboard.get(); }
    Mouse* getMouse() const { return mouse.get(); }

private:
    std::unique_ptr<EventManager> eventManager;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Mouse> mouse;
};

} // namespace orvek::input
