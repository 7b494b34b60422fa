#include "engine/GUI/Field.h"

#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"

#include <memory>

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Field::Field(GUI& gui, const Vector& position, const Vector& dimension, Layout* layout)
    : ContentContainer(gui, position, dimension, Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr) {
    // The layout is ours from here on, also when the surface cannot be set.
    std::unique_ptr<Layout> owned(layout);
    setBackgroundSurface("field");
    getContent().setLayout(owned.release());
}

Field::~Field() = default;

} // namespace orvek::gui
