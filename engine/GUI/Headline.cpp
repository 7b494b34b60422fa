/*
 * Keeps one label centred in a skinned container, in one of two modes. With auto size on, the size
 * flows from the label outwards, through applyAutoSize; with it off, setDimension passes the size
 * inwards to the label. The label is held by a plain pointer and lives in the container as a
 * child.
 */
#include "engine/GUI/Headline.h"

#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

Headline::Headline(GUI& gui, const Vector& position, const Vector& dimension, const orvek::video::Text& caption)
    : ContentContainer(gui, position, dimension, Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr),
      label(nullptr) {
    setBackgroundSurface("headline");
    label = addChild(gui.getFactory().createLabel(Vector(0.0f, 0.0f), dimension, caption));
    label->setWordCut(true);
    label->setInteractive(false);
    label->setAlignment(orvek::core::Alignment::CENTER);
    if (dimension == Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
        setAutoSize(true);
    } else {
        // The caption is centred in the content area, inside the skin's margins.
        label->setDimension(getContent().getStoredDimension());
    }
}

Headline::Headline(const Headline& other) : ContentContainer(other), label(nullptr) {
    // The copied content holds no children; the caption is copied anew.
    label = static_cast<Label*>(other.label->clone());
    ContentContainer::addChild(label);
}

Headline::~Headline() = default;

Component* Headline::clone() const {
    return new Headline(*this);
}

void Headline::applyAutoSize() {
    if (!autoSize) {
        return;
    }
    // A label of 50 by 10 with margin corners (4, 2) and (6, 3) gives 60 by 15.
    Vector size = contentMargin.getMinCorner() + label->getDimension() + contentMargin.getMaxCorner();
    size.setZ(0.0f);
    size.setW(1.0f);
    size.setX(std::max(size.getX(), minDimension.getX()));
    size.setY(std::max(size.getY(), minDimension.getY()));
    // A maximum of 0 means no limit. It is applied last, so it wins over a larger minimum.
    if (maxDimension.getX() > 0.0f && maxDimension.getX() < size.getX()) {
        size.setX(maxDimension.getX());
    }
    if (maxDimension.getY() > 0.0f && maxDimension.getY() < size.getY()) {
        size.setY(maxDimension.getY());
    }
    // With auto size on, setDimension leaves the label's size alone, so the label only has to be
    // centred again.
    setDimension(size);
    label->align(orvek::core::Alignment::CENTER);
}

void Headline::setAutoSize(bool value) {
    label->setAutoSize(value);
    Component::setAutoSize(value);
}

void Headline::setDimension(const Vector& value) {
    ContentContainer::setDimension(value);
    // The label is still null while the constructor calls setBackgroundSurface, so a resize during
    // that time must not reach it.
    if (!autoSize && label != nullptr) {
        label->setDimension(getContent().getStoredDimension());
    }
}

void Headline::setMaxDimension(const Vector& value) {
    Component::setMaxDimension(value);
}

void Headline::setMinDimension(const Vector& value) {
    Component::setMinDimension(value);
}

void Headline::setCaption(const orvek::video::Text& caption) {
    label->setCaption(caption, true);
    setModified(true);
}

void Headline::setStringStyle(const std::string& style) {
    label->setStringStyle(style);
    setModified(true);
}

} // namespace orvek::gui
