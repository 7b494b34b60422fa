/*
 * Uses its own blend factor as a clock and copies it to the visible members. Hiding and showing
 * itself at the two ends makes the inherited fade run down and up.
 */
#include "engine/GUI/Blink.h"

namespace orvek::gui {

namespace {

// A full fade takes 2000 ms, so a 100 ms update moves the factor by 0.05 and the half range takes
// ten of them.
constexpr unsigned int PERIOD = 2000;

} // namespace

Blink::Blink(GUI& gui) : Component(gui, ZERO, ZERO), blinking(false) {
    setVisible(false, false);
    setBlendFactor(1.0);
    setBlendDuration(PERIOD);
    setInteractive(false);
    setProgressive(true);
}

Blink::~Blink() {
    for (Component* member : members) {
        member->removeWatcher(*this);
    }
}

void Blink::add(Component& member) {
    members.push_back(&member);
    member.addWatcher(*this);
}

void Blink::forgetWatched(const orvek::core::Watched& watched) {
    std::erase_if(members, [&watched](const Component* member) {
        return static_cast<const orvek::core::Watched*>(member) == &watched;
    });
}

void Blink::update(unsigned int elapsed) {
    if (!blinking) {
        for (Component* member : members) {
            // Waits until a member has faded in completely, so the pulse does not cut its fade
            // short.
            if (member->isVisible() && member->getBlendFactor() == 1.0) {
                blinking = true;
                break;
            }
        }
        return;
    }
    Component::update(elapsed);
    const double factor = getBlendFactor();
    if (factor <= 0.5) {
        setVisible(true, true);
    } else if (factor == 1.0) {
        setVisible(false, true);
    }
    const double pulse = getBlendFactor();
    bool anyVisible = false;
    for (Component* member : members) {
        if (member->isVisible()) {
            member->setBlendFactor(pulse);
            anyVisible = true;
        }
    }
    if (!anyVisible) {
        blinking = false;
        // The next pulse starts from full opacity again.
        setBlendFactor(1.0);
    }
}

} // namespace orvek::gui
