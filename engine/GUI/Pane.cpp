/*
 * Builds a content container with zero margins and the surface "pane", then moves the given layout
 * into the content area, which is where children are arranged.
 */
#include "engine/GUI/Pane.h"

#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"

#include <memory>

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Pane::Pane(GUI& gui, const Vector& position, const Vector& dimension, std::unique_ptr<Layout> layout)
    : ContentContainer(gui, position, dimension, Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr) {
    setBackgroundSurface("pane");
    getContent().setLayout(std::move(layout));
}

Pane::~Pane() = default;

} // namespace orvek::gui
