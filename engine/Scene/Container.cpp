/*
 * Owns child components and carries refreshes, queue registration and input down the tree. A
 * child's parent pointer and its entry in the list are changed together, and the other methods
 * rely on the two agreeing.
 */
#include "engine/Scene/Container.h"

#include <algorithm>

namespace orvek::scene {

Container::Container(Scene& scene, const orvek::core::Vector& position) : Component(scene, position) {}

Container::~Container() {
    deleteChildren();
}

void Container::deleteChildren() {
    while (!children.empty()) {
        Component* child = children.back();
        children.pop_back();
        // Clearing the parent keeps the child's destructor from calling removeChild on this
        // container, and switching auto refresh off first spares a recomputation for an object
        // about to go.
        child->setAutoRefreshTransformation(false);
        child->setParent(nullptr);
        delete child;
    }
}

bool Container::handle() {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A child that is not interactive is skipped together with its own children.
        if ((*it)->isInteractive() && (*it)->handle()) {
            return true;
        }
    }
    return false;
}

void Container::refreshTransformation() {
    // Must come first, because the children multiply by the matrix it computes.
    Component::refreshTransformation();
    for (Component* child : children) {
        child->refreshTransformation();
    }
}

void Container::registerForRendering() {
    Component::registerForRendering();
    for (Component* child : children) {
        if (child->isVisible()) {
            child->registerForRendering();
        }
    }
}

void Container::registerForUpdating() {
    Component::registerForUpdating();
    for (Component* child : children) {
        if (child->isProgressive() && child->isVisible()) {
            child->registerForUpdating();
        }
    }
}

void Container::addChild(Component* child) {
    if (child == nullptr || child->getParent() == this) {
        return;
    }
    if (child->getParent() != nullptr) {
        child->getParent()->removeChild(child);
    }
    children.push_back(child);
    child->setParent(this);
}

void Container::removeChild(Component* child) {
    if (child == nullptr || child->getParent() != this) {
        return;
    }
    // Relies on a child with this parent being in the list, as erase needs a valid iterator.
    children.erase(std::find(children.begin(), children.end(), child));
    child->setParent(nullptr);
}

void Container::clearChildren() {
    for (Component* child : children) {
        child->setParent(nullptr);
    }
    children.clear();
}

} // namespace orvek::scene
