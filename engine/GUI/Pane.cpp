#include "engine/GUI/Pane.h"

#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Pane::Pane(GUI& gui, const Vector& position, const Vector& dimension, Layout* layout)
    : ContentContainer(gui, position, dimension, Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr) {
    try {
        setBackgroundSurface("pane");
    } catch (...) {
        delete layout;
        throw;
    }
    getContent().setLayout(layout);
}

Pane::~Pane() = default;

} // namespace orvek::gui
