#pragma once

#include <deque>

#include "engine/Input/Event.h"

namespace orvek::input {

class Keyboard;

// The current event and the queue of events waiting behind it. The window's
// callbacks append, the main loop takes them one at a time. Main thread only.
class EventManager {
public:
    EventManager();

    // Appends a copy at the end of the queue.
    void add(const Event& event);
    // Makes the first queued event current, lets the keyboard update its held
    // keys from it and removes it from the queue; false when the queue is empty.
    bool hasNext(Keyboard& keyboard);
    const Event& get() const { return current; }
    const std::deque<Event>& getAll() const { return queue; }
    bool isQuit() const;

private:
    Event current;
    std::deque<Event> queue;
};

} // namespace orvek::input
