#pragma once

#include "engine/GUI/Highlight.h"

namespace orvek::gui {
class Container;
}

namespace tarsune::client::gui {

// The marker with which the client points the player at a widget: the
// toolkit's pulsing highlight. It belongs to its owner, never to the
// container it is laid over: a container destroyed while the marker is
// attached lets it go, and the owner deletes it as usual.
class Highlight : public orvek::gui::Highlight {
public:
    explicit Highlight(orvek::gui::GUI& gui);
    ~Highlight() override;

    void attachTo(orvek::gui::Container& container);
    void detach();

private:
    class Guard;

    // A hidden first child of the highlighted container: the container
    // deletes its children from the first on, so the guard's destruction
    // takes the marker out before the container would delete it.
    Guard* guard;
};

} // namespace tarsune::client::gui
