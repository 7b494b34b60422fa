/*
 * Wraps a layout container in a margin and an optional background surface. Children added from
 * outside go to the inner content, while the content and the background are the container's own
 * direct children. Every change of the dimension or the margin recomputes the content's dimension,
 * and the background follows the full outer dimension.
 */
#include "engine/GUI/ContentContainer.h"

#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/Surface.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

namespace {

// An outer 100 by 60 with margins of 5 left, 10 top, 5 right and 5 bottom leaves 90 by 45. The
// margin box holds insets, not a region. Depth and w are taken over from the outer dimension.
Vector innerDimension(const Vector& dimension, const Box& margin) {
    Vector inner = dimension - margin.getMinCorner() - margin.getMaxCorner();
    inner.setZ(dimension.getZ());
    inner.setW(dimension.getW());
    return inner;
}

} // namespace

ContentContainer::ContentContainer(GUI& gui, const Vector& position, const Vector& dimension, const Box& margin,
                                   std::unique_ptr<Layout> layout)
    : Container(gui, position, dimension), backgroundSurface(nullptr), content(nullptr), contentMargin(margin) {
    std::unique_ptr<LayoutContainer> made = gui.getFactory().createLayoutContainer(std::move(layout));
    made->setPosition(contentMargin.getMinCorner());
    made->setDimension(innerDimension(dimension, contentMargin));
    content = addOwnChild(std::move(made));
    handleSelf = true;
}

ContentContainer::ContentContainer(const ContentContainer& other)
    : Container(other), backgroundSurface(nullptr), content(nullptr), contentMargin(other.contentMargin) {
    // The background is added before the content so that it lies below it.
    if (other.backgroundSurface != nullptr) {
        backgroundSurface = static_cast<Surface*>(other.backgroundSurface->clone());
        addOwnChild(backgroundSurface);
    }
    content = static_cast<LayoutContainer*>(other.content->clone());
    addOwnChild(content);
}

ContentContainer::~ContentContainer() = default;

Component* ContentContainer::clone() const {
    return new ContentContainer(*this);
}

// Bypasses the overridden addChild, which would forward to the content. The constructors depend on
// this, as the content pointer is still null or not yet attached there.
void ContentContainer::addOwnChild(Component* child) {
    Container::addChild(child);
}

void ContentContainer::setDimension(const Vector& value) {
    Component::setDimension(value);
    // From here on the stored dimension is used, not the argument, because the base may have
    // restricted it.
    if (backgroundSurface != nullptr) {
        backgroundSurface->setDimension(dimension);
    }
    content->setDimension(innerDimension(dimension, contentMargin));
}

void ContentContainer::addChild(Component* child) {
    content->addChild(child);
}

void ContentContainer::removeChild(Component* child) {
    // The content and the background are the container's own children.
    if (child == content || (child != nullptr && child == backgroundSurface)) {
        if (child == backgroundSurface) {
            backgroundSurface = nullptr;
        }
        Container::removeChild(child);
        return;
    }
    content->removeChild(child);
}

void ContentContainer::fitDimensionToChildren() {
    content->fitDimensionToChildren();
    // Goes through setDimension, so the background is resized and the content laid out again:
    // content of 90 by 45 with the margins 5, 10, 5, 5 makes 100 by 60.
    setDimension(contentMargin.getMinCorner() + content->getDimension() + contentMargin.getMaxCorner());
}

Surface* ContentContainer::getBackgroundSurface() const {
    return backgroundSurface;
}

LayoutContainer& ContentContainer::getContent() {
    return *content;
}

const LayoutContainer& ContentContainer::getContent() const {
    return *content;
}

const Box& ContentContainer::getContentMargin() const {
    return contentMargin;
}

void ContentContainer::setBackgroundSurface(const std::string& type) {
    // The type is a prefix: "panel" takes its margin from "panel.content" and its surface from
    // "panel.background".
    const Box margin = Skin::getActive().getMargin(type + ".content");
    if (backgroundSurface != nullptr) {
        backgroundSurface->setType(type + ".background");
    } else {
        auto ownedSurface = gui.getFactory().createSurface(Vector(0.0f, 0.0f), getDimension(), type + ".background");
        Surface* surface = ownedSurface.get();
        // Not being interactive, the surface is passed over in the input walk, and events reach
        // the container's own handling.
        surface->setInteractive(false);
        addOwnChild(std::move(ownedSurface));
        backgroundSurface = surface;
        // It was added after the content, hence above it, and would cover it if it stayed there.
        surface->bringToBack();
    }
    setContentMargin(margin);
}

// The reverse of innerDimension: the caller names the room wanted inside, and the margins are
// added on.
void ContentContainer::setContentDimension(const Vector& value) {
    Vector size = contentMargin.getMinCorner() + value + contentMargin.getMaxCorner();
    size.setZ(value.getZ());
    size.setW(value.getW());
    setDimension(size);
}

// The outer dimension stays and the content gives way. At 100 by 60, going from 5 to 10 on all
// sides shrinks it from 90 by 50 to 80 by 40.
void ContentContainer::setContentMargin(const Box& margin) {
    contentMargin = margin;
    content->setPosition(contentMargin.getMinCorner());
    content->setDimension(innerDimension(getDimension(), contentMargin));
}

void ContentContainer::setContentMargin(const Vector& margin) {
    // The same insets serve both corners, so (4, 2) takes 8 from the width and 4 from the height.
    setContentMargin(Box(margin, margin));
}

} // namespace orvek::gui
