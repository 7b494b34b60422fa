#include "engine/GUI/Delegate.h"

#include "engine/GUI/MessageType.h"

namespace orvek::gui {

using orvek::core::Vector;

Delegate::Delegate(GUI& gui, orvek::core::Component& component)
    : Component(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), component(component) {}

Delegate::~Delegate() = default;

bool Delegate::handle() {
    return component.handle();
}

void Delegate::render() {
    component.render();
}

void Delegate::update(unsigned int elapsed) {
    component.update(elapsed);
    sendMessage(MessageType::ACTIVATED, nullptr);
}

} // namespace orvek::gui
