/*
 * Answers questions about the keyboard from two sources: the event that currentEvent refers to,
 * read afresh at each call, and heldKeys, a bit set that outlasts single events. updateActiveKeys
 * carries a press or release from the first into the second. It has to run for an event before
 * isKeyActive or isKeysPress is asked about that event.
 */
#include "engine/Input/Keyboard.h"

#include "engine/Input/Event.h"
#include "engine/Input/EventType.h"

namespace orvek::input {

// Only a reference is kept, so the event object must outlive the keyboard.
Keyboard::Keyboard(const Event& currentEvent) : currentEvent(currentEvent) {}

bool Keyboard::isKeyPress() const {
    return currentEvent.getType() == EventType::KEY_PRESS;
}

bool Keyboard::isKeyPress(int key) const {
    return isKeyPress() && currentEvent.getKeyboardKey() == key;
}

bool Keyboard::isKeyRelease() const {
    return currentEvent.getType() == EventType::KEY_RELEASE;
}

bool Keyboard::isKeyRelease(int key) const {
    return isKeyRelease() && currentEvent.getKeyboardKey() == key;
}

bool Keyboard::isKeyRepeat() const {
    return currentEvent.getType() == EventType::KEY_REPEAT;
}

bool Keyboard::isKeyRepeat(int key) const {
    return isKeyRepeat() && currentEvent.getKeyboardKey() == key;
}

bool Keyboard::isCharacter() const {
    return currentEvent.getType() == EventType::CHARACTER;
}

unsigned int Keyboard::getCharacter() const {
    return currentEvent.getKeyboardCharacter();
}

// Compares the code without looking at the event type, so the caller must already know that the
// current event carries a key.
bool Keyboard::isKey(int key) const {
    return currentEvent.getKeyboardKey() == key;
}

int Keyboard::getKey() const {
    return currentEvent.getKeyboardKey();
}

bool Keyboard::isEvent() const {
    const int type = currentEvent.getType();
    return type == EventType::KEY_PRESS || type == EventType::KEY_RELEASE || type == EventType::KEY_REPEAT ||
           type == EventType::CHARACTER;
}

// The range check comes first because bitset::test throws for a position outside the set; -1 and
// 349 simply read as not held.
bool Keyboard::isKeyActive(int key) const {
    return isValid(key) && heldKeys.test(static_cast<std::size_t>(key));
}

bool Keyboard::isKeysPress(int key, const std::vector<int>& keys) const {
    if (!isKeyPress(key)) {
        return false;
    }
    for (int other : keys) {
        if (!isKeyActive(other)) {
            return false;
        }
    }
    // The listed keys are all held by now, so a higher count means that some other key is down
    // too. For key 86 with the list {341}, two held keys give 2 == 1 + 1 and a third makes it
    // false. The press of key must already be in the set, and the list must contain neither key
    // nor duplicates, since the expected count is taken from its size.
    return heldKeys.count() == keys.size() + 1;
}

bool Keyboard::isKeysPress(int key, int key1) const {
    return isKeysPress(key, std::vector<int>{key1});
}

bool Keyboard::isKeysPress(int key, int key1, int key2) const {
    return isKeysPress(key, std::vector<int>{key1, key2});
}

bool Keyboard::isKeysPress(int key, int key1, int key2, int key3) const {
    return isKeysPress(key, std::vector<int>{key1, key2, key3});
}

void Keyboard::updateActiveKeys() {
    if (currentEvent.getType() == EventType::KEY_PRESS) {
        setKeyActive(currentEvent.getKeyboardKey());
    } else if (currentEvent.getType() == EventType::KEY_RELEASE) {
        setKeyInactive(currentEvent.getKeyboardKey());
    }
}

void Keyboard::setKeyActive(int key) {
    if (isValid(key)) {
        heldKeys.set(static_cast<std::size_t>(key));
    }
}

void Keyboard::setKeyInactive(int key) {
    if (isValid(key)) {
        heldKeys.reset(static_cast<std::size_t>(key));
    }
}

void Keyboard::resetActiveKeys() {
    heldKeys.reset();
}

} // namespace orvek::input
