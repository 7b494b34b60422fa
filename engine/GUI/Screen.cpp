/*
 * Takes the root's stored size at construction and again on each DIMENSION_CHANGED from the root,
 * running align only when the size really differs.
 */
#include "engine/GUI/Screen.h"

#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/MessageType.h"

namespace orvek::gui {

using orvek::core::Vector;

Screen::Screen(GUI& gui) : Container(gui, Vector(0.0f, 0.0f), gui.getStoredDimension()) {
    forwardBringToFront = false;
    setBlendFactor(1.0);
    gui.addReceiver(this);
}

Screen::~Screen() = default;

void Screen::align() {}

void Screen::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == static_cast<orvek::core::Messenger*>(&gui) &&
        message == MessageType::DIMENSION_CHANGED) {
        setDimension(gui.getStoredDimension());
    }
}

void Screen::setDimension(const Vector& value) {
    // Compared before the base call stores the new value; afterwards the two would match and align
    // would be skipped.
    const bool changed = value != dimension;
    Component::setDimension(value);
    if (changed) {
        align();
    }
}

} // namespace orvek::gui
