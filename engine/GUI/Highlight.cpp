/*
 * Lays a pulsing surface over a container by turning its own visibility round at each end of the
 * fade. While attached it is both child and message receiver of the container, and attachTo and
 * detach keep the two in step.
 */
#include "engine/GUI/Highlight.h"

#include "engine/Core/Color.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/MessageType.h"

namespace orvek::gui {

namespace {

constexpr unsigned int PULSE_DURATION = 1000;

} // namespace

Highlight::Highlight(GUI& gui) : Surface(gui, ZERO, ZERO, "highlight") {
    setInteractive(false);
    setBlendFactor(0.0);
    setBlendDuration(PULSE_DURATION);
    // An alpha above 1 brightens the surface.
    setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 1.5f));
}

Highlight::~Highlight() { detach(); }

void Highlight::attachTo(Container& container) {
    if (getParent() == &container) {
        return;
    }
    detach();
    // Starts the pulse from transparent on each new container.
    if (Component::getBlendFactor() > 0.0) {
        setBlendFactor(0.0);
    }
    setDimension(container.getDimension());
    // The qualified call bypasses an addChild override, so the highlight joins the container
    // itself; detach removes it the same way.
    container.Container::addChild(this);
    container.addReceiver(this);
}

void Highlight::detach() {
    Container* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    parent->removeReceiver(this);
    parent->Container::removeChild(this);
}

bool Highlight::isAttached() const { return getParent() != nullptr; }

void Highlight::update(unsigned int elapsed) {
    Component::update(elapsed);
    const double factor = getBlendFactor();
    // Between the two ends the current fade simply runs on.
    if (factor == 0.0) {
        setVisible(true, true);
    } else if (factor == 1.0) {
        setVisible(false, true);
    }
}

void Highlight::onMessage(const orvek::core::Message& message) {
    Container* parent = getParent();
    if (parent != nullptr && message.getSender() == parent && message == MessageType::DIMENSION_CHANGED) {
        setDimension(parent->getDimension());
    }
}

} // namespace orvek::gui
