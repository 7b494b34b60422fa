/*
 * Maps a scrolled length between 0 and total minus visible length to the place of a thumb on a
 * track, and mouse input back to that length. Wheel, arrows, track presses and thumb drags all end
 * in setScrolledLength, which clamps, moves the thumb and notifies only on a real change. Layout
 * runs in one order: refresh places arrows and track, then the thumb is sized, then positioned,
 * each step reading the result of the one before. A thumb drag starts in onMessage and is carried
 * on by handle.
 */
#include "engine/GUI/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"

namespace orvek::gui {

using orvek::core::Math;
using orvek::core::Vector;

ScrollBar::ScrollBar(GUI& gui) : Container(gui, Vector(0.0f, 0.0f), Vector(100.0f, 20.0f)) {
    GUIFactory& factory = getFactory();
    scrollFieldSurface = addChild(factory.createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "field.background"));
    scrollFieldSurface->addReceiver(this);
    scrollButton = addChild(factory.createButton());
    scrollButton->addReceiver(this);
    scrollBackButton = addChild(factory.createArrowButton());
    scrollBackButton->addReceiver(this);
    scrollForwardButton = addChild(factory.createArrowButton());
    scrollForwardButton->addReceiver(this);
    // The bar receives its own messages, so a wheel message it sends reaches onMessage. Its own
    // ACTIVATED comes back too, but matches none of the senders tested there.
    addReceiver(this);
    // Also does the first layout, so all four children must exist by now.
    setDirection(direction);
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::setDirection(unsigned int value) {
    direction = value;
    // Nonzero means vertical: lengths are then measured along Y and the thickness along X.
    if (direction != 0) {
        scrollBackButton->setDirection(0);
        scrollForwardButton->setDirection(1);
    } else {
        scrollBackButton->setDirection(2);
        scrollForwardButton->setDirection(3);
    }
    refresh();
}

unsigned int ScrollBar::getMaxScrolledLength() const {
    // The lengths are unsigned, so the test keeps a total of 40 with 100 visible at 0 instead of
    // wrapping to a huge number.
    return totalLength > visibleLength ? totalLength - visibleLength : 0;
}

void ScrollBar::setTotalLength(unsigned int length) {
    totalLength = length;
    // A shorter total can leave the position past the new end: with 100 visible and 400 scrolled,
    // a total cut from 500 to 300 pulls it back to 200 and notifies.
    setScrolledLength(scrolledLength);
    refreshScrollButtonDimension();
}

void ScrollBar::setVisibleLength(unsigned int length) {
    visibleLength = length;
    refreshScrollButtonDimension();
}

void ScrollBar::setScrolledLength(unsigned int length) {
    const unsigned int clamped = std::min(length, getMaxScrolledLength());
    // Compared after clamping, so scrolling on at either end neither moves the thumb nor notifies.
    if (clamped == scrolledLength) {
        return;
    }
    scrolledLength = clamped;
    refreshScrollButtonPosition();
    sendMessage(MessageType::ACTIVATED, nullptr);
}

void ScrollBar::scrollToBeginning() {
    setScrolledLength(0);
}

void ScrollBar::scrollToEnd() {
    setScrolledLength(getMaxScrolledLength());
}

float ScrollBar::getThickness() {
    const Vector dimension = getDimension();
    return direction != 0 ? dimension.getX() : dimension.getY();
}

float ScrollBar::getTrackLength() {
    const Vector track = scrollFieldSurface->getDimension();
    return direction != 0 ? track.getY() : track.getX();
}

float ScrollBar::getMouseCoordinate() const {
    const Vector& position = getInput().getMouse()->getPosition();
    return direction != 0 ? position.getY() : position.getX();
}

void ScrollBar::refresh() {
    const Vector dimension = getDimension();
    const float t = getThickness();
    scrollBackButton->setDimension(Vector(t, t));
    scrollForwardButton->setDimension(Vector(t, t));
    if (direction != 0) {
        // The arrows are squares as wide as the bar is thick, with a gap of 3 to the track. A
        // vertical bar 20 by 200 has its track from 23 to 177, 154 long, and the forward arrow at
        // 180.
        scrollFieldSurface->setPosition(Vector(0.0f, t + 3.0f));
        scrollFieldSurface->setDimension(Vector(t, dimension.getY() - 2.0f * t - 6.0f));
        scrollForwardButton->setPosition(Vector(0.0f, dimension.getY() - t));
    } else {
        scrollFieldSurface->setPosition(Vector(t + 3.0f, 0.0f));
        scrollFieldSurface->setDimension(Vector(dimension.getX() - 2.0f * t - 6.0f, t));
        scrollForwardButton->setPosition(Vector(dimension.getX() - t, 0.0f));
    }
    refreshScrollButtonDimension();
}

void ScrollBar::refreshScrollButtonDimension() {
    const float trackLength = getTrackLength();
    const float t = getThickness();
    // With everything visible the thumb fills the track; otherwise it takes the visible share. On
    // a track of 154, 100 visible of 200 gives 77.
    double length = trackLength;
    if (totalLength > visibleLength) {
        length = Math::round(static_cast<double>(trackLength) * visibleLength / totalLength);
    }
    // Keeps the thumb large enough to grab: 100 visible of 2000 would give 8, which is raised to a
    // thickness of 20.
    length = std::max(length, static_cast<double>(t));
    if (direction != 0) {
        scrollButton->setDimension(Vector(t, static_cast<float>(length)));
    } else {
        scrollButton->setDimension(Vector(static_cast<float>(length), t));
    }
    refreshScrollButtonPosition();
}

void ScrollBar::refreshScrollButtonPosition() {
    float fraction = 0.0f;
    // The maximum is 0 when everything is visible, so this also prevents a division by zero.
    if (totalLength > visibleLength) {
        fraction = static_cast<float>(scrolledLength) / static_cast<float>(getMaxScrolledLength());
    }
    const Vector thumb = scrollButton->getDimension();
    const float thumbLength = direction != 0 ? thumb.getY() : thumb.getX();
    // A thumb held at the bar's thickness may be longer than a short track:
    // it then stays at the track's start instead of leaving it backwards.
    const float offset = std::max(0.0f, std::floor((getTrackLength() - thumbLength) * fraction));
    const Vector& track = scrollFieldSurface->getPosition();
    if (direction != 0) {
        // With a track of 154 starting at 23, a thumb of 77 and 50 scrolled of 100, the offset is
        // 38 and the thumb sits at 61.
        scrollButton->setPosition(Vector(0.0f, track.getY() + offset));
    } else {
        scrollButton->setPosition(Vector(track.getX() + offset, 0.0f));
    }
}

void ScrollBar::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    refresh();
}

bool ScrollBar::handle() {
    // During a drag the children are not handled through the container, so the release must be
    // passed on to the thumb by hand below.
    if (!scrolled) {
        return Container::handle();
    }
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (mouse.isButtonRelease(0)) {
        const Vector& position = mouse.getPosition();
        const Vector from = scrollButton->getAbsolutePosition();
        const Vector to = from + scrollButton->getDimension();
        const bool inside = position.getX() >= from.getX() && position.getX() <= to.getX() &&
                            position.getY() >= from.getY() && position.getY() <= to.getY();
        // The thumb is not handled during the drag and would otherwise keep its hovered look when
        // released with the mouse elsewhere.
        if (!inside) {
            scrollButton->setHovered(false);
        }
        // The drag flag is not cleared here but in onMessage, when the thumb's ACTIVATED arrives.
        scrollButton->setPressed(false, true);
        return true;
    }
    const Vector& moved = mouse.getMoveDistance();
    if ((moved.getX() != 0.0f || moved.getY() != 0.0f) && totalLength > visibleLength) {
        const Vector thumb = scrollButton->getDimension();
        const float free = getTrackLength() - (direction != 0 ? thumb.getY() : thumb.getX());
        // With no room for the thumb to travel, dragging cannot move it.
        if (free > 0.0f) {
            // Measured from where the drag began, not from the last frame, so rounding does not
            // add up and the thumb meets the mouse again after it has overshot an end.
            const float distance = getMouseCoordinate() - scrollOrigin;
            const float factor = static_cast<float>(getMaxScrolledLength()) / free;
            // With 50 of free track for a maximum of 100 the factor is 2, so a drag of 10 from 30
            // gives 50. Negative results are held at 0 before the unsigned cast; the upper end is
            // left to setScrolledLength.
            const float length = std::max(0.0f, dragStartLength + Math::round(distance * factor));
            setScrolledLength(static_cast<unsigned int>(length));
        }
    }
    return true;
}

void ScrollBar::onMessage(const orvek::core::Message& message) {
    const orvek::core::Messenger* sender = message.getSender();
    if (message.getType() == MessageType::WHEEL_SCROLLED) {
        unfocus();
        const Vector* distance = static_cast<const Vector*>(message.getData());
        if (distance == nullptr) {
            return;
        }
        // A positive Y distance scrolls back. Computed in double so that going below 0 can be
        // caught before the cast: 10 scrolled, distance 1 and a delta of 15 give -5, hence 0.
        const double length = static_cast<double>(scrolledLength) -
                              static_cast<double>(distance->getY()) * static_cast<double>(scrollDelta);
        setScrolledLength(static_cast<unsigned int>(std::max(0.0, std::trunc(length))));
        return;
    }
    if (sender == scrollBackButton && message.getType() == MessageType::ACTIVATED) {
        // Widened to a signed type, so a step back past the beginning goes negative and is held at
        // 0 instead of wrapping.
        const long long length = static_cast<long long>(scrolledLength) - scrollDelta;
        setScrolledLength(static_cast<unsigned int>(std::max(0LL, length)));
    } else if (sender == scrollForwardButton && message.getType() == MessageType::ACTIVATED) {
        const long long length = static_cast<long long>(scrolledLength) + scrollDelta;
        // Held to the largest 32-bit value before narrowing, so a sum beyond it cannot wrap round
        // to a small length.
        setScrolledLength(static_cast<unsigned int>(std::clamp(length, 0LL, 0xFFFFFFFFLL)));
    } else if (sender == scrollButton && message.getType() == MessageType::PRESSED) {
        scrolled = true;
        // Mouse and length are recorded together as the fixed base from which handle works out
        // every later position of this drag.
        scrollOrigin = getMouseCoordinate();
        dragStartLength = static_cast<int>(scrolledLength);
    } else if (sender == scrollButton && message.getType() == MessageType::ACTIVATED) {
        scrolled = false;
    } else if (sender == scrollFieldSurface && message.getType() == MessageType::PRESSED) {
        const float trackLength = getTrackLength();
        if (trackLength > 0.0f) {
            const Vector& track = scrollFieldSurface->getAbsolutePosition();
            const float start = direction != 0 ? track.getY() : track.getX();
            // A press before the track's start counts as 0. Halfway along the track with a maximum
            // of 100, the length becomes 50.
            const float fraction = std::max(0.0f, getMouseCoordinate() - start) / trackLength;
            setScrolledLength(static_cast<unsigned int>(fraction * static_cast<float>(getMaxScrolledLength())));
        }
        // Runs the thumb's press branch above, so holding the button goes on as a drag. It comes
        // after the jump, so that the drag starts from the new length.
        scrollButton->sendMessage(MessageType::PRESSED, nullptr);
    }
}

} // namespace orvek::gui
