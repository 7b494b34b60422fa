/*
 * Hands out queued events in the order they were added. hasNext sets current before it calls the
 * keyboard, which would otherwise update its keys from the previous event.
 */
#include "engine/Input/EventManager.h"

#include "engine/Input/EventType.h"
#include "engine/Input/Keyboard.h"

namespace orvek::input {

EventManager::EventManager() : current(EventType::NONE) {}

void EventManager::add(const Event& event) {
    queue.push_back(event);
}

bool EventManager::hasNext(Keyboard& keyboard) {
    if (queue.empty()) {
        return false;
    }
    current = queue.front();
    keyboard.updateActiveKeys();
    queue.pop_front();
    return true;
}

bool EventManager::isQuit() const {
    return current.getType() == EventType::QUIT;
}

} // namespace orvek::input
