/*
 * Shows one component at a time in a small box beside the pointer, after a delay and with a fade.
 * A call to show stores the content, sizes and places the box and starts the timer; update later
 * makes it visible, and drops the content once it has faded out. The pointer hint names the
 * current content, and deleteHint tells whether the box must delete it. Placement avoids the
 * components registered through keepClearOf where it can.
 */
#include "engine/GUI/Hint.h"

#include <algorithm>

#include "engine/GUI/GUI.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

const Vector Hint::DISPLACEMENT_DEFAULT(14.0f, 14.0f, 0.0f, 1.0f);

Hint::Hint(GUI& gui)
    : ContentContainer(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)),
                       nullptr),
      displacement(DISPLACEMENT_DEFAULT),
      delayTimer(DELAY),
      enabled(true),
      deleteHint(false) {
    setBackgroundSurface("hint");
    stayOnTop = true;
    setRestrictToParent(true);
    forceHandle = true;
    setProgressive(true);
    setBlendFactor(0.0);
    blendDuration = FADE_DURATION;
    setVisible(false, true);
    // Limits the width to 250; the 0 leaves the height without a limit.
    setMaxDimension(Vector(250.0f, 0.0f));
}

Hint::~Hint() {
    // The content is taken out of the container first, so that no child entry refers to the
    // component when it is deleted.
    detachContent();
    if (deleteHint) {
        delete hint;
    }
    hint = nullptr;
}

void Hint::detachContent() {
    content->clearChildren();
}

void Hint::show(Component* value) {
    if (!enabled) {
        return;
    }
    // A null value only starts the fade-out. The content stays in place until update finds the box
    // fully transparent, so it does not vanish in the middle of the fade.
    if (value == nullptr) {
        if (delayTimer.isRunning()) {
            delayTimer.stop();
            delayTimer.reset();
        }
        setVisible(false, true);
        return;
    }
    // Showing the same component again keeps it; only a different one replaces and deletes owned
    // content.
    if (deleteHint && hint != value) {
        detachContent();
        delete hint;
        hint = nullptr;
        deleteHint = false;
    }
    ++showings;
    hint = value;
    detachContent();
    // A zero maximum counts as unset and takes over the box's own limit. This has to come before
    // auto size, whose result is then read for the content dimension and used by place.
    if (value->getMaxDimension() == Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
        value->setMaxDimension(maxDimension);
    }
    value->setAutoSize(true);
    value->setPosition(Vector(0.0f, 0.0f));
    content->addChild(value);
    setContentDimension(value->getDimension());
    place();
    // A running timer is not restarted, so repeated calls do not keep pushing the hint back.
    if (!delayTimer.isRunning()) {
        delayTimer.reset();
        delayTimer.start();
    }
}

void Hint::update(unsigned int elapsed) {
    Component::update(elapsed);
    delayTimer.update(elapsed);
    if (hint == nullptr) {
        return;
    }
    if (!keptClear.empty()) {
        // What it keeps clear of may have grown or shown since the cursor moved.
        place();
    }
    // Both tests are needed: a hint still waiting for its delay is transparent too, but its timer
    // is running.
    if (!delayTimer.isRunning() && getBlendFactor() == 0.0) {
        detachContent();
        if (deleteHint) {
            delete hint;
            deleteHint = false;
        }
        hint = nullptr;
        return;
    }
    // While the box is still partly visible, new content does not wait for the full delay again.
    if (getBlendFactor() > 0.0) {
        delayTimer.setRemainingTime(0);
    }
    if (delayTimer.isTriggered()) {
        setVisible(true, true);
        delayTimer.stop();
    }
}

void Hint::setEnabled(bool value) {
    enabled = value;
    if (!value) {
        setVisible(false, true);
    }
}

void Hint::toggleEnabled() {
    const bool wasEnabled = enabled;
    enabled = !enabled;
    if (wasEnabled) {
        setVisible(false, true);
    }
}

// Lets go of the component without deleting it. A component other than the current one is ignored.
void Hint::forgetContent(Component* value) {
    if (value != nullptr && hint == value) {
        hint = nullptr;
        deleteHint = false;
    }
}

bool Hint::handle() {
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (mouse.getMoveDistance().getX() != 0.0f || mouse.getMoveDistance().getY() != 0.0f) {
        place();
    }
    return false;
}

void Hint::keepClearOf(Component& component) {
    // Drops links that have become null, and the loop below skips duplicates, so repeated calls do
    // not grow the list.
    keptClear.erase(std::remove_if(keptClear.begin(), keptClear.end(),
                                   [](const orvek::core::Link<Component>& link) { return link.get() == nullptr; }),
                    keptClear.end());
    for (const orvek::core::Link<Component>& link : keptClear) {
        if (link.get() == &component) {
            return;
        }
    }
    keptClear.emplace_back().set(&component);
}

Vector Hint::inside(const Vector& position) const {
    const Container* root = getParent();
    if (root == nullptr) {
        return position;
    }
    const Vector& room = root->getStoredDimension();
    const Vector& size = getStoredDimension();
    // In a room 800 wide, a box of 250 asked for at 700 moves to 550. The outer maximum puts a box
    // larger than the room at 0 instead of at a negative place.
    return Vector(std::max(0.0f, std::min(position.getX(), room.getX() - size.getX())),
                  std::max(0.0f, std::min(position.getY(), room.getY() - size.getY())));
}

bool Hint::isShown(const Component* component) {
    bool shown = component != nullptr;
    // A component inside a hidden parent does not count as shown, and neither does null.
    for (const Component* part = component; shown && part != nullptr; part = part->getParent()) {
        shown = part->isVisible();
    }
    return shown;
}

bool Hint::coversKeptClear(const Vector& position) const {
    // The position is relative to the parent, while the components below are compared by absolute
    // position, so the parent's place is added first.
    const Vector offset = getParent() != nullptr ? getParent()->getAbsolutePosition() : Vector(0.0f, 0.0f);
    const Box own(offset + position, offset + position + getStoredDimension());
    for (const orvek::core::Link<Component>& link : keptClear) {
        const Component* component = link.get();
        if (!isShown(component)) {
            continue;
        }
        const Vector& at = component->getAbsolutePosition();
        const Box box(at, at + component->getStoredDimension());
        // Touching edges do not cover.
        if (own.getMinCorner().getX() < box.getMaxCorner().getX() &&
            box.getMinCorner().getX() < own.getMaxCorner().getX() &&
            own.getMinCorner().getY() < box.getMaxCorner().getY() &&
            box.getMinCorner().getY() < own.getMaxCorner().getY()) {
            return true;
        }
    }
    return false;
}

void Hint::place() {
    const Vector& mouse = getInput().getMouse()->getPosition();
    const Vector beside = mouse + displacement;
    if (keptClear.empty() || !coversKeptClear(inside(beside))) {
        setPosition(beside);
        return;
    }
    // Around the pointer first (above it, then to its left, below and
    // above), then above what it keeps clear of.
    const float height = getStoredDimension().getY();
    // With the pointer at y 300, a displacement of 14 and a height of 40 this is 246, so the box
    // ends at 286, 14 above the pointer.
    const float above = mouse.getY() - displacement.getY() - height;
    const float left = mouse.getX() - displacement.getX() - getStoredDimension().getX();
    std::vector<Vector> candidates = {inside(Vector(beside.getX(), above)), inside(Vector(left, beside.getY())),
                                      inside(Vector(left, above))};
    for (const orvek::core::Link<Component>& link : keptClear) {
        if (const Component* component = link.get(); isShown(component)) {
            candidates.push_back(inside(Vector(beside.getX(), component->getAbsolutePosition().getY() - height)));
        }
    }
    // The first free candidate wins, so their order above is the order of preference.
    for (const Vector& candidate : candidates) {
        if (!coversKeptClear(candidate)) {
            setPosition(candidate);
            return;
        }
    }
    // No candidate is free: the usual place beside the pointer is taken, even though it covers
    // something.
    setPosition(beside);
}

} // namespace orvek::gui
