/*
 * Ties the marker to a container through a hidden Guard child, so that whichever of the two is
 * destroyed first unhooks the other. attachTo adds the marker and then the guard; detach removes
 * both, and the guard's destructor covers a container that goes first.
 */
#include "game/Client/GUI/Highlight.h"

#include "engine/Core/Vector.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/Container.h"

namespace tarsune::client::gui {

class Highlight::Guard : public orvek::gui::Component {
public:
    Guard(orvek::gui::GUI& gui, Highlight& highlight)
        : orvek::gui::Component(gui, orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)),
          highlight(&highlight) {
        setInteractive(false);
        setVisible(false, false);
    }
    ~Guard() override {
        if (highlight != nullptr) {
            highlight->guard = nullptr;
            highlight->orvek::gui::Highlight::detach();
        }
    }
    void release() { highlight = nullptr; }

private:
    Highlight* highlight;
};

Highlight::Highlight(orvek::gui::GUI& gui) : orvek::gui::Highlight(gui), guard(nullptr) {}

Highlight::~Highlight() { detach(); }

void Highlight::attachTo(orvek::gui::Container& container) {
    if (getParent() == &container) {
        return;
    }
    detach();
    orvek::gui::Highlight::attachTo(container);
    guard = new Guard(getGUI(), *this);
    // The qualified calls run Container's own versions, even if a derived container overrides
    // them.
    container.orvek::gui::Container::addChild(guard);
    container.orvek::gui::Container::bringChildToBack(guard);
}

void Highlight::detach() {
    if (guard != nullptr) {
        // The guard is released before it is deleted, so its destructor finds no highlight and
        // does not call back into the detach under way.
        Guard* held = guard;
        guard = nullptr;
        held->release();
        if (orvek::gui::Container* parent = held->getParent()) {
            parent->orvek::gui::Container::removeChild(held);
        }
        delete held;
    }
    orvek::gui::Highlight::detach();
}

} // namespace tarsune::client::gui
