/*
 * Keeps child components in one list whose order decides everything: drawing walks it forwards,
 * input walks it backwards, so the component seen on top is asked first. Both walks can run under
 * a temporary GUI clip box, which is put back afterwards so that siblings see the box they started
 * with. Adding, removing and deleting keep the list and each child's parent pointer in step.
 * Absolute positions are recomputed from the parent downwards.
 */
#include "engine/GUI/Container.h"

#include <algorithm>
#include <vector>

#include "engine/GUI/GUI.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Container::Container(GUI& gui, const Vector& position, const Vector& dimension)
    : Component(gui, position, dimension), clipMode(ClipMode::NONE), forwardBringToFront(true), handleSelf(false) {}

Container::Container(const Container& other)
    : Component(other),
      clipMode(other.clipMode),
      forwardBringToFront(other.forwardBringToFront),
      handleSelf(other.handleSelf) {}

Container::~Container() {
    deleteChildren();
}

// Each child is unlinked from the list and from its parent before it is deleted, because a
// component's destructor leaves its parent and must find nothing left to detach here. Taking the
// front anew each time holds no iterator across a destructor.
void Container::deleteChildren() {
    while (!children.empty()) {
        Component* child = children.front();
        children.pop_front();
        child->setParent(nullptr);
        delete child;
    }
}

bool Container::handle() {
    if (clipMode != ClipMode::NONE) {
        const Box previous = gui.getClipBox();
        gui.setClipBox(buildClipBox());
        bool taken = false;
        try {
            taken = handleChildren();
        } catch (...) {
            gui.setClipBox(previous);
            throw;
        }
        // The outer box returns before the container handles the event itself, so its own handling
        // is not confined to the children's box.
        gui.setClipBox(previous);
        if (taken) {
            return true;
        }
    } else if (handleChildren()) {
        return true;
    }
    if (handleSelf) {
        return Component::handle();
    }
    // With no own handling, a modal container still reports the event as taken, which keeps it
    // from components further down.
    return modal;
}

// The reversed copy puts the topmost child first. Children added during the walk are not in it and
// wait for the next event.
bool Container::handleChildren() {
    // A handler may add or remove children (its own or its siblings); the walk
    // works on a copy and skips those that left the container meanwhile.
    const std::vector<Component*> snapshot(children.rbegin(), children.rend());
    for (Component* child : snapshot) {
        if (std::find(children.begin(), children.end(), child) == children.end()) {
            continue;
        }
        // A forced child is offered the event even when it is not interactive or not rendered.
        if (child->hasForceHandle() || (child->isInteractive() && child->isRendered())) {
            if (child->handle()) {
                return true;
            }
        }
    }
    return false;
}

void Container::render() {
    if (clipMode == ClipMode::NONE) {
        renderChildren();
        return;
    }
    const Box previous = gui.getClipBox();
    gui.setClipBox(buildClipBox());
    renderChildren();
    gui.setClipBox(previous);
}

void Container::renderChildren() {
    for (Component* child : children) {
        if (child->isRendered()) {
            child->render();
        }
    }
}

Box Container::buildClipBox() {
    const Box& current = gui.getClipBox();
    if (clipMode == ClipMode::BOX) {
        // The result is the overlap with the current box, so nested containers can only narrow it.
        // On one axis, a container from 10 to 60 inside a current box of 0 to 40 gives 10 to 40.
        Vector minimum = absolutePosition;
        minimum.maxComponents(current.getMinCorner());
        Vector maximum = absolutePosition + getDimension();
        maximum.minComponents(current.getMaxCorner());
        // Wholly outside the current box: empty, nothing drawn or hovered.
        maximum.maxComponents(minimum);
        minimum.setZ(0.0f);
        maximum.setZ(0.0f);
        minimum.setW(1.0f);
        maximum.setW(1.0f);
        return Box(minimum, maximum);
    }
    if (clipMode == ClipMode::SCREEN) {
        return Box(Vector(0.0f, 0.0f), gui.getStoredDimension());
    }
    return current;
}

Component* Container::clone() const {
    return new Container(*this);
}

void Container::setAbsolutePosition() {
    // The own position comes first, since the children derive theirs from it.
    Component::setAbsolutePosition();
    for (Component* child : children) {
        child->setAbsolutePosition();
    }
}

void Container::insertChild(Component* child) {
    if (!child->isStayOnTop()) {
        const auto firstOnTop =
            std::find_if(children.begin(), children.end(), [](Component* each) { return each->isStayOnTop(); });
        // With a, b and an on-top T, a new c gives a, b, c, T. Without an on-top child the search
        // yields the end and c is appended.
        children.insert(firstOnTop, child);
        return;
    }
    children.push_back(child);
}

void Container::addChild(Component* child) {
    // The old parent lets go first, because its removal clears the parent pointer that is set
    // next. A child already in this container is thereby moved to the top of its group instead of
    // being listed twice.
    if (child->getParent() != nullptr) {
        child->getParent()->removeChild(child);
    }
    child->setParent(this);
    child->setAbsolutePosition();
    insertChild(child);
}

void Container::bringChildToBack(Component* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    children.splice(children.begin(), children, found);
}

void Container::bringChildToFront(Component* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    // Only the list entry goes, not the component. Reinserting lifts it to the top of its own
    // group: a, b, T becomes b, a, T for a.
    children.erase(found);
    insertChild(child);
}

void Container::clearChildren() {
    for (Component* child : children) {
        child->setParent(nullptr);
    }
    children.clear();
}

void Container::fitDimensionToChildren() {
    // Children at (10, 5) sized 20 by 10 and at (0, 0) sized 15 by 40 give 30 by 40. Starting from
    // zero, an empty container shrinks to nothing.
    Vector size(0.0f, 0.0f);
    for (Component* child : children) {
        size.maxComponents(child->getPosition() + child->getDimension());
    }
    size.setZ(0.0f);
    size.setW(1.0f);
    setDimension(size);
}

unsigned int Container::getChildrenCount() const {
    return static_cast<unsigned int>(children.size());
}

bool Container::isForwardBringToFront() const {
    return forwardBringToFront;
}

void Container::removeChild(Component* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    child->setParent(nullptr);
    child->setAbsolutePosition();
    children.erase(found);
}

void Container::setClipMode(unsigned int mode) {
    clipMode = mode;
}

void Container::setForwardBringToFront(bool forward) {
    forwardBringToFront = forward;
}

void Container::setHandleSelf(bool value) {
    handleSelf = value;
}

void Container::sortChildrenByPriority() {
    // The list sort is stable, so children of equal priority keep their relative order.
    children.sort(LessByPriority());
}

} // namespace orvek::gui
