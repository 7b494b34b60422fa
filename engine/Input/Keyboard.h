#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

namespace orvek::input {

class Event;

// The keyboard's view of the current event, and the keys held down. Key codes
// are GLFW's, 0 to 348; queries and setters ignore codes outside that range.
class Keyboard {
public:
    static constexpr std::size_t KEY_COUNT = 349;

    explicit Keyboard(const Event& currentEvent);

    bool isKeyPress() const;
    bool isKeyPress(int key) const;
    bool isKeyRelease() const;
    bool isKeyRelease(int key) const;
    bool isKeyRepeat() const;
    bool isKeyRepeat(int key) const;
    bool isCharacter() const;
    unsigned int getCharacter() const;
    bool isKey(int key) const;
    int getKey() const;
    // A key, character or repeat event.
    bool isEvent() const;

    bool isKeyActive(int key) const;
    std::size_t getActiveKeyCount() const { return heldKeys.count(); }
    const std::bitset<KEY_COUNT>& getKeyStatus() const { return heldKeys; }
    // A press of key while exactly the keys of the list (and key itself) are held.
    bool isKeysPress(int key, const std::vector<int>& keys) const;
    bool isKeysPress(int key, int key1) const;
    bool isKeysPress(int key, int key1, int key2) const;
    bool isKeysPress(int key, int key1, int key2, int key3) const;

    // A press marks the current event's key held, a release clears it.
    void updateActiveKeys();
    void setKeyActive(int key);
    void setKeyInactive(int key);
    void resetActiveKeys();

private:
    static bool isValid(int key) { return key >= 0 && static_cast<std::size_t>(key) < KEY_COUNT; }

    std::bitset<KEY_COUNT> heldKeys;
    const Event& currentEvent;
};

} // namespace orvek::input
