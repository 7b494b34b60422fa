/*
 * Keeps the components in the order they were added and has the derived class place them after
 * each add or remove.
 */
#include "engine/GUI/Layout.h"

#include <algorithm>

namespace orvek::gui {

const orvek::core::Vector Layout::GAP_DEFAULT(4.0f, 4.0f, 0.0f, 1.0f);

Layout::Layout(const orvek::core::Vector& gap) : gap(gap), container(nullptr) {}

// Copies the component pointers and the container as well; binding the copy with setContainer
// drops both.
Layout::Layout(const Layout& other) = default;

Layout::~Layout() = default;

void Layout::setContainer(Container* value) {
    container = value;
    components.clear();
}

void Layout::add(Component* component) {
    components.push_back(component);
    reposition();
}

void Layout::remove(Component* component) {
    const auto found = std::find(components.begin(), components.end(), component);
    if (found != components.end()) {
        components.erase(found);
    }
    reposition();
}

void Layout::clear() {
    components.clear();
}

} // namespace orvek::gui
