#include "engine/GUI/Delegate.h"

#include "engine/GUI/GUI.h"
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
    // A scene sets its own viewport and projection and leaves the whole
    // window's behind: the widgets drawn after it, in a clipped container
    // too, need the root's clip box again.
    GUI& root = getGUI();
    root.setClipBox(root.getClipBox());
}

void Delegate::update(unsigned int elapsed) {
    component.update(elapsed);
    sendMessage(MessageType::ACTIVATED, nullptr);
}

} // namespace orvek::gui
