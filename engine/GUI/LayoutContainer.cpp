/*
 * Keeps a container's children and its layout's list in step. Each change goes to the container
 * first and then to the layout, which places the children at once on an add or a remove. Without a
 * layout it acts as a plain container.
 */
#include "engine/GUI/LayoutContainer.h"

#include "engine/GUI/Layout.h"

namespace orvek::gui {

using orvek::core::Vector;

LayoutContainer::LayoutContainer(GUI& gui, std::unique_ptr<Layout> owned)
    : Container(gui, Vector(0.0f, 0.0f), Vector(100.0f, 100.0f)), layout(std::move(owned)) {
    if (layout != nullptr) {
        layout->setContainer(this);
    }
}

LayoutContainer::LayoutContainer(const LayoutContainer& other) : Container(other) {
    if (other.layout != nullptr) {
        layout.reset(other.layout->clone());
        // Binding also empties the clone's list, which may still hold the other container's
        // children.
        layout->setContainer(this);
    }
}

LayoutContainer::~LayoutContainer() = default;

Component* LayoutContainer::clone() const {
    return new LayoutContainer(*this);
}

Layout* LayoutContainer::getLayout() const {
    return layout.get();
}

void LayoutContainer::reposition() {
    if (layout != nullptr) {
        layout->reposition();
    }
}

void LayoutContainer::setLayout(std::unique_ptr<Layout> value) {
    layout = std::move(value);
    if (layout != nullptr) {
        layout->setContainer(this);
    }
}

void LayoutContainer::setDimension(const Vector& value) {
    Component::setDimension(value);
    // Runs after the new size is stored, so that the layout can work with it.
    reposition();
}

void LayoutContainer::addChild(Component* child) {
    Container::addChild(child);
    if (layout != nullptr) {
        layout->add(child);
    }
}

void LayoutContainer::clearChildren() {
    Container::clearChildren();
    if (layout != nullptr) {
        layout->clear();
    }
}

void LayoutContainer::removeChild(Component* child) {
    Container::removeChild(child);
    if (layout != nullptr) {
        // The layout only compares this pointer with those in its list.
        layout->remove(child);
    }
}

} // namespace orvek::gui
