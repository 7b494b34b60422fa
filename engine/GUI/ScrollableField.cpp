/*
 * Ties a clipped inner field, its wider content and a horizontal bar together. Added children land
 * in the content, and each change of size, step or content ends in a refresh, which feeds the
 * content's width to the bar as total length, shows or hides the bar, and shifts the content left
 * by the bar's offset. When the bar reports a change, the same refresh moves the content, so the
 * bar holds the scroll state.
 */
#include "engine/GUI/ScrollableField.h"

#include <algorithm>

#include "engine/Core/Message.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"

namespace orvek::gui {

using orvek::core::Vector;

ScrollableField::ScrollableField(GUI& gui) : Container(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)) {
    GUIFactory& factory = getFactory();
    field = addChild(factory.createField());
    scrollableContent = field->addChild(factory.createLayoutContainer(nullptr));
    field->getContent().setClipMode(ClipMode::BOX);
    auto ownedScrollBar = factory.createScrollBar();
    scrollBar = ownedScrollBar.get();
    // A new bar is vertical until told otherwise; 0 makes it horizontal.
    scrollBar->setDirection(0);
    addChild(std::move(ownedScrollBar));
    // The bar's changes come back to onMessage here, while the field's own messages go to the bar.
    scrollBar->addReceiver(this);
    field->addReceiver(scrollBar);
    setDimension(getDimension());
}

ScrollableField::~ScrollableField() = default;

void ScrollableField::addChild(Component* component) {
    // The base constructor has no content to add to yet.
    if (scrollableContent == nullptr) {
        // While the content pointer is still null, a child becomes a direct child of this
        // container.
        Container::addChild(component);
        return;
    }
    scrollableContent->addChild(component);
    refresh();
    component->addReceiver(scrollBar);
}

void ScrollableField::removeChild(Component* component) {
    if (scrollableContent == nullptr) {
        Container::removeChild(component);
        return;
    }
    scrollableContent->removeChild(component);
}

void ScrollableField::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    const Vector applied = getDimension();
    field->setDimension(applied);
    // The bar takes a strip 16 high along the bottom edge: in a height of 200 it starts at 184.
    scrollBar->setPosition(Vector(0.0f, applied.getY() - 16.0f));
    scrollBar->setDimension(Vector(applied.getX(), 16.0f));
    // A negative float must not be cast to unsigned, hence the floor at 0. The visible length goes
    // in before refresh sets the total, because setting the total clamps the offset to total less
    // visible.
    const float visible = std::max(0.0f, field->getContent().getDimension().getX());
    scrollBar->setVisibleLength(static_cast<unsigned int>(visible));
    refresh();
}

void ScrollableField::setScrollableContentDimension(const Vector& dimension) {
    scrollableContent->setDimension(dimension);
    refresh();
}

void ScrollableField::refreshHorizontalScrollBar() {
    const float width = std::max(0.0f, scrollableContent->getDimension().getX());
    scrollBar->setTotalLength(static_cast<unsigned int>(width));
    const Vector dimension = getDimension();
    if (scrollBar->getVisibleLength() >= scrollBar->getTotalLength()) {
        scrollBar->setVisible(false, true);
        field->setDimension(dimension);
    } else {
        scrollBar->setVisible(true, true);
        // The field gives up the bar's height and a gap of 4: a height of 200 with a bar of 16
        // leaves 180.
        field->setDimension(Vector(dimension.getX(), dimension.getY() - scrollBar->getDimension().getY() - 4.0f));
    }
}

void ScrollableField::refreshHorizontal() {
    const bool wasVisible = scrollBar->isVisible();
    refreshHorizontalScrollBar();
    if (scrollBar->isVisible() != wasVisible) {
        refreshHorizontalScrollBar();
    }
}

void ScrollableField::setScrollStep(unsigned int step) {
    scrollStep = step;
    // A step of 0 leaves the bar's delta as it was and only turns off the rounding in
    // getScrollOffset.
    if (step != 0) {
        scrollBar->setScrollDelta(static_cast<int>(step));
    }
    refresh();
}

unsigned int ScrollableField::getScrollOffset() const {
    const unsigned int scrolled = scrollBar->getScrolledLength();
    if (scrollStep == 0) {
        return scrolled;
    }
    const unsigned int maximum = scrollBar->getMaxScrolledLength();
    // The end wins over rounding. With step 100 and maximum 240, an offset of 240 would otherwise
    // round to 200 and the last 40 pixels could never be shown.
    if (scrolled >= maximum) {
        return maximum;
    }
    // The nearest whole step, or the end where that step lies beyond it.
    const unsigned int nearest = (scrolled + scrollStep / 2) / scrollStep * scrollStep;
    // With step 100, 149 gives 100 and 150 gives 200; with maximum 260, 255 rounds to 300 and is
    // cut to 260.
    return std::min(nearest, maximum);
}

void ScrollableField::refresh() {
    refreshHorizontal();
    scrollableContent->setPosition(Vector(-static_cast<float>(getScrollOffset()), 0.0f));
}

void ScrollableField::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == scrollBar && message.getType() == MessageType::ACTIVATED) {
        refresh();
    }
}

} // namespace orvek::gui
