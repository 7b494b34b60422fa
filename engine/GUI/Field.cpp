/*
 * Builds a container with the "field" background, a zero-size box for its inner offsets and a
 * layout handed on to the content area.
 */
#include "engine/GUI/Field.h"

#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"

#include <memory>

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Field::Field(GUI& gui, const Vector& position, const Vector& dimension, std::unique_ptr<Layout> layout)
    : ContentContainer(gui, position, dimension, Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr) {
    setBackgroundSurface("field");
    // Moving empties the parameter, so it must not be used after this call.
    getContent().setLayout(std::move(layout));
}

Field::~Field() = default;

} // namespace orvek::gui
