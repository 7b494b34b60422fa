/*
 * Sets up a list entry as a container of zero size that auto size then fits, and supplies the
 * copying behind clone.
 */
#include "engine/GUI/AbstractListItem.h"

#include "engine/Core/Box.h"

namespace orvek::gui {

using orvek::core::Vector;

AbstractListItem::AbstractListItem(GUI& gui, const std::string& name)
    : ContentContainer(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f),
                       orvek::core::Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr),
      name(name) {
    setAutoSize(true);
}

// The copy points at the same data as its source; neither entry frees it.
AbstractListItem::AbstractListItem(const AbstractListItem& other)
    : ContentContainer(other), data(other.data), enabled(other.enabled), name(other.name) {}

AbstractListItem::~AbstractListItem() = default;

AbstractListItem* AbstractListItem::clone() const {
    return new AbstractListItem(*this);
}

void AbstractListItem::setEnabled(bool value) {
    enabled = value;
}

} // namespace orvek::gui
